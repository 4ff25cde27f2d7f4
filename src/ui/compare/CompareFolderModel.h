#pragma once

#include "core/jobs/CancelFlag.h"
#include "files/compare/CompareEntry.h"
#include "files/compare/ComparedPair.h"
#include "files/compare/SyncAction.h"
#include "files/compare/SyncDirection.h"
#include "files/compare/SyncRun.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class ToolTab;

// The state behind the compare-folders sheet and its tool page, without
// widgets: which two folders, one comparison at a time, the preview of the
// synchronisation the options would run, the run itself with its report,
// and the undo of the last run.
//
// Contract:
// - Folders are read live: a tool tab's source tab while it exists, else the
//   active tab of the active side (left); the host tab while it exists and
//   is not the source tab (or the source tab is gone), else the active tab
//   of the other side (right). A change of either, after `show`, compares
//   again.
// - `runCompare` raises the flag of the run before and starts one on the
//   compare pool with the options as they are now; its result is taken only
//   while its own flag is down (entries and pair together, then running
//   off, compared on, contentProgress none, compareGen + 1). Content
//   progress is passed at most once per 0.1 s on the state's clock.
// - The preview is keyed by (compareGen, direction, mirror): a new key
//   empties `lockedRows` at once, plans `previewActions` off the main thread
//   (empty before a result and while the stored pair belongs to other
//   folders), then fills `lockedRows` from FolderCompare::blockedActions on
//   the lower-priority pool; what arrives for a key that has changed
//   meanwhile is dropped. Nothing is previewed before `show`.
// - `busy` (comparing, syncing or undoing) keeps Synchronize, Undo Sync and
//   the option setters from starting anything over a running job; an option
//   written while busy is refused (stays as it was).
// - `synchronize` plans again from the stored pair only when the pair still
//   matches the folders shown, asks through the state's prompter, and runs
//   the plan on the compare pool under the state's progress (detail and
//   fraction at most 15 times a second, and the last). The run re-checks
//   the disk itself (SyncRun); the model refuses a pair whose two folders
//   are one folder (same device and inode, links resolved).
// - Undo Sync goes through SyncUndoRuns::undoSync; it is offered while the
//   journal entry of the last run can still be undone.
// - A model destroyed while a job runs drops its results; a sync or an undo
//   already started goes on under the state's progress.
// Main thread.
class CompareFolderModel : public QObject {
    Q_OBJECT
public:
    struct ContentProgress {
        qint64 done = 0;
        qint64 total = 0;
        QString name;
        friend bool operator==(const ContentProgress&, const ContentProgress&) = default;
    };
    struct PreviewKey {
        qint64 gen = 0;
        SyncDirection direction = SyncDirection::leftToRight;
        bool mirror = false;
        friend bool operator==(const PreviewKey&, const PreviewKey&) = default;
    };

    // `tool`, when given, is the tool tab hosting the view; it must outlive
    // the model or be destroyed with it.
    explicit CompareFolderModel(AppState& app, ToolTab* tool = nullptr, QObject* parent = nullptr);
    ~CompareFolderModel() override;

    QUrl leftURL() const;
    QUrl rightURL() const;

    const QList<CompareEntry>& entries() const { return entries_; }
    const std::optional<ComparedPair>& comparedPair() const { return comparedPair_; }
    bool running() const { return running_; }
    bool compared() const { return compared_; }
    bool syncing() const { return syncing_; }
    bool undoing() const { return undoing_; }
    bool busy() const { return running_ || syncing_ || undoing_; }
    qint64 compareGen() const { return compareGen_; }
    const std::optional<ContentProgress>& contentProgress() const { return contentProgress_; }
    const QList<FolderCompare::Action>& previewActions() const { return previewActions_; }
    const QHash<QString, QString>& lockedRows() const { return lockedRows_; }
    const std::optional<QUuid>& lastSyncID() const { return lastSyncID_; }
    const QString& log() const { return log_; }

    // The result group shown; `identical` falls back to `all` when identical
    // entries are no longer kept.
    using Filter = CompareEntry::Filter;
    Filter filter() const { return filter_; }
    void setFilter(Filter filter);

    bool showIdentical() const { return showIdentical_; }
    void setShowIdentical(bool on);
    bool includeHidden() const { return includeHidden_; }
    void setIncludeHidden(bool on);
    bool checkContents() const { return checkContents_; }
    void setCheckContents(bool on);
    SyncDirection direction() const { return direction_; }
    void setDirection(SyncDirection direction);
    // Kept as set; it takes effect only one way.
    bool mirror() const { return mirror_; }
    void setMirror(bool on);

    // The entries whose status is not identical.
    qint64 differenceCount() const;
    // No stored pair, or it belongs to other folders than those shown.
    bool isStale() const;
    // The last run's journal entry can still be undone, and nothing runs.
    bool canUndoSync() const;
    // What the tool page's Synchronize asks: compared, differences, nothing
    // running, not stale.
    bool canSynchronize() const;
    // actionSummary over the stored entries.
    QString actionSummary(const QList<FolderCompare::Action>& actions) const;
    // The preview sentence: "Nothing to copy in this direction." for an
    // empty preview, else its summary.
    QString previewSummary() const;

    // The view is shown: compares the first time and keeps the preview from
    // then on. `hide` in the sheet form abandons a running comparison.
    void show();
    void hide();

    void runCompare();
    // Abandons the running comparison; running goes off at once.
    void stopCompare();
    // Asks the running sync or undo to stop (the state's progress).
    void stopSync();
    // The tool tab's stop: both of the above.
    void stop();
    // The Synchronize action: checks, mirror guard, confirmation, the run
    // and its report; the task ends when the run is reported (or refused).
    QCoro::Task<> synchronize();
    // The Undo Sync action: nothing when it cannot be undone or a job runs.
    void undoSync();

Q_SIGNALS:
    void foldersChanged();
    void entriesChanged();
    void runningChanged();
    void comparedChanged();
    void syncingChanged();
    void undoingChanged();
    void busyChanged(bool busy);
    void compareGenChanged();
    void contentProgressChanged();
    void previewActionsChanged();
    void lockedRowsChanged();
    void lastSyncIDChanged();
    void logChanged();
    void filterChanged();
    void optionsChanged();

private:
    void watchFolders();
    void followFolders();
    void setFlags(std::optional<bool> running, std::optional<bool> syncing, std::optional<bool> undoing);
    void setLog(const QString& log);
    void setLastSyncID(const std::optional<QUuid>& id);
    void refreshPreview();
    void takeResult(const CancelFlag& flag, ComparedPair pair);
    void setPreviewActions(const QList<FolderCompare::Action>& actions);
    void takePreview(const PreviewKey& key, const QList<FolderCompare::Action>& actions);
    void applyReport(const FolderCompare::SyncReport& report, SyncDirection direction);
    bool optionsLocked() const;

    AppState& app_;
    QPointer<ToolTab> tool_;
    bool shown_ = false;
    bool confirming_ = false; // Synchronize is between its checks and the answer
    bool everShown_ = false;
    std::pair<QUrl, QUrl> folders_;
    QList<QMetaObject::Connection> tabWatch_;

    Filter filter_ = Filter::all;
    bool showIdentical_ = false;
    bool includeHidden_ = false;
    bool checkContents_ = false;
    SyncDirection direction_ = SyncDirection::leftToRight;
    bool mirror_ = false;

    QList<CompareEntry> entries_;
    std::optional<ComparedPair> comparedPair_;
    bool running_ = false;
    bool compared_ = false;
    bool syncing_ = false;
    bool undoing_ = false;
    qint64 compareGen_ = 0;
    std::shared_ptr<CancelFlag> compareFlag_ = std::make_shared<CancelFlag>();
    std::optional<ContentProgress> contentProgress_;
    std::optional<PreviewKey> previewKey_;
    QList<FolderCompare::Action> previewActions_;
    QHash<QString, QString> lockedRows_;
    std::optional<QUuid> lastSyncID_;
    QString log_;
};

} // namespace tarnwick
