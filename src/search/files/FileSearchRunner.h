#pragma once

#include "core/files/FileItem.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/PlaceholderTest.h"
#include "search/files/FileSearchWalk.h"
#include "search/files/SearchQuery.h"
#include "search/files/SearchableText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

// Runs one file search at a time and shows its progress and hits to the
// Find Files view. The application state owns the one runner.
//
// Contract:
// - Lives on the main thread; every call and every change of its state
//   happens there, each change announced by its signal (a value set to what
//   it was announces nothing).
// - `start` walks off the main thread (FileSearchWalk, on the shared thread
//   pool); hits arrive in batches of kBatchHits and progress every
//   kProgressEntries entries, in order, none lost. One hand-over is in
//   flight at a time: the walk goes on while the main thread takes the last
//   in, and waits for it to arrive before it sends the next, so anything the
//   main thread does on taking one in comes before the next. The end comes
//   after the last hand-over. At most kMostHits hits: the search then ends
//   with `hitLimit`.
// - Hits are items of FileItemReader::Detail::shown, read by the walk's
//   descriptors: what the results show and the filters ask, as the item of
//   the hit's URL has it; tags, comment, kind and sort keys are not read.
// - Every start and stop raises `generation`; a hand-over or the end of a
//   search whose generation is no longer current changes nothing. The old
//   walk ends at its next check of its cancel flag.
// - Destroying the runner cancels its walk, which then ends by itself.
class FileSearchRunner : public QObject {
    Q_OBJECT

public:
    explicit FileSearchRunner(QObject* parent = nullptr);
    ~FileSearchRunner() override;

    const QList<FileItem>& results() const { return results_; }
    bool isRunning() const { return isRunning_; }
    qint64 scanned() const { return scanned_; }
    const QString& currentFolder() const { return currentFolder_; }
    // The validation message of the last start; none when it was valid.
    const std::optional<QString>& errorText() const { return errorText_; }
    bool hitLimit() const { return hitLimit_; }
    qint64 generation() const { return generation_; }

    // Tells files whose content lives only in the cloud; called from the
    // walk's thread, taken at each start. None: no file is such.
    const PlaceholderTest& dataless() const { return dataless_; }
    void setDataless(PlaceholderTest dataless) { dataless_ = std::move(dataless); }
    // The outside programs extraction runs; unless set, each walk looks for
    // the installed ones on its own thread.
    void setTextTools(TextTools tools) { tools_ = std::move(tools); }

    // Replaces any running search by a new one of `query` over the folders
    // `roots`; an invalid query sets `errorText` and runs nothing.
    void start(const SearchQuery& query, const QList<QUrl>& roots);
    // Abandons the running search, if any.
    void stop();

Q_SIGNALS:
    void resultsChanged();
    void isRunningChanged();
    void scannedChanged();
    void currentFolderChanged();
    void errorTextChanged();
    void hitLimitChanged();

private:
    void publish(qint64 generation, FileSearchWalk::HandOver&& handOver);
    void finish(qint64 generation);

    void setResults(QList<FileItem> results);
    void setIsRunning(bool value);
    void setScanned(qint64 value);
    void setCurrentFolder(const QString& value);
    void setErrorText(const std::optional<QString>& value);
    void setHitLimit(bool value);

    QList<FileItem> results_;
    bool isRunning_ = false;
    qint64 scanned_ = 0;
    QString currentFolder_;
    std::optional<QString> errorText_;
    bool hitLimit_ = false;
    // The running search's stop; none when none runs.
    std::shared_ptr<CancelFlag> task_;
    qint64 generation_ = 0;
    PlaceholderTest dataless_;
    std::optional<TextTools> tools_;
};

} // namespace tarnwick
