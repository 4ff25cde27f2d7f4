#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tarnwick {

// The application's one shell session behind the command-line panel: each
// command line runs in the login shell (loginShell) with "-lc", in a given
// folder (path text: its name may be any bytes), with TERM "dumb" and
// CLICOLOR "0", both output streams merged; their text (UTF-8, bad bytes as
// U+FFFD, terminal escapes removed) grows one output text on the main
// thread.
//
// Contract:
// - Fields change only on the main thread, and a write of an equal value
//   notifies nobody. The output keeps at most kOutputLimit characters: the
//   oldest whole lines go first, behind one "…" line (a single line longer
//   than that is cut inside).
// - `run` stops the run under way, writes the prompt line ("\n" first when
//   the output is not empty, the folder's last component as display text,
//   " $ ", the line, "\n"), sets running and clears the last status, and
//   starts the shell on a worker through ProcessRunner. A shell that cannot
//   start writes "cannot start shell: " and the reason, and the session is
//   idle again.
// - The end of a run sets the last status and idle only while it is still
//   the latest run; any run that ends with a status other than 0 writes
//   "\n[exit N]\n", also one a newer run replaced.
// - `stop` ends the run's whole process group (SIGTERM, SIGKILL 3 seconds
//   later) and is idle at once; the stopped run's status is the signal it
//   was sent (15), whatever the shell made of it.
// - Text of a replaced run still arrives, in order. A session that is
//   destroyed stops its run; nothing arrives after it is gone.
// - Signals tell a view exactly what changed: `appended` (text added at the
//   end), `cut` (the first `count` characters became the "…" line) and
//   `reset` (the output was replaced as a whole).
class CommandSession : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kOutputLimit = 2'000'000;
    static constexpr int kHistoryLimit = 50;

    explicit CommandSession(QObject* parent = nullptr);
    ~CommandSession() override;

    const QString& output() const { return output_; }
    bool isRunning() const { return running_; }
    std::optional<qint32> lastStatus() const { return lastStatus_; }
    int runNumber() const { return runNumber_; }

    void run(const QString& line, const QString& folder);
    void stop();
    // Writes `message` as a line of its own.
    void appendLine(const QString& message);
    // Empties the output (the panel's Clear).
    void clear();

    // The folder a "cd" line names, cleaned; none for any other line and for
    // "cd -", which the shell runs.
    static std::optional<QString> cdTarget(const QString& line, const QString& current, const QString& home);
    // `history` (newest first) with the trimmed line moved to the front and
    // cut to `limit`; unchanged for a blank line.
    static QStringList updatedHistory(QStringList history, const QString& line, int limit);
    static QString stripTerminalEscapes(const QString& text);
    // Cuts `text` to at most `limit` characters as the output is cut; the
    // number of characters taken from its front (then replaced by the "…"
    // line), 0 when it was short enough.
    static qsizetype keepNewest(QString& text, qsizetype limit);

    struct Run;

Q_SIGNALS:
    void appended(const QString& text);
    void cut(qsizetype count);
    void reset();
    void isRunningChanged();
    void lastStatusChanged();

private:
    void append(const QString& text);
    void takePending(Run& run);
    void finish(Run& run, std::optional<qint32> status, const QString& failure);
    void setRunning(bool running);
    void setLastStatus(std::optional<qint32> status);

    QString output_;
    bool running_ = false;
    std::optional<qint32> lastStatus_;
    int runNumber_ = 0;
    std::shared_ptr<Run> current_;
    QList<std::weak_ptr<Run>> runs_;
};

} // namespace tarnwick
