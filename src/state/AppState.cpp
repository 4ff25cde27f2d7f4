/*
 * Holds the window's state and joins its parts together. The constructor makes the helper objects,
 * then the panes, and restores the saved settings last, so that helpers and signals are in place
 * when the values arrive. Most setters go through storeObserved, which writes the field and tells
 * observers through the matching signal; a few add a consequence, such as moving the focus or
 * opening a tool tab. Notices take one path: showNotice stores one and starts a coroutine that
 * takes it away after its time.
 */
#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/fileops/KeptBothSummary.h"
#include "core/files/FileItem.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/InsertingURLs.h"
#include "state/SavedFolders.h"
#include "state/archives/ArchiveCommands.h"
#include "state/chrome/WindowBars.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/disks/Disks.h"
#include "state/files/FileCommands.h"
#include "state/journal/SyncUndoRuns.h"
#include "state/opening/OpeningCommands.h"
#include "state/opening/RevealCommands.h"
#include "state/opening/ViewHandlers.h"
#include "state/panes/PaneCommands.h"
#include "state/recording/RecordingSequence.h"
#include "state/rename/RenameCommands.h"
#include "state/selection/SelectionCommands.h"
#include "state/servers/Servers.h"
#include "state/settings/SettingsWindow.h"
#include "state/sharing/Sharing.h"
#include "state/shelf/PocketCommands.h"
#include "state/sidebar/SidebarLayout.h"
#include "state/tags/TagCommands.h"
#include "state/tools/ToolTabs.h"
#include "state/transfers/TransferCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <utility>

namespace tarnwick {

namespace {

QUrl homeFolder()
{
    return fileURL(QDir::homePath());
}

// The user's download folder; the home folder while it does not exist, so a
// fresh account does not start on a folder that at once reports itself gone.
QUrl downloadFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty() || !QFileInfo(downloads).isDir())
        return homeFolder();
    return fileURL(downloads);
}

// The root folder has no file name, so its path "/" is shown in its place.
QString displayName(const QUrl& folder)
{
    const QString name = folder.fileName();
    return name.isEmpty() ? folder.path() : name;
}

// The provider's test for files whose content is not here, for a walk's
// thread: it holds the provider it asks.
PlaceholderTest cloudPlaceholdersTest(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders)
{
    return [placeholders = std::move(placeholders)](const QUrl& file) { return placeholders->isDataless(file); };
}

} // namespace

// The helpers receive *this while it is still being built, and the panes are made only in the
// body: a helper's constructor may keep the reference but finds no panes behind it. Members are
// initialised in the order the class declares them, not in the order of this list, so recorder_
// must be declared before recording_, which dereferences it.
AppState::AppState(std::shared_ptr<Clock> clock, Defaults& defaults, AppearanceApplier applyAppearance,
                   QObject* parent)
    : QObject(parent), clock_(std::move(clock)), defaults_(defaults), applyAppearance_(std::move(applyAppearance)),
      progress_(new OperationProgress(std::chrono::milliseconds(700), this)),
      command_(new CommandSession(this)),
      shelf_(new ShelfStore(std::nullopt, OperationJournal::shared(), clock_, this)),
      workCopies_(new WorkCopyStore(WorkCopyStore::defaultFile(), this)),
      recorder_(new ScreenRecorder(this)),
      search_(new FileSearchRunner(this)),
      settingsWindow_(new SettingsWindow(*this, this)),
      sharing_(new Sharing(*this, this)),
      servers_(new Servers(*this, this)),
      disks_(new Disks(*this, this)),
      toolTabs_(new ToolTabs(*this, this)),
      selection_(new SelectionCommands(*this, this)),
      archives_(new ArchiveCommands(*this, this)),
      sidebar_(new SidebarLayout(*this, this)),
      opening_(new OpeningCommands(*this, this)),
      clipboard_(new ClipboardCommands(*this, this)),
      files_(new FileCommands(*this, this)),
      renaming_(new RenameCommands(*this, this)),
      transfers_(new TransferCommands(*this, this)),
      bars_(new WindowBars(*this, this)),
      tags_(new TagCommands(*this, this)),
      pockets_(new PocketCommands(*this, this)),
      revealing_(new RevealCommands(*this, this)),
      paneCommands_(new PaneCommands(*this, this)),
      syncUndo_(new SyncUndoRuns(*this, this)),
      handlers_(new ViewHandlers(this)),
      recording_(new RecordingSequence(*this, *recorder_, nullptr, this))
{
    search_->setDataless(cloudPlaceholdersTest(cloudPlaceholders_));
    // A search outlives the view that started it (it runs on while the sheet
    // is closed), so the application's end is what stops it: a walk must not
    // go on reading the disk while the program tears down.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, search_, &FileSearchRunner::stop);
    // Every folder the settings name is asked about at once, off the main
    // thread: a folder on a mount that stopped answering holds the start
    // for the deadline at most, and is not reachable now.
    SavedFolders saved(savedFolderPaths());
    // Folders that gave no answer are kept apart from missing ones, so that restoreSettings still
    // learns their paths.
    QList<std::pair<QString, QUrl>> silent; // the folders, and what shows instead
    for (const PaneSide side : PaneSide::allCases) {
        // The right side falls back to the downloads, the other sides to the home folder.
        const QUrl fallback = side == PaneSide::right ? downloadFolder() : homeFolder();
        QUrl start = fallback;
        if (const std::optional<QString> path = defaults_.text(side.pathKey())) {
            // There are three outcomes: a folder that is present is opened, a silent one is noted
            // while its fallback shows, and in any other case the fallback is simply used.
            const PaneModel::FolderReach reach = saved.look(*path);
            if (reach == PaneModel::FolderReach::present)
                start = fileURL(*path);
            else if (reach == PaneModel::FolderReach::silent)
                silent.append({*path, fallback});
        }
        panes_[side] = new PaneModel(start, this);
        // Connected before the settings are restored, so tabs that come in from here on are picked
        // up through tabsChanged.
        watch(panes_[side]);
    }
    left().focus().setIsOn(true);
    // This has to precede applyViewOptionsToTabs, which copies the options from the fields to the
    // tabs.
    restoreSettings(saved, std::move(silent));
    disks().refreshVolumes();
    disks().watchDisks();
    applyViewOptionsToTabs();
    // Cleared last: while it is set, setAppearanceMode leaves the shading strength as it was
    // restored.
    isRestoring_ = false;
}

// Lists the home folder, each side's stored path and the path of each tab in the side's snapshot,
// repeats included. The constructor gives this list to SavedFolders before it looks up a path, so
// a new setting that names a folder needed at start belongs here too.
QStringList AppState::savedFolderPaths() const
{
    QStringList paths{QDir::homePath()};
    for (const PaneSide side : PaneSide::allCases) {
        if (const std::optional<QString> path = defaults_.text(side.pathKey()))
            paths.append(*path);
        if (const std::optional<PaneSnapshot> snapshot = PaneSnapshot::load(defaults_, side))
            for (const TabSnapshot& tab : snapshot->tabs)
                paths.append(tab.path);
    }
    return paths;
}

// The helpers and panes have this object as their parent, so QObject's destructor deletes them,
// after the members of this class are already gone. Their destructors must not use the state.
AppState::~AppState() = default;

// tabsChanged reports later changes only, so the tabs already in the pane are connected by the
// direct call at the end.
void AppState::watch(PaneModel* pane)
{
    connect(pane, &PaneModel::tabLimitReached, this, &AppState::showTabLimitNotice);
    connect(pane, &PaneModel::tabsChanged, this, [this, pane] { watchTabs(pane); });
    watchTabs(pane);
}

// Runs again at each change of the tabs and meets tabs it has already connected; UniqueConnection
// keeps those from showing a notice twice. It works for pointers to member functions but not for
// lambdas, so these slots have to stay methods.
void AppState::watchTabs(PaneModel* pane)
{
    for (TabModel* tab : pane->tabs()) {
        connect(tab, &TabModel::folderGone, this, &AppState::showFolderGoneNotice, Qt::UniqueConnection);
        connect(tab, &TabModel::fieldWriteFailed, this, &AppState::showFieldWriteFailedNotice,
                Qt::UniqueConnection);
    }
}

void AppState::setActiveSide(PaneSide side)
{
    // storeObserved tells whether the value changed, and the focus moves only then.
    if (storeObserved(this, activeSide_, side, &AppState::activeSideChanged))
        updatePaneFocus();
}

void AppState::setPaneCount(int count)
{
    // The count is stored first because the test below compares with it. If it drops to 2 while
    // the side with value 2 is active, that side is no longer among the shown ones and the left
    // side takes over.
    storeObserved(this, paneCount_, count, &AppState::paneCountChanged);
    if (int(PaneSide::Value(activeSide_)) >= paneCount_)
        setActiveSide(PaneSide::left);
}

void AppState::setDualPane(bool on)
{
    storeObserved(this, dualPane_, on, &AppState::dualPaneChanged);
}

// Takes a yes or no and not a number: whether dual-pane mode was on when the preview began.
// setViewMode writes it on the way in and reads it on the way out.
void AppState::setPaneCountBeforePreview(bool dualPane)
{
    storeObserved(this, paneCountBeforePreview_, dualPane, &AppState::paneCountBeforePreviewChanged);
}

void AppState::setPaneSplits(const QHash<QString, QList<double>>& splits)
{
    storeObserved(this, paneSplits_, splits, &AppState::paneSplitsChanged);
}

void AppState::setPreviewPaneWidth(double width)
{
    storeObserved(this, previewPaneWidth_, width, &AppState::previewPaneWidthChanged);
}

// Without dual-pane mode this is the active side alone; with it, the first paneCount_ sides in the
// order of allCases, whichever is active.
QList<PaneSide> AppState::visibleSides() const
{
    if (!dualPane_)
        return {activeSide_};
    QList<PaneSide> sides;
    for (const PaneSide side : PaneSide::allCases) {
        if (sides.size() < paneCount_)
            sides.append(side);
    }
    return sides;
}

QList<PaneSide> AppState::sideCycle() const
{
    // With a single pane showing, left and right still take turns, so changing sides can bring up
    // the one that is not visible.
    if (!dualPane_)
        return {PaneSide::left, PaneSide::right};
    return visibleSides();
}

PaneSide AppState::otherSide() const
{
    const QList<PaneSide> cycle = sideCycle();
    const qsizetype at = cycle.indexOf(activeSide_);
    // The active side can be missing from the cycle, for instance a third side while dual-pane
    // mode is off. Any side but the left then has the left as its other.
    if (at < 0)
        return activeSide_ == PaneSide::left ? PaneSide::right : PaneSide::left;
    // The remainder leads from the last side back to the first: with three sides, position 2 gives
    // (2 + 1) % 3 = 0.
    return cycle[(at + 1) % cycle.size()];
}

void AppState::focusPreviousSide()
{
    const QList<PaneSide> cycle = sideCycle();
    const qsizetype at = cycle.indexOf(activeSide_);
    // The size is added before 1 is taken away, so the first position does not become -1: with
    // three sides, position 0 gives (0 + 3 - 1) % 3 = 2.
    setActiveSide(at < 0 ? PaneSide(PaneSide::left) : cycle[(at + cycle.size() - 1) % cycle.size()]);
}

QList<TabModel*> AppState::allTabs() const
{
    QList<TabModel*> tabs;
    for (const PaneModel* pane : panes_)
        tabs.append(pane->tabs());
    return tabs;
}

bool AppState::isPreviewing() const
{
    return left().viewMode() == ViewMode::preview || right().viewMode() == ViewMode::preview;
}

void AppState::updatePaneFocus()
{
    // The namespace is needed here: inside the class, the method's own name hides the free
    // function that does the work.
    tarnwick::updatePaneFocus(panes_, activeSide_);
}

// The tabs are not touched here; applyViewOptionsToTabs is what hands them the value. The same
// holds for collapseSequences and foldersFirst.
void AppState::setShowHidden(bool show)
{
    storeObserved(this, showHidden_, show, &AppState::showHiddenChanged);
}

void AppState::setCollapseSequences(bool collapse)
{
    storeObserved(this, collapseSequences_, collapse, &AppState::collapseSequencesChanged);
}

void AppState::setShowPackageContents(bool show)
{
    storeObserved(this, showPackageContents_, show, &AppState::showPackageContentsChanged);
}

void AppState::setTypingFilters(bool on)
{
    storeObserved(this, typingFilters_, on, &AppState::typingFiltersChanged);
}

void AppState::setFoldersFirst(bool first)
{
    storeObserved(this, foldersFirst_, first, &AppState::foldersFirstChanged);
}

void AppState::setBrowseArchives(bool browse)
{
    storeObserved(this, browseArchives_, browse, &AppState::browseArchivesChanged);
}

void AppState::setNameConflicts(NameConflicts conflicts)
{
    storeObserved(this, nameConflicts_, conflicts, &AppState::nameConflictsChanged);
}

void AppState::setShowInfoPanel(bool show)
{
    storeObserved(this, showInfoPanel_, show, &AppState::showInfoPanelChanged);
}

void AppState::setRowShading(RowShading shading)
{
    storeObserved(this, rowShading_, shading, &AppState::rowShadingChanged);
}

void AppState::setRowShadingStrength(double strength)
{
    storeObserved(this, rowShadingStrength_, strength, &AppState::rowShadingStrengthChanged);
}

void AppState::setListFontSize(double size)
{
    storeObserved(this, listFontSize_, size, &AppState::listFontSizeChanged);
}

void AppState::setListRowSpacing(double spacing)
{
    storeObserved(this, listRowSpacing_, spacing, &AppState::listRowSpacingChanged);
}

void AppState::setAppearanceMode(AppearanceMode mode)
{
    // Read before the new mode is applied, to be compared with the look afterwards. The strength
    // is mirrored only when light and dark really change places, so a switch between two modes
    // that look alike keeps it.
    const bool wasDark = Theme::isDark();
    storeObserved(this, appearanceMode_, mode, &AppState::appearanceModeChanged);
    if (applyAppearance_)
        applyAppearance_(mode);
    // The restored strength was chosen for the restored look already.
    if (!isRestoring_ && Theme::isDark() != wasDark)
        setRowShadingStrength(mirroredShadingStrength(rowShadingStrength_));
    save();
}

void AppState::setLidBlur(bool on)
{
    storeObserved(this, lidBlur_, on, &AppState::lidBlurChanged);
}

// Applies the mode already stored: no signal, no change of the shading strength and no save,
// unlike setAppearanceMode.
void AppState::reapplyAppearance()
{
    if (applyAppearance_)
        applyAppearance_(appearanceMode_);
}

void AppState::setHoveredPocket(const std::optional<int>& value)
{
    storeObserved(this, hoveredPocket_, value, &AppState::hoveredPocketChanged);
}

void AppState::setSheet(const std::optional<SheetKind>& value)
{
    // Stored before the decision below, which reads sheet_. When the sheet turns into a tool tab,
    // observers hear of the sheet first and then of its removal.
    storeObserved(this, sheet_, value, &AppState::sheetChanged);
    // Decided on every write, also of the kind already shown, so no command
    // has to know whether tools open as tabs.
    if (!sheet_ || !ToolTab::toolsAsTabs(defaults_))
        return;
    if (const std::optional<ToolTab::Kind> tool = ToolTab::Kind::fromSheet(*sheet_)) {
        // The nested call returns at the test for an empty sheet, so this goes one level deep. The
        // kind was copied into tool beforehand, because sheet_ is empty from here on.
        setSheet(std::nullopt);
        toolTabs().openToolTab(*tool);
    }
}

void AppState::setEditorTarget(const std::optional<QUrl>& value)
{
    storeObserved(this, editorTarget_, value, &AppState::editorTargetChanged);
}

void AppState::setAlertText(const std::optional<QString>& value)
{
    storeObserved(this, alertText_, value, &AppState::alertTextChanged);
}

void AppState::setSettingsSection(const std::optional<QString>& value)
{
    storeObserved(this, settingsSection_, value, &AppState::settingsSectionChanged);
}

void AppState::setPendingSelectRule(const std::optional<SelectRule>& value)
{
    storeObserved(this, pendingSelectRule_, value, &AppState::pendingSelectRuleChanged);
}

void AppState::setComparePair(const std::optional<std::pair<QUrl, QUrl>>& value)
{
    storeObserved(this, comparePair_, value, &AppState::comparePairChanged);
}

void AppState::setChecksumAlgorithm(Checksum::Algorithm value)
{
    storeObserved(this, checksumAlgorithm_, value, &AppState::checksumAlgorithmChanged);
}

void AppState::setLastRename(const QList<RenameRecord>& value)
{
    storeObserved(this, lastRename_, value, &AppState::lastRenameChanged);
}

void AppState::setCloudPlaceholders(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders)
{
    cloudPlaceholders_ = std::move(placeholders);
    // The test given to the search holds the provider it was built with, so a new provider needs a
    // new test; otherwise the search would go on asking the old one.
    search_->setDataless(cloudPlaceholdersTest(cloudPlaceholders_));
}

void AppState::applyViewOptionsToTabs()
{
    const QList<TabModel*> tabs = allTabs();
    for (TabModel* tab : tabs) {
        tab->setShowHidden(showHidden_);
        tab->setCollapseSequences(collapseSequences_);
        tab->setFoldersFirst(foldersFirst_);
    }
    // The media filter follows from the pane's view mode, so it is set pane by pane, whereas the
    // options above are the same for all tabs.
    for (const PaneModel* pane : panes_) {
        const MediaFilter filter = pane->viewMode().mediaFilter();
        for (TabModel* tab : pane->tabs())
            tab->setMediaFilter(filter);
    }
}

// The keys come from the side, so each side keeps its own view mode and icon sizes.
void AppState::savePaneView(const PaneModel& pane, PaneSide side)
{
    defaults_.set(side.viewModeKey(), pane.viewMode().rawValue());
    defaults_.set(side.gridIconSizeKey(), pane.gridIconSize());
    defaults_.set(side.rowIconSizeKey(), pane.rowIconSize());
}

void AppState::refreshAll()
{
    // Emptied before the tabs refresh, so that rows read anew do not pick up old kind texts.
    FileItem::clearKindTextCache();
    const QList<TabModel*> tabs = allTabs();
    for (TabModel* tab : tabs)
        tab->refresh();
    shelf_->reload();
}

// Notices compare by id, and two empty values are equal as well, so clearing when nothing shows
// emits nothing. The comparison has to come before the move, which replaces the value it looks at.
void AppState::setNotice(std::optional<AppNotice> notice)
{
    // The same notice again is stored (its texts may differ) but not told.
    const bool same = notice_ == notice;
    notice_ = std::move(notice);
    if (!same)
        Q_EMIT noticeChanged();
}

void AppState::showNotice(const AppNotice& notice, double seconds)
{
    setNotice(notice);
    // duration_cast drops whatever is finer than the clock's own unit.
    const auto after = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
    // Runs by itself; the pointer is how it learns the state is gone.
    expireNotice(QPointer<AppState>(this), notice.id, clock_, after);
}

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the sleep. The shared pointer keeps the clock alive while it
// sleeps, even if the state goes first.
QCoro::Task<> AppState::expireNotice(QPointer<AppState> state, QUuid id, std::shared_ptr<Clock> clock,
                                     Clock::Duration after)
{
    QCoro::Task<> sleeping = clock->sleep(after);
    co_await sleeping;
    // The id keeps an old timer from removing a newer notice. If A is shown for 4 s and B replaces
    // it after 3 s, A's timer ends at 4 s, finds B's id and leaves it alone.
    if (state && state->notice() && state->notice()->id == id)
        state->setNotice(std::nullopt);
}

void AppState::showTabLimitNotice()
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Tabs"));
    // The number goes in after the translation, so a translated text must keep its %1.
    notice.text = localized(QStringLiteral("Up to %1 tabs in a pane — close one to open another."))
                      .arg(PaneModel::kMostTabs);
    notice.failed = true;
    showNotice(notice, kTabLimitSeconds);
}

void AppState::showFolderGoneNotice(const QString& name, const QUrl& fallback)
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Folder"));
    // Both names go in with one call. With two chained calls, a folder whose name contains "%2"
    // would have that part replaced by the second.
    notice.text = localized(QStringLiteral("%1 was moved or deleted — showing %2."))
                      .arg(name, displayName(fallback));
    notice.failed = true;
    showNotice(notice, kFolderGoneSeconds);
}

void AppState::showFieldWriteFailedNotice(const QUrl& url)
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Fields"));
    notice.text = localized(QStringLiteral("The field value or comment of “%1” could not be saved."))
                      .arg(displayName(url));
    notice.failed = true;
    showNotice(notice, kProblemSeconds);
}

void AppState::watchJournal(OperationJournal& journal)
{
    // The signal also comes when a problem is cleared, and then there is nothing to show. The
    // journal is held by reference; its connection ends when the journal is destroyed, so the
    // lambda is not run after that.
    const auto tell = [this, &journal] {
        if (!journal.loadProblem())
            return;
        AppNotice notice;
        notice.title = localized(QStringLiteral("History"));
        notice.text = *journal.loadProblem();
        notice.failed = true;
        showNotice(notice, kProblemSeconds);
    };
    connect(&journal, &OperationJournal::loadProblemChanged, this, tell);
    // The journal may have failed to load before this connection was made, and no signal would
    // come for that.
    tell();
}

// The pointer is only compared with those in the panes and not followed, so a tab that no pane
// holds gives none.
std::optional<PaneSide> AppState::sideHolding(const TabModel* tab) const
{
    for (const PaneSide side : PaneSide::allCases) {
        if (pane(side).tabs().contains(tab))
            return side;
    }
    return std::nullopt;
}

void AppState::showKeptBoth(const FileOps::Renames& renames)
{
    // No text means there is nothing to report, and the notice already on show stays.
    if (const std::optional<QString> text = FileOps::keptBothSummary(renames)) {
        AppNotice notice;
        notice.title = localized(QStringLiteral("Kept both"));
        notice.text = *text;
        showNotice(notice, kTransferSeconds);
    }
}

void AppState::playSequence(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    // The player is given local files, so entries of archives are extracted first. The handler is
    // looked up when the files are ready, not now, and receives only the first of them.
    opening().extractingEntries(urls, [this](const QList<QUrl>& local) {
        if (handlers().sequencePlayerHandler())
            handlers().sequencePlayerHandler()(local.first(), *this);
    });
}

void AppState::quickLook(const QList<QUrl>& urls)
{
    // Unlike playSequence, this hands over the whole list.
    opening().extractingEntries(urls, [this](const QList<QUrl>& local) {
        if (handlers().quickLookHandler())
            handlers().quickLookHandler()(local);
    });
}

void AppState::setViewMode(ViewMode mode, PaneModel& pane, PaneSide side)
{
    // The old mode is read before the pane takes the new one, as both branches depend on it.
    // Entering preview from dual-pane mode stores true and turns the mode off; leaving turns it on
    // again. A change from preview to preview takes neither branch, otherwise the stored true
    // would be overwritten with false.
    const bool wasPreview = pane.viewMode() == ViewMode::preview;
    const bool isPreview = mode == ViewMode::preview;
    if (isPreview && !wasPreview) {
        setPaneCountBeforePreview(dualPane_);
        setDualPane(false);
    } else if (wasPreview && !isPreview) {
        setDualPane(paneCountBeforePreview_);
    }
    pane.setViewMode(mode);
    setActiveSide(side);
    save();
}

} // namespace tarnwick
