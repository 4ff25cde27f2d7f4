/*
 * Keeps a comparison of two folders current, previews what a synchronization would do, and runs or
 * undoes one. A change of tab, side or folder reaches followFolders, which starts runCompare; its
 * answer passes through takeResult to refreshPreview and takePreview. Disk work runs on thread
 * pools and the answers are handled on the main thread, where a cancel flag or a preview key tells
 * whether they still count. synchronize makes its own plan and asks before it runs. Both it and
 * undoSync end by comparing again.
 */
#include "ui/compare/CompareFolderModel.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/OperationProgress.h"
#include "core/jobs/StepThrottle.h"
#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/undo/JournalUndo.h"
#include "files/compare/FolderCompare.h"
#include "files/compare/SyncChecks.h"
#include "files/compare/SyncPlan.h"
#include "ui/compare/ActionSummary.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/journal/SyncUndoRuns.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace tarnwick {
namespace {

using FolderCompare::Action;

constexpr Clock::Duration kContentInterval = std::chrono::milliseconds(100);
// One step is 1/15 s, about 67 ms; the cast is needed because the clock counts in its own unit,
// not in fractions of a second.
constexpr Clock::Duration kSyncInterval =
    std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(1.0 / 15));
constexpr double kNoticeSeconds = 6;
constexpr qsizetype kConfirmLines = 15;
constexpr qsizetype kLogLines = 20;

// The lock and permission checks of a preview wait behind comparisons and
// runs: they only decorate rows.
QThreadPool& checkPool()
{
    // The settings sit in a constructor so that they are applied once, when the static is first
    // used and before a task can reach the pool.
    struct Pool {
        Pool()
        {
            pool.setThreadPriority(QThread::LowPriority);
            pool.setMaxThreadCount(2);
        }
        QThreadPool pool;
    };
    static Pool held;
    return held.pool;
}

// An empty URL stands for a side without an active tab.
QUrl activeFolder(const AppState& app, PaneSide side)
{
    const TabModel* tab = app.pane(side).activeTab();
    return tab ? tab->url() : QUrl();
}

QString syncNote(SyncDirection direction, const ComparedPair& pair)
{
    QString word;
    switch (direction) {
    case SyncDirection::leftToRight: word = QStringLiteral("Left → Right"); break;
    case SyncDirection::rightToLeft: word = QStringLiteral("Right → Left"); break;
    case SyncDirection::bidirectional: word = QStringLiteral("Both ways"); break;
    }
    return localized(word) + QStringLiteral(": ") + pathText(nativePath(pair.left)) + QStringLiteral(" ↔ ")
           + pathText(nativePath(pair.right));
}

// What the run is checked against on the disk before the question.
struct SyncChecks {
    QList<Action> actions;       // the plan, made now
    bool oneFolder = false;      // the two folders are one, or one holds the other
    // Looked into only for a mirror that has items on the receiving side alone; otherwise it stays
    // false.
    bool sendingUnreadable = false;
    qint64 blocked = 0;
};

// The report's summary (with the newer-file line), and the part of the
// report that belongs to the application: the progress ends, the notice is
// posted and every tab reloads, whether or not the view still lives.
QString reportToApp(AppState& app, const FolderCompare::SyncReport& report, SyncDirection direction)
{
    app.progress().finish();
    QString summary = QStringLiteral("Copied ") + QString::number(report.copied) + QStringLiteral(" · replaced ")
                      + QString::number(report.replaced) + QStringLiteral(" · to the Trash ")
                      + QString::number(report.trashed);
    // The counts stay in the text of a stopped run, because what was done before the stop remains
    // done.
    if (report.cancelled)
        summary = QStringLiteral("Stopped. ") + summary;
    if (direction != SyncDirection::bidirectional)
        if (const std::optional<QString> newer =
                FolderCompare::newerNote(report.replacedNewer, direction == SyncDirection::rightToLeft))
            summary += u'\n' + *newer;
    QString text = summary;
    // The number of errors goes into the notice only. The returned summary leaves it out, as
    // synchronize lists the errors themselves in the log.
    if (!report.errors.isEmpty())
        text += QStringLiteral(" · ") + countPhrase(report.errors.size(), QStringLiteral("error"));
    app.showNotice(AppNotice{.title = localized(report.cancelled ? QStringLiteral("Synchronization stopped")
                                                                 : QStringLiteral("Synchronized")),
                             .text = text,
                             .action = std::nullopt,
                             .failed = !report.errors.isEmpty()},
                   kNoticeSeconds);
    app.refreshAll();
    return summary;
}

} // namespace

CompareFolderModel::CompareFolderModel(AppState& app, ToolTab* tool, QObject* parent)
    : QObject(parent), app_(app), tool_(tool)
{
    // Set before watchFolders runs, so that the followFolders call at its end finds the same pair
    // and starts nothing.
    folders_ = {leftURL(), rightURL()};
    // The active side matters because leftURL and rightURL fall back to the panes when the tool
    // has no usable tab.
    connect(&app_, &AppState::activeSideChanged, this, &CompareFolderModel::followFolders);
    for (const PaneSide::Value side : PaneSide::allCases) {
        PaneModel* pane = &app_.pane(side);
        connect(pane, &PaneModel::tabsChanged, this, &CompareFolderModel::watchFolders);
        connect(pane, &PaneModel::activeIndexChanged, this, &CompareFolderModel::followFolders);
    }
    if (tool_) {
        connect(tool_, &ToolTab::sourceTabChanged, this, &CompareFolderModel::followFolders);
        connect(tool_, &ToolTab::hostTabChanged, this, &CompareFolderModel::followFolders);
    }
    // Undo Sync follows the journal entry, whoever undoes it.
    connect(&app_.journal(), &OperationJournal::entriesChanged, this, &CompareFolderModel::lastSyncIDChanged);
    connect(&app_.syncUndo(), &SyncUndoRuns::syncUndoingChanged, this, &CompareFolderModel::lastSyncIDChanged);
    watchFolders();
}

CompareFolderModel::~CompareFolderModel()
{
    // The worker polls this flag, so a comparison nobody will receive can end early. Its callbacks
    // hold a QPointer and do nothing once the model is gone.
    compareFlag_->cancel();
}

// The tool's source tab comes first; without a tool or a source tab it is the active side's
// folder.
QUrl CompareFolderModel::leftURL() const
{
    if (tool_ && tool_->sourceTab())
        return tool_->sourceTab()->url();
    return activeFolder(app_, app_.activeSide());
}

QUrl CompareFolderModel::rightURL() const
{
    // A host tab that is also the source tab would set a folder against itself, so in that case
    // the other pane's folder is used.
    if (tool_ && tool_->hostTab() && (tool_->hostTab() != tool_->sourceTab() || !tool_->sourceTab()))
        return tool_->hostTab()->url();
    return activeFolder(app_, app_.otherSide());
}

void CompareFolderModel::watchFolders()
{
    // The former connections go first; a tab that is still open would otherwise be connected twice
    // and report each move twice.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    for (const PaneSide::Value side : PaneSide::allCases)
        for (TabModel* tab : app_.pane(side).tabs())
            tabWatch_.append(connect(tab, &TabModel::urlChanged, this, &CompareFolderModel::followFolders));
    // Adding, closing or replacing a tab can change the compared pair without a urlChanged from
    // the tabs just connected.
    followFolders();
}

void CompareFolderModel::followFolders()
{
    std::pair<QUrl, QUrl> now{leftURL(), rightURL()};
    if (now == folders_)
        return;
    // Stored before the signal, so a call that comes back here from a listener sees the new pair
    // and returns.
    folders_ = std::move(now);
    Q_EMIT foldersChanged();
    // Until the view has been shown once, a folder change is only recorded; show() starts the
    // first comparison.
    if (everShown_)
        runCompare();
}

void CompareFolderModel::setFlags(std::optional<bool> running, std::optional<bool> syncing,
                                  std::optional<bool> undoing)
{
    // An empty optional leaves its flag as it is. The state before the changes is kept so that
    // busyChanged is sent at most once, after all the flags are set, however many of them changed.
    // A listener to runningChanged, though, may still see the old syncing and undoing values.
    const bool wasBusy = busy();
    if (running && *running != running_) {
        running_ = *running;
        Q_EMIT runningChanged();
    }
    if (syncing && *syncing != syncing_) {
        syncing_ = *syncing;
        Q_EMIT syncingChanged();
    }
    if (undoing && *undoing != undoing_) {
        undoing_ = *undoing;
        Q_EMIT undoingChanged();
    }
    if (busy() != wasBusy) {
        Q_EMIT busyChanged(busy());
        Q_EMIT lastSyncIDChanged(); // canUndoSync follows busy
    }
}

void CompareFolderModel::setLog(const QString& log)
{
    if (log == log_)
        return;
    log_ = log;
    Q_EMIT logChanged();
}

void CompareFolderModel::setLastSyncID(const std::optional<QUuid>& id)
{
    if (id == lastSyncID_)
        return;
    lastSyncID_ = id;
    Q_EMIT lastSyncIDChanged();
}

bool CompareFolderModel::optionsLocked() const
{
    // An option changed under a running sync or undo would start a
    // comparison beside it and clear `running` when that ends.
    return syncing_ || undoing_;
}

// The filter needs no new comparison and is not held back by optionsLocked, unlike the options
// below.
void CompareFolderModel::setFilter(Filter filter)
{
    if (filter == filter_)
        return;
    filter_ = filter;
    Q_EMIT filterChanged();
}

void CompareFolderModel::setShowIdentical(bool on)
{
    if (on == showIdentical_ || optionsLocked())
        return;
    showIdentical_ = on;
    Q_EMIT optionsChanged();
    // The next comparison leaves identical entries out, so this filter would have nothing to show.
    if (!on && filter_ == Filter::identical)
        setFilter(Filter::all);
    runCompare();
}

void CompareFolderModel::setIncludeHidden(bool on)
{
    if (on == includeHidden_ || optionsLocked())
        return;
    includeHidden_ = on;
    Q_EMIT optionsChanged();
    // A comparison already under way does not lock the options: runCompare cancels it and starts
    // over with the new value.
    runCompare();
}

void CompareFolderModel::setCheckContents(bool on)
{
    if (on == checkContents_ || optionsLocked())
        return;
    checkContents_ = on;
    Q_EMIT optionsChanged();
    runCompare();
}

void CompareFolderModel::setDirection(SyncDirection direction)
{
    if (direction == direction_ || optionsLocked())
        return;
    direction_ = direction;
    Q_EMIT optionsChanged();
    // The compared entries do not depend on the direction, only the plan made from them does, so a
    // new preview is enough. mirror_ keeps its value when the direction becomes both ways; the
    // places that plan ignore it there.
    refreshPreview();
}

void CompareFolderModel::setMirror(bool on)
{
    if (on == mirror_ || optionsLocked() || direction_ == SyncDirection::bidirectional)
        return;
    mirror_ = on;
    Q_EMIT optionsChanged();
    refreshPreview();
}

qint64 CompareFolderModel::differenceCount() const
{
    return std::count_if(entries_.cbegin(), entries_.cend(),
                         [](const CompareEntry& entry) { return entry.status != CompareEntry::Status::identical; });
}

bool CompareFolderModel::isStale() const
{
    // Also true before the first comparison has come in.
    return !comparedPair_ || !comparedPair_->matches(leftURL(), rightURL());
}

bool CompareFolderModel::canUndoSync() const
{
    if (!lastSyncID_ || busy() || app_.syncUndo().isUndoingSync(*lastSyncID_))
        return false;
    // The journal is asked each time, since the entry may have gone or may no longer be undoable.
    // An ID that is not found gives false.
    for (const JournalEntry& entry : app_.journal().entries())
        if (entry.id == *lastSyncID_)
            return JournalUndo::canUndo(entry);
    return false;
}

bool CompareFolderModel::canSynchronize() const
{
    // Differences alone are not enough: with other folders now in the tabs, the entries would
    // describe the wrong pair. synchronize does not rely on this and makes its own checks.
    return compared_ && differenceCount() > 0 && !busy() && !isStale();
}

QString CompareFolderModel::actionSummary(const QList<Action>& actions) const
{
    return FolderCompare::actionSummary(actions, entries_);
}

QString CompareFolderModel::previewSummary() const
{
    return previewActions_.isEmpty() ? localized(QStringLiteral("Nothing to copy in this direction."))
                                     : actionSummary(previewActions_);
}

void CompareFolderModel::show()
{
    shown_ = true;
    // The exchange makes the first showing, and no later one, start a comparison here.
    if (!std::exchange(everShown_, true))
        runCompare();
    // hide() dropped the key, so a later showing plans the preview again.
    refreshPreview();
}

void CompareFolderModel::hide()
{
    shown_ = false;
    // Without a key, a plan or lock check still on its way matches nothing and is dropped when it
    // arrives.
    previewKey_.reset();
    if (!tool_)
        compareFlag_->cancel();
}

void CompareFolderModel::runCompare()
{
    // Each run gets a flag of its own. Cancelling the former one stops its worker and makes
    // takeResult drop its answer, so a slow old comparison cannot overwrite a newer one.
    compareFlag_->cancel();
    const auto flag = std::make_shared<CancelFlag>();
    compareFlag_ = flag;
    setFlags(true, std::nullopt, std::nullopt);
    if (contentProgress_) {
        contentProgress_.reset();
        Q_EMIT contentProgressChanged();
    }
    // Copied into locals because the work below runs on another thread, while the members may
    // change on this one.
    const QUrl left = leftURL();
    const QUrl right = rightURL();
    const bool includeHidden = includeHidden_;
    const bool showIdentical = showIdentical_;
    const bool checkContents = checkContents_;
    const std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = app_.cloudPlaceholders();
    const auto throttle = std::make_shared<StepThrottle>(app_.sharedClock(), kContentInterval, false);
    QPointer<CompareFolderModel> self(this);
    // Results come back through the application object: a future's
    // continuation on a model destroyed meanwhile posts to a dead object.
    answerOnMainThread(workPool(), [=] {
        ComparedPair pair;
        pair.left = left;
        pair.right = right;
        const FolderCompare::Inventory leftItems = FolderCompare::inventory(left, includeHidden, &pair.unreadable);
        QStringList rightUnreadable;
        const FolderCompare::Inventory rightItems =
            FolderCompare::inventory(right, includeHidden, &rightUnreadable);
        pair.unreadable += rightUnreadable;
        // Names are matched without regard to case as soon as one side ignores it: there, “A.txt”
        // and “a.txt” are the same file, even if the other side could hold both.
        FolderCompare::CompareOptions options{
            .ignoresCase = FolderCompare::ignoresCase(left) || FolderCompare::ignoresCase(right),
            .leftRoot = left,
            .rightRoot = right,
            .includeIdentical = showIdentical,
            .checkContents = checkContents,
            .isDataless = [placeholders](const QUrl& file) { return placeholders && placeholders->isDataless(file); },
            .progress =
                [self, flag, throttle](qint64 done, qint64 total, const QString& name) {
                    if (!throttle->pass(done, total) || !self)
                        return;
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [self, flag, progress = ContentProgress{done, total, name}] {
                            // Checked again on the main thread: the step waited in the queue, and
                            // meanwhile the model may have gone or another comparison may have
                            // taken over.
                            if (!self || flag->isCancelled() || self->contentProgress_ == progress)
                                return;
                            self->contentProgress_ = progress;
                            Q_EMIT self->contentProgressChanged();
                        },
                        Qt::QueuedConnection);
                },
            .isCancelled = [flag] { return flag->isCancelled(); },
        };
        pair.entries = FolderCompare::compare(leftItems, rightItems, options);
        return pair;
    }, [self, flag](ComparedPair pair) {
        if (self)
            self->takeResult(*flag, std::move(pair));
    });
}

void CompareFolderModel::takeResult(const CancelFlag& flag, ComparedPair pair)
{
    // A cancelled run leaves everything untouched, the running flag included; whoever cancelled it
    // answers for that flag.
    if (flag.isCancelled())
        return;
    // Copied before the pair is moved on the next line; the other way round, the entries would be
    // gone.
    entries_ = pair.entries;
    comparedPair_ = std::move(pair);
    Q_EMIT entriesChanged();
    setFlags(false, std::nullopt, std::nullopt);
    if (!std::exchange(compared_, true))
        Q_EMIT comparedChanged();
    if (contentProgress_) {
        contentProgress_.reset();
        Q_EMIT contentProgressChanged();
    }
    // The new generation is part of the preview key. Without it, refreshPreview would take a
    // preview of the former entries for current whenever direction and mirror are unchanged.
    ++compareGen_;
    Q_EMIT compareGenChanged();
    refreshPreview();
}

void CompareFolderModel::stopCompare()
{
    compareFlag_->cancel();
    // Cleared here because takeResult ignores the cancelled run and would not do it.
    setFlags(false, std::nullopt, std::nullopt);
}

void CompareFolderModel::stopSync()
{
    // A request, not an end: the syncing flag stays set until synchronize has the report, which
    // then tells what was done up to the stop.
    app_.progress().setCancelled(true);
}

void CompareFolderModel::stop()
{
    compareFlag_->cancel();
    app_.progress().setCancelled(true);
}

void CompareFolderModel::refreshPreview()
{
    if (!shown_)
        return;
    // The key names everything a preview depends on. If generation 3 was planned left to right
    // without mirror, a second call with the same three values returns, while generation 4 or a
    // changed direction plans anew.
    const PreviewKey key{compareGen_, direction_, mirror_};
    if (previewKey_ == key)
        return;
    // Stored before the work starts, so that answers to an earlier key are recognized as outdated.
    previewKey_ = key;
    // The locks belong to the former plan and would mark the wrong rows until the new check is
    // done.
    if (!lockedRows_.isEmpty()) {
        lockedRows_.clear();
        Q_EMIT lockedRowsChanged();
    }
    if (!compared_ || isStale()) {
        setPreviewActions({});
        return;
    }
    // Planning looks at links on the receiving side, so it runs off the main
    // thread like the lock checks after it.
    const ComparedPair pair = *comparedPair_;
    // Mirror has no meaning both ways, where neither side is the one to follow; synchronize masks
    // it in the same manner.
    const bool mirror = mirror_ && direction_ != SyncDirection::bidirectional;
    answerOnMainThread(
        workPool(), [pair, direction = direction_, mirror] { return FolderCompare::plan(pair, direction, mirror); },
        [self = QPointer<CompareFolderModel>(this), key](const QList<Action>& actions) {
            if (self)
                self->takePreview(key, actions);
        });
}

void CompareFolderModel::setPreviewActions(const QList<Action>& actions)
{
    if (actions == previewActions_)
        return;
    previewActions_ = actions;
    Q_EMIT previewActionsChanged();
}

void CompareFolderModel::takePreview(const PreviewKey& key, const QList<Action>& actions)
{
    // Direction, mirror or entries changed while the plan was being made, or the view was hidden;
    // a newer request, if there is one, brings its own answer.
    if (previewKey_ != key)
        return;
    setPreviewActions(actions);
    // The actions are shown first and the locked rows follow, so a slow check does not hold up the
    // preview. The key is compared again afterwards, as it may have changed during the check.
    answerOnMainThread(
        checkPool(), [actions] { return FolderCompare::blockedActions(actions); },
        [self = QPointer<CompareFolderModel>(this), key](const QHash<QString, QString>& blocked) {
            if (!self || self->previewKey_ != key || blocked == self->lockedRows_)
                return;
            self->lockedRows_ = blocked;
            Q_EMIT self->lockedRowsChanged();
        });
}

// Runs as a coroutine in stages: check and plan on the pool, ask, synchronize on the pool, report.
// The model or the application may go away at each co_await, so both are held by QPointer and
// tested after it, and what later stages need is copied into locals first.
QCoro::Task<> CompareFolderModel::synchronize()
{
    // While busy the call does nothing. With an outdated comparison it compares again and asks for
    // a second press, so that the user sees the new result before files are changed.
    if (busy() || !comparedPair_ || isStale()) {
        if (!busy()) {
            runCompare();
            setLog(localized(QStringLiteral(
                "The folders changed — compared again, check the result and run Synchronize once more.")));
        }
        co_return;
    }
    // One question at a time: the checks before it run off the main thread,
    // and a second Synchronize meanwhile would ask again over the first.
    if (confirming_)
        co_return;
    confirming_ = true;
    QPointer<CompareFolderModel> self(this);
    // Clears the flag on whichever co_return is taken, so a declined question or a failed check
    // does not block the next attempt.
    const auto answered = qScopeGuard([self] {
        if (self)
            self->confirming_ = false;
    });
    QPointer<AppState> app(&app_);
    const ComparedPair pair = *comparedPair_;
    const SyncDirection direction = direction_;
    const bool mirrorActive = mirror_ && direction != SyncDirection::bidirectional;
    // Both ways also ends up with onlyLeft, but the value is not used then, because mirrorActive
    // is false.
    const CompareEntry::Status receivingOnly =
        direction == SyncDirection::leftToRight ? CompareEntry::Status::onlyRight : CompareEntry::Status::onlyLeft;
    // A mirror moves items found only on the receiving side to the Trash. A sending folder that
    // could not be read looks empty and makes the whole receiving side appear surplus, so exactly
    // this case is worth a look at the disk.
    const bool probe = mirrorActive && std::any_of(pair.entries.cbegin(), pair.entries.cend(), [&](const CompareEntry& e) {
                           return e.status == receivingOnly;
                       });
    const QUrl sending = direction == SyncDirection::rightToLeft ? pair.right : pair.left;
    const bool includeHidden = includeHidden_;

    QFuture<SyncChecks> checking = QtConcurrent::run(&workPool(), [=] {
        SyncChecks checks;
        // Tested both ways round, since either folder may hold the other. Nothing is planned in
        // that case, and the remaining fields keep their defaults.
        checks.oneFolder = FileOps::isSameOrInside(pair.left, pair.right) || FileOps::isSameOrInside(pair.right, pair.left);
        if (!checks.oneFolder) {
            checks.actions = FolderCompare::plan(pair, direction, mirrorActive);
            checks.sendingUnreadable = probe && FolderCompare::looksUnreadable(sending, includeHidden);
            checks.blocked = FolderCompare::blockedActions(checks.actions).size();
        }
        return checks;
    });
    const SyncChecks checks = co_await checking;
    // Refers into checks, which lives in the coroutine's frame and so outlasts the waits below.
    const QList<Action>& actions = checks.actions;
    // Another job may have started during the checks.
    if (!self || !app || self->busy())
        co_return;
    if (checks.oneFolder) {
        self->setLog(localized(QStringLiteral(
            "The two folders are one and the same, or one lies inside the other — nothing was synchronized.")));
        co_return;
    }
    if (checks.sendingUnreadable) {
        const QString side = localized(direction == SyncDirection::rightToLeft ? QStringLiteral("right")
                                                                               : QStringLiteral("left"));
        // The three values go in with a single arg call, so a “%1” inside a folder's name is not
        // taken for a placeholder.
        const QString message = localized(QStringLiteral("The %1 folder “%2” could not be read (%3) — Mirror "
                                                         "stopped, nothing was moved to the Trash. Check that "
                                                         "the folder is available and compare again."))
                                    .arg(side, lastPathComponent(sending), pathText(nativePath(sending)));
        self->setLog(message);
        FileOps::ChoiceQuestion alert{.message = localized(QStringLiteral("Mirror stopped")),
                                      .informativeText = message,
                                      .choices = {localized(QStringLiteral("OK"))}};
        QCoro::Task<int> told = app->prompter().ask(std::move(alert));
        // There is one choice, so the answer is not looked at; the wait keeps confirming_ set
        // until the message is closed.
        co_await told;
        co_return;
    }
    if (actions.isEmpty()) {
        self->setLog(localized(QStringLiteral("Nothing to synchronize.")));
        co_return;
    }

    QStringList warnings;
    if (const std::optional<QString> newer = FolderCompare::newerWarning(actions, direction))
        warnings.append(*newer);
    if (const std::optional<QString> locked = FolderCompare::lockedNote(checks.blocked))
        warnings.append(*locked);
    QString informative = localized(QStringLiteral("Left: ")) + pathText(nativePath(pair.left))
                          + u'\n' + localized(QStringLiteral("Right: ")) + pathText(nativePath(pair.right))
                          + QStringLiteral("\n\n") + FolderCompare::actionSummary(actions, pair.entries)
                          + QStringLiteral("\n\n");
    if (!warnings.isEmpty())
        informative += warnings.join(u'\n') + QStringLiteral("\n\n");
    QStringList lines;
    // The title gives the full number while the list stops at 15: 20 actions show 15 lines and
    // “…”, exactly 15 show no “…”.
    for (qsizetype index = 0; index < std::min(actions.size(), kConfirmLines); ++index)
        lines.append(FolderCompare::actionLine(actions[index]));
    informative += lines.join(u'\n');
    if (actions.size() > kConfirmLines)
        informative += QStringLiteral("\n…");
    FileOps::ConfirmationQuestion question{
        .message = localized(QStringLiteral("Synchronize %1?"))
                       .arg(countPhrase(actions.size(), QStringLiteral("item"))),
        .informativeText = informative,
        .confirmTitle = localized(QStringLiteral("Run")),
    };
    QCoro::Task<bool> asking = app->prompter().ask(std::move(question));
    const bool run = co_await asking;
    if (!run || !self || !app)
        co_return;
    // The world went on while the question was open: a job started since,
    // or other folders shown, and this plan is not the one to run.
    if (self->busy() || self->isStale() || !self->comparedPair_->matches(pair.left, pair.right))
        co_return;

    // Both flags are set: running makes the model busy, syncing locks the options. They are
    // cleared together after the report.
    self->setFlags(true, true, std::nullopt);
    OperationProgress* progress = &app->progress();
    progress->start(localized(QStringLiteral("Synchronizing…")));
    const std::shared_ptr<CancelFlag> cancelFlag = progress->cancelFlag();
    const auto throttle = std::make_shared<StepThrottle>(app->sharedClock(), kSyncInterval, true);
    QPointer<OperationProgress> shown(progress);
    // Called on the worker, so the display is updated through a queued call. The throttle comes
    // first, which keeps a run over many small files from flooding the main thread's queue.
    const FolderCompare::SyncProgress report = [shown, throttle](qint64 done, qint64 total, const QString& name) {
        if (!throttle->pass(done, total))
            return;
        // A total below 2 divides by 1, so 0 of 0 gives 0 and not a division by zero; 3 of 12
        // gives 0.25.
        QMetaObject::invokeMethod(
            shown.data(),
            [shown, name, fraction = double(done) / double(total < 2 ? 1 : total)] {
                if (!shown)
                    return;
                shown->setDetail(name);
                shown->setFraction(fraction);
            },
            Qt::QueuedConnection);
    };
    OperationJournal* journal = &app->journal();
    // The work captures nothing of the model, so closing the view neither stops the run nor loses
    // its report to the application.
    QFuture<FolderCompare::SyncReport> syncing =
        QtConcurrent::run(&workPool(), [actions, report, cancelFlag, note = syncNote(direction, pair), journal] {
            return FolderCompare::sync(actions, &FileOps::trashWithOwnerWrite, report,
                                       [cancelFlag] { return cancelFlag->isCancelled(); }, note, *journal);
        });
    const FolderCompare::SyncReport outcome = co_await syncing;
    if (!app)
        co_return;
    // Comes before the test of self, because the progress must end and the tabs must reload even
    // when the model is gone.
    const QString summary = reportToApp(*app, outcome, direction);
    if (!self)
        co_return;
    // From here on, Undo Sync refers to this run and no longer to the one before it.
    self->setLastSyncID(outcome.journalID);
    QString log = summary;
    // The heading carries the full number and the list at most 20 lines: 35 skipped items give
    // “35” above the first 20. A shorter list is shown whole.
    if (!outcome.skipped.isEmpty())
        log += u'\n' + pseudoMarked(localizedNumbers(QStringLiteral("Left as they are (%lld):"), {outcome.skipped.size()}))
               + u'\n' + outcome.skipped.mid(0, kLogLines).join(u'\n');
    if (!outcome.errors.isEmpty())
        log += u'\n' + localizedNumbers(QStringLiteral("Errors (%lld):"), {outcome.errors.size()}) + u'\n'
               + outcome.errors.mid(0, kLogLines).join(u'\n');
    self->setLog(log);
    // Has to come before runCompare, which sets running again; in the other order this line would
    // clear the flag of the comparison just started.
    self->setFlags(false, false, std::nullopt);
    self->runCompare();
}

void CompareFolderModel::undoSync()
{
    if (!lastSyncID_ || busy())
        return;
    const QList<JournalEntry>& entries = app_.journal().entries();
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const JournalEntry& entry) { return entry.id == *lastSyncID_; });
    // Repeats the tests behind canUndoSync, as the entry may have been undone or dropped from the
    // journal since the button was last updated.
    if (found == entries.cend() || !JournalUndo::canUndo(*found) || app_.syncUndo().isUndoingSync(found->id))
        return;
    // Marks the model busy and locks the options until the callback below clears both flags.
    setFlags(true, std::nullopt, true);
    QPointer<CompareFolderModel> self(this);
    app_.syncUndo().undoSync(*found, [self](const QString& message) {
        if (!self)
            return;
        self->setLog(message);
        // Cleared before comparing again, for the same reason as at the end of synchronize. The
        // comparison follows whatever the message says, so the rows show what is on the disk now.
        self->setFlags(false, std::nullopt, false);
        self->runCompare();
    });
}

} // namespace tarnwick
