/*
 * Runs shell command lines on worker threads and gathers their text into one bounded output on the
 * session's own thread. run creates a Run shared with the worker; the worker delivers text into it
 * under its lock, and queued calls bring that text back through takePending and, at the end,
 * finish. stop merely raises a flag that the worker polls, so a stopped run can report long after
 * a newer one began. The run number therefore decides whether an ending may still change the
 * session's state.
 */
#include "actions/shell/CommandSession.h"

#include "platform/files/NativePath.h"
#include "platform/process/LoginShell.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/IcuRegex.h"
#include "platform/threads/ExitDrainedPool.h"

#include <QDir>
#include <QMetaObject>
#include <QProcessEnvironment>
#include <QThreadPool>

#include <signal.h>

#include <atomic>
#include <mutex>

namespace tarnwick {

namespace {

const QString kCutLine = QStringLiteral("…\n");

bool isHorizontalSpace(QChar c) { return c == u' ' || c == u'\t'; }

QString trimmedHorizontally(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text[start]))
        ++start;
    while (end > start && isHorizontalSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QThreadPool& shellPool()
{
    // A stopped run lingers up to its kill; the exit waits for no more.
    static QThreadPool& pool = exitDrainedPool(8, std::chrono::seconds(4));
    return pool;
}

} // namespace

// One run's state shared between the session and its worker. The worker
// gathers text in `pending` and posts one pickup while none is under way,
// so a fast writer costs the main thread one append per turn, and holds at
// most the output's limit of it.
struct CommandSession::Run {
    int number = 0;
    std::atomic<bool> stopped = false;
    std::mutex lock;
    CommandSession* session = nullptr;   // none once the session is gone
    QString pending;
    bool pendingCut = false;
    bool pickupPosted = false;

    // Posts `work` to the session, if it still exists; under `lock`.
    template <typename Work>
    void post(Work work)
    {
        // A non-null session seen under the lock is still alive, since the destructor needs the
        // same lock to clear it. Calls already queued are dropped by Qt when the session is
        // destroyed.
        if (session)
            QMetaObject::invokeMethod(session, std::move(work), Qt::QueuedConnection);
    }

    void deliver(const QString& text)
    {
        if (text.isEmpty())
            return;
        std::lock_guard guard(lock);
        pending += text;
        // Holds the backlog to the output's limit while the main thread is busy. The flag
        // remembers that text was lost, so takePending replaces the output and does not append to
        // it.
        if (keepNewest(pending, kOutputLimit) > 0)
            pendingCut = true;
        if (!pickupPosted && session) {
            pickupPosted = true;
            CommandSession* target = session;
            // A plain pointer to the run is enough: the worker's closing call is queued behind
            // this one and owns the run.
            post([target, self = this] { target->takePending(*self); });
        }
    }
};

CommandSession::CommandSession(QObject* parent) : QObject(parent) {}

CommandSession::~CommandSession()
{
    // Goes through all runs still alive, not just the current one, as replaced runs may still have
    // workers that would post here.
    for (const std::weak_ptr<Run>& weak : runs_) {
        if (const std::shared_ptr<Run> run = weak.lock()) {
            run->stopped = true;
            std::lock_guard guard(run->lock);
            run->session = nullptr;
        }
    }
}

void CommandSession::run(const QString& line, const QString& folder)
{
    // Comes first so that the old run is flagged before current_ is overwritten, after which stop
    // could no longer reach it.
    stop();
    QString prompt = output_.isEmpty() ? QString() : QStringLiteral("\n");
    const QByteArray path = nativePath(folder);
    const QString name = displayText(path.sliced(path.lastIndexOf('/') + 1));
    // For "/" the last component is empty and the whole path stands in. Folder "/srv/data" with
    // the line "ls" gives "data $ ls".
    prompt += (name.isEmpty() ? displayText(path) : name) + QStringLiteral(" $ ") + line + u'\n';
    append(prompt);
    setRunning(true);
    setLastStatus(std::nullopt);
    auto run = std::make_shared<Run>();
    run->number = ++runNumber_;
    run->session = this;
    current_ = run;
    // Drops the entries of finished runs, so the list does not grow with every command.
    runs_.removeIf([](const std::weak_ptr<Run>& weak) { return weak.expired(); });
    runs_.append(run);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    environment.insert(QStringLiteral("CLICOLOR"), QStringLiteral("0"));
    const QString shell = loginShell();
    // The worker gets its own copies and a share in the run, and never touches the session's
    // fields.
    shellPool().start([run, shell, line, folder, environment] {
        ProcessRunner::TextChunks chunks;
        ProcessRunner::Options options;
        options.directory = folder;
        options.environment = environment;
        options.mergeErrors = true;
        options.stopGroup = true;
        options.onStdout = [&](const QByteArray& chunk) { run->deliver(stripTerminalEscapes(chunks.feed(chunk))); };
        options.shouldStop = [&] { return run->stopped.load(); };
        std::optional<qint32> status;
        QString failure;
        try {
            status = ProcessRunner::run(shell, {QStringLiteral("-lc"), line}, options).status;
        } catch (const ProcessRunner::LaunchError& error) {
            failure = errorReason(error.code());
        }
        // Hands on what the chunk decoder still holds after the last bytes. It must come before
        // the closing call, so that this text lands ahead of the exit line.
        run->deliver(stripTerminalEscapes(chunks.flush()));
        std::lock_guard guard(run->lock);
        // The lock is taken after deliver, which locks it too; std::mutex cannot be locked twice
        // by one thread. The queued call runs later, so takePending can lock again.
        if (CommandSession* target = run->session)
            run->post([target, run, status, failure] {
                target->takePending(*run);
                target->finish(*run, status, failure);
            });
    });
}

void CommandSession::takePending(Run& run)
{
    QString text;
    bool wasCut = false;
    {
        // The text is swapped out under the lock and shown after its release, so the worker does
        // not wait while views redraw. Clearing pickupPosted in the same step makes the next
        // delivery post a new pickup.
        std::lock_guard guard(run.lock);
        text = std::exchange(run.pending, QString());
        wasCut = std::exchange(run.pendingCut, false);
        run.pickupPosted = false;
    }
    // Normal for the closing call, when an earlier pickup has already taken everything.
    if (text.isEmpty())
        return;
    if (wasCut) {
        // More came than the output keeps: all that was there is gone.
        output_ = text;
        Q_EMIT reset();
        return;
    }
    append(text);
}

void CommandSession::finish(Run& run, std::optional<qint32> status, const QString& failure)
{
    // No status means the shell never started. lastStatus_ then stays empty, as run left it.
    if (!status) {
        appendLine(QStringLiteral("cannot start shell: ") + failure);
        if (run.number == runNumber_) {
            current_.reset();
            setRunning(false);
        }
        return;
    }
    // The badge shows the signal Stop sent, whatever the shell made of it.
    const qint32 ended = run.stopped ? qint32(SIGTERM) : *status;
    // After a plain stop the run is still the latest, so its 15 is recorded here although the
    // session has long been idle. A replaced run skips this and only writes its exit line.
    if (run.number == runNumber_) {
        current_.reset();
        setRunning(false);
        setLastStatus(ended);
    }
    if (ended != 0)
        append(QStringLiteral("\n[exit %1]\n").arg(ended));
}

void CommandSession::stop()
{
    if (current_) {
        // Raises the flag without waiting for the process to end. The worker holds its own share
        // of the run, so letting go of it here is enough.
        current_->stopped = true;
        current_.reset();
    }
    setRunning(false);
}

void CommandSession::appendLine(const QString& message)
{
    // Keeps the message off an unfinished line: after "abc" the message "x" gives "abc", a line
    // break, then "x".
    const bool needsBreak = !output_.isEmpty() && !output_.endsWith(u'\n');
    append((needsBreak ? QStringLiteral("\n") : QString()) + message + u'\n');
}

void CommandSession::clear()
{
    if (output_.isEmpty())
        return;
    output_.clear();
    Q_EMIT reset();
}

void CommandSession::append(const QString& text)
{
    if (text.isEmpty())
        return;
    output_ += text;
    // appended has to go out before cut: the count is measured on the output with the new text
    // already added, and a view must apply both in that order.
    Q_EMIT appended(text);
    if (const qsizetype count = keepNewest(output_, kOutputLimit))
        Q_EMIT cut(count);
}

void CommandSession::setRunning(bool running)
{
    if (running_ == running)
        return;
    running_ = running;
    Q_EMIT isRunningChanged();
}

void CommandSession::setLastStatus(std::optional<qint32> status)
{
    if (lastStatus_ == status)
        return;
    lastStatus_ = status;
    Q_EMIT lastStatusChanged();
}

qsizetype CommandSession::keepNewest(QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return 0;
    // Leaves space for the "…" line, so that the result stays within the limit including it.
    const qsizetype room = limit - kCutLine.size();
    qsizetype start = text.size() - room;
    // Whole lines where there is a line start in what is kept.
    const qsizetype lineEnd = text.indexOf(u'\n', start - 1);
    if (lineEnd >= 0 && lineEnd + 1 < text.size())
        start = lineEnd + 1;
    else if (text[start].isLowSurrogate())
        ++start;
    text = kCutLine + text.sliced(start);
    return start;
}

std::optional<QString> CommandSession::cdTarget(const QString& line, const QString& current, const QString& home)
{
    const QString trimmed = trimmedHorizontally(line);
    // The space is part of the test, so "cd.." or "cdrecord" is left to the shell.
    if (trimmed != QLatin1StringView("cd") && !trimmed.startsWith(QLatin1StringView("cd ")))
        return std::nullopt;
    QString argument = trimmedHorizontally(trimmed.mid(2));
    // The length test keeps a lone quote mark, which both starts and ends the argument, from being
    // stripped to nothing and taken for the home folder.
    if (argument.size() >= 2
        && ((argument.startsWith(u'"') && argument.endsWith(u'"'))
            || (argument.startsWith(u'\'') && argument.endsWith(u'\''))))
        argument = argument.mid(1, argument.size() - 2);
    if (argument.isEmpty() || argument == u'~')
        return QDir::cleanPath(home);
    if (argument.startsWith(QLatin1StringView("~/")))
        return QDir::cleanPath(home + u'/' + argument.mid(2));
    if (argument == u'-')
        return std::nullopt;
    if (argument.startsWith(u'/'))
        return QDir::cleanPath(argument);
    // Relative to the current folder: "../b" from "/a/c" is cleaned to "/a/b".
    return QDir::cleanPath(current + u'/' + argument);
}

QStringList CommandSession::updatedHistory(QStringList history, const QString& line, int limit)
{
    const QString entry = line.trimmed();
    if (entry.isEmpty())
        return history;
    // Removing the old entry first keeps each line once: b added to a, b, c gives b, a, c.
    history.removeAll(entry);
    history.prepend(entry);
    if (history.size() > limit)
        history.resize(limit);
    return history;
}

QString CommandSession::stripTerminalEscapes(const QString& text)
{
    if (!text.contains(QChar(0x1B)))
        return text;
    // The first alternative matches control sequences such as ESC [31m, the second an ESC ] string
    // up to its BEL character. Being static, the pattern is compiled once.
    static const IcuRegex escapes(QStringLiteral("\x1B\\[[0-9;?]*[ -/]*[@-~]|\x1B\\][^\x07]*\x07"));
    return escapes.replaceAll(text, QString());
}

} // namespace tarnwick
