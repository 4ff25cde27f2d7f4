#pragma once

#include "files/checksum/Checksum.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class CancelFlag;
class ToolTab;

// What the checksum sheet and its tool page show and do, without a widget:
// the files, the hashing job, the digests and errors, the comparison with a
// pasted checksum, copying and saving.
//
// Contract:
// - `open` takes the tool's sources (toolSources), drops folders (a source
//   whose status cannot be read stays), reads the sizes off the main thread,
//   takes the state's checksumAlgorithm and starts the first job.
// - A job hashes the files one at a time, in order, off the main thread with
//   Checksum::digest; `progress` follows each file's reading. `restart`
//   (also any change of algorithm) stops the job in force first, empties
//   results and errors and hashes every file again; `expected` stays.
//   `stop` raises the cancel flag of the file being read: its partial result
//   is dropped, later files are never started, and `running` stays set
//   until that read has stopped. Finished digests and errors stay.
// - A file at most has a digest or an error; an error is the engine's
//   sentence.
// - `resultsText`: "hex␠␠name\n" for each file with a digest, in file order;
//   "\n" when there is none. This is what copyAll and save put out.
// - `save` (nothing while there is no digest or a job runs) writes into the target tab's plain folder ("name.alg" for one
//   file, "Checksums.alg" for several), under a free name by the copy rule,
//   never over anything. The target tab is the tool tab's host tab while it
//   lives, else the active tab of the active pane. No plain folder: nothing
//   happens. Success selects the new file; in a tool tab it also posts
//   "Saved … in …". Failure posts "Couldn't save …: reason" in both forms.
//   The tab is reloaded either way.
// - `copyHash` puts one digest on the clipboard and marks the file `copied`
//   for kCopiedMilliseconds; copying another moves the mark, and a timer
//   only clears the mark of its own file.
// - `matchState`/`compareState`/`verifyMatches` read `expected` afresh as a
//   checksum list each time; nothing is cached.
// Main thread; `changed` is emitted after every change of what is shown.
class ChecksumSheetModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kCopiedMilliseconds = 1600;
    static constexpr double kNoticeSeconds = 6;

    struct CompareState {
        enum class Kind { idle, pending, matches, wrongLength, noMatch };
        Kind kind = Kind::idle;
        int matched = 0;
        int total = 0;
        int length = 0;
        Checksum::Algorithm guess = Checksum::Algorithm::sha256;
        bool operator==(const CompareState&) const = default;
    };

    // `tool` is the hosting tool tab; none in the sheet form.
    ChecksumSheetModel(AppState& app, ToolTab* tool, QObject* parent = nullptr);
    ~ChecksumSheetModel() override;

    void open();
    void restart();
    void stop();
    void copyAll() const;
    void copyHash(const QUrl& file);
    void save();

    Checksum::Algorithm algorithm() const { return algorithm_; }
    // A different algorithm hashes every file again.
    void setAlgorithm(Checksum::Algorithm algorithm);
    const QString& expected() const { return expected_; }
    void setExpected(const QString& text);

    const QList<QUrl>& files() const { return files_; }
    const QHash<QUrl, QString>& results() const { return results_; }
    const QHash<QUrl, QString>& errors() const { return errors_; }
    const std::optional<QUrl>& current() const { return current_; }
    double progress() const { return progress_; }
    bool running() const { return running_; }
    const std::optional<QUrl>& copied() const { return copied_; }
    bool inTool() const { return hosted_; }

    QString resultsText() const;
    // formatBytes of the file's size, "—" when it is unknown.
    QString sizeText(const QUrl& file) const;
    // "Save .sha256 file" on the tool page, "Save .sha256 File" in the sheet.
    QString saveTitle(bool capital) const;
    // The weak-algorithm warning; empty for the strong ones.
    QString weakNote() const;

    // True: the file's digest is among the pasted ones; false: a pasted
    // entry speaks of this file (unnamed, or by its name) and differs; none:
    // nothing pasted, no digest yet, or the list does not name the file.
    std::optional<bool> matchState(const QUrl& file) const;
    CompareState compareState() const;
    QString compareTitle() const;
    QString compareDetail() const;
    // The sheet's one-line field: the whole text as one digest against any
    // file's digest. None while the text is empty.
    std::optional<bool> verifyMatches() const;
    // "HASHING", "MATCH", "NO MATCH" or none, for the tool page's head.
    enum class Status { hashing, match, noMatch };
    std::optional<Status> status() const;
    static QString statusText(Status status);
    // "Reading…" or "Reading name…" while a job runs.
    QString readingText() const;

Q_SIGNALS:
    void changed();
    void progressChanged();

private:
    static QCoro::Task<> opening(QPointer<ChecksumSheetModel> model, QList<QUrl> sources);
    static QCoro::Task<> hashFiles(QPointer<ChecksumSheetModel> model, quint64 job);
    // Whether the job was stopped, replaced, or its model is gone.
    static bool cancelled(const QPointer<ChecksumSheetModel>& model, quint64 job);
    static QCoro::Task<> saving(QPointer<ChecksumSheetModel> model, QUrl folder, QString name, QByteArray text);
    class TabModel* targetTab() const;

    AppState& app_;
    QPointer<ToolTab> tool_;
    const bool hosted_;
    Checksum::Algorithm algorithm_ = Checksum::Algorithm::sha256;
    QList<QUrl> files_;
    QHash<QUrl, QString> results_;
    QHash<QUrl, QString> errors_;
    std::optional<QUrl> current_;
    double progress_ = 0;
    bool running_ = false;
    QString expected_;
    QHash<QUrl, qint64> sizes_;
    std::optional<QUrl> copied_;
    // The job in force counts up with each start; `stopped_` tells that it was
    // asked to stop, `reading_` raises the flag of the file it reads.
    quint64 job_ = 0;
    bool stopped_ = false;
    std::shared_ptr<CancelFlag> reading_;
    bool opened_ = false;
};

} // namespace tarnwick
