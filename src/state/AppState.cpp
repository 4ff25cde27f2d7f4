#include "state/AppState.h"

#include "actions/shell/CommandSession.h"
#include "capture/recorder/ScreenRecorder.h"
#include "core/files/FileItem.h"
#include "core/jobs/OperationProgress.h"
#include "core/listing/ListingJob.h"
#include "core/panes/ObservedField.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "search/files/FileSearchRunner.h"
#include "state/InsertingURLs.h"
#include "state/SavedFolders.h"
#include "state/settings/SettingsWindow.h"
#include "state/sharing/Sharing.h"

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
      sharing_(new Sharing(*this, this))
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
    QList<std::pair<QString, QUrl>> silent; // the folders, and what shows instead
    for (const PaneSide side : PaneSide::allCases) {
        const QUrl fallback = side == PaneSide::right ? downloadFolder() : homeFolder();
        QUrl start = fallback;
        if (const std::optional<QString> path = defaults_.text(side.pathKey())) {
            const PaneModel::FolderReach reach = saved.look(*path);
            if (reach == PaneModel::FolderReach::present)
                start = fileURL(*path);
            else if (reach == PaneModel::FolderReach::silent)
                silent.append({*path, fallback});
        }
        panes_[side] = new PaneModel(start, this);
        watch(panes_[side]);
    }
    left().focus().setIsOn(true);
    restoreSettings(saved, std::move(silent));
    refreshVolumes();
    watchDisks();
    applyViewOptionsToTabs();
    isRestoring_ = false;
}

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

AppState::~AppState() = default;

void AppState::watch(PaneModel* pane)
{
    connect(pane, &PaneModel::tabLimitReached, this, &AppState::showTabLimitNotice);
    connect(pane, &PaneModel::tabsChanged, this, [this, pane] { watchTabs(pane); });
    watchTabs(pane);
}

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
    if (storeObserved(this, activeSide_, side, &AppState::activeSideChanged))
        updatePaneFocus();
}

void AppState::setPaneCount(int count)
{
    storeObserved(this, paneCount_, count, &AppState::paneCountChanged);
    if (int(PaneSide::Value(activeSide_)) >= paneCount_)
        setActiveSide(PaneSide::left);
}

void AppState::setDualPane(bool on)
{
    storeObserved(this, dualPane_, on, &AppState::dualPaneChanged);
}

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
    if (!dualPane_)
        return {PaneSide::left, PaneSide::right};
    return visibleSides();
}

PaneSide AppState::otherSide() const
{
    const QList<PaneSide> cycle = sideCycle();
    const qsizetype at = cycle.indexOf(activeSide_);
    if (at < 0)
        return activeSide_ == PaneSide::left ? PaneSide::right : PaneSide::left;
    return cycle[(at + 1) % cycle.size()];
}

void AppState::focusPreviousSide()
{
    const QList<PaneSide> cycle = sideCycle();
    const qsizetype at = cycle.indexOf(activeSide_);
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
    tarnwick::updatePaneFocus(panes_, activeSide_);
}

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

void AppState::setShowSidebar(bool show)
{
    if (storeObserved(this, showSidebar_, show, &AppState::showSidebarChanged))
        save();
}

void AppState::reapplyAppearance()
{
    if (applyAppearance_)
        applyAppearance_(appearanceMode_);
}

void AppState::setSidebarWidth(double width)
{
    storeObserved(this, sidebarWidth_, width, &AppState::sidebarWidthChanged);
}

void AppState::setSidebarOrder(const QList<SidebarSection>& order)
{
    storeObserved(this, sidebarOrder_, order, &AppState::sidebarOrderChanged);
}

void AppState::setSidebarHidden(const QSet<SidebarSection>& hidden)
{
    storeObserved(this, sidebarHidden_, hidden, &AppState::sidebarHiddenChanged);
}

void AppState::setSidebarSub(const QSet<SidebarSection>& sub)
{
    storeObserved(this, sidebarSub_, sub, &AppState::sidebarSubChanged);
}

void AppState::setSidebarCollapsed(const QSet<SidebarSection>& collapsed)
{
    storeObserved(this, sidebarCollapsed_, collapsed, &AppState::sidebarCollapsedChanged);
}

void AppState::setSystemHidden(const QSet<SystemPlace>& hidden)
{
    storeObserved(this, systemHidden_, hidden, &AppState::systemHiddenChanged);
}

void AppState::setFavorites(const QList<QUrl>& value)
{
    storeObserved(this, favorites_, value, &AppState::favoritesChanged);
}

void AppState::setSidebarPins(const QHash<QString, SidebarPin>& value)
{
    storeObserved(this, sidebarPins_, value, &AppState::sidebarPinsChanged);
}

void AppState::setHeaderHidden(const QSet<HeaderElement>& value)
{
    storeObserved(this, headerHidden_, value, &AppState::headerHiddenChanged);
}

void AppState::setHeaderFieldMode(HeaderFieldMode value)
{
    storeObserved(this, headerFieldMode_, value, &AppState::headerFieldModeChanged);
}

void AppState::setHeaderQuery(const QString& value)
{
    storeObserved(this, headerQuery_, value, &AppState::headerQueryChanged);
}

void AppState::setHeaderFitsControls(bool value)
{
    storeObserved(this, headerFitsControls_, value, &AppState::headerFitsControlsChanged);
}

void AppState::setShowFunctionBar(bool value)
{
    storeObserved(this, showFunctionBar_, value, &AppState::showFunctionBarChanged);
}

void AppState::setShowPaneFilter(bool value)
{
    storeObserved(this, showPaneFilter_, value, &AppState::showPaneFilterChanged);
}

void AppState::setShowLauncher(bool value)
{
    storeObserved(this, showLauncher_, value, &AppState::showLauncherChanged);
}

void AppState::setLauncherItems(const QList<QUrl>& value)
{
    storeObserved(this, launcherItems_, value, &AppState::launcherItemsChanged);
}

void AppState::setQuickButtons(const QStringList& value)
{
    storeObserved(this, quickButtons_, value, &AppState::quickButtonsChanged);
}

void AppState::setShowSystemMonitor(bool value)
{
    storeObserved(this, showSystemMonitor_, value, &AppState::showSystemMonitorChanged);
}

void AppState::setMonitorStripItems(const QSet<MonitorStripItem>& value)
{
    storeObserved(this, monitorStripItems_, value, &AppState::monitorStripItemsChanged);
}

void AppState::setMonitorCards(const QSet<MonitorCard>& value)
{
    storeObserved(this, monitorCards_, value, &AppState::monitorCardsChanged);
}

void AppState::setShowFontManager(bool value)
{
    storeObserved(this, showFontManager_, value, &AppState::showFontManagerChanged);
}

void AppState::setSearchFocusRequest(int value)
{
    storeObserved(this, searchFocusRequest_, value, &AppState::searchFocusRequestChanged);
}

void AppState::setPendingToolSeed(const std::optional<ToolTab::Seed>& value)
{
    storeObserved(this, pendingToolSeed_, value, &AppState::pendingToolSeedChanged);
}

void AppState::setShowCommandLine(bool value)
{
    storeObserved(this, showCommandLine_, value, &AppState::showCommandLineChanged);
}

void AppState::setCommandPanelHeight(double value)
{
    storeObserved(this, commandPanelHeight_, value, &AppState::commandPanelHeightChanged);
}

void AppState::setCommandHistory(const QStringList& value)
{
    storeObserved(this, commandHistory_, value, &AppState::commandHistoryChanged);
}

void AppState::setHoveredPocket(const std::optional<int>& value)
{
    storeObserved(this, hoveredPocket_, value, &AppState::hoveredPocketChanged);
}

void AppState::setSheet(const std::optional<SheetKind>& value)
{
    storeObserved(this, sheet_, value, &AppState::sheetChanged);
    // Decided on every write, also of the kind already shown, so no command
    // has to know whether tools open as tabs.
    if (!sheet_ || !ToolTab::toolsAsTabs(defaults_))
        return;
    if (const std::optional<ToolTab::Kind> tool = ToolTab::Kind::fromSheet(*sheet_)) {
        setSheet(std::nullopt);
        openToolTab(*tool);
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

void AppState::setMenuSelection(const MenuSelection& value)
{
    // An equal reading of other rows is stored too, without a word to the
    // readers: the next reading then finds the rows it was made from, and
    // the old rows are not held on to.
    const bool changed = !(menuSelection_ == value);
    MenuSelection previous = std::exchange(menuSelection_, value);
    // The last holder of a big folder's items frees them off this thread.
    ListingJob::release(previous.items.takeItems());
    ListingJob::release(previous.rows.takeItems());
    const qsizetype urls = previous.urls.size();
    ListingJob::release(std::make_shared<const QList<QUrl>>(std::move(previous.urls)), urls);
    if (changed)
        Q_EMIT menuSelectionChanged();
}

void AppState::addLauncherItems(const QList<QUrl>& urls, qsizetype index)
{
    const QList<QUrl> items = insertingURLs(urls, launcherItems_, index);
    if (items == launcherItems_)
        return;
    setLauncherItems(items);
    setShowLauncher(true);
    save();
}

namespace {

QList<QUrl> withoutPath(QList<QUrl> urls, const QUrl& url)
{
    const QString path = localPath(url);
    urls.removeIf([&](const QUrl& entry) { return localPath(entry) == path; });
    return urls;
}

} // namespace

void AppState::setCloudPlaceholders(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders)
{
    cloudPlaceholders_ = std::move(placeholders);
    search_->setDataless(cloudPlaceholdersTest(cloudPlaceholders_));
}

void AppState::removeLauncherItem(const QUrl& url)
{
    setLauncherItems(withoutPath(launcherItems_, url));
    save();
}

void AppState::removeFavorite(const QUrl& url)
{
    setFavorites(withoutPath(favorites_, url));
    save();
}

void AppState::showTag(const QString& tag, std::chrono::milliseconds deadline)
{
    TabModel* tab = pane(activeSide_).activeTab();
    tab->setIsLoading(true);
    // Runs by itself; the pointers are how it learns the tab or the state
    // is gone.
    listTag(QPointer<AppState>(this), QPointer<TabModel>(tab), tag, deadline);
}

QCoro::Task<> AppState::listTag(QPointer<AppState> state, QPointer<TabModel> tab, QString tag,
                                std::chrono::milliseconds deadline)
{
    QCoro::Task<TagSearchResult> searching = searchTag(tag, {homeFolder()}, deadline);
    const TagSearchResult found = co_await searching;
    if (!tab)
        co_return;
    const QString title = localized(QStringLiteral("Tag: %1")).arg(tag);
    tab->showList(title, found.urls);
    // A list cut short at the deadline must not pass for all there is.
    if (state && !found.complete) {
        AppNotice notice;
        notice.title = title;
        notice.text = localized(QStringLiteral("The search took too long and was stopped, so this list may be "
                                               "incomplete."));
        notice.failed = true;
        state->showNotice(notice, kProblemSeconds);
    }
}

void AppState::applyViewOptionsToTabs()
{
    const QList<TabModel*> tabs = allTabs();
    for (TabModel* tab : tabs) {
        tab->setShowHidden(showHidden_);
        tab->setCollapseSequences(collapseSequences_);
        tab->setFoldersFirst(foldersFirst_);
    }
    for (const PaneModel* pane : panes_) {
        const MediaFilter filter = pane->viewMode().mediaFilter();
        for (TabModel* tab : pane->tabs())
            tab->setMediaFilter(filter);
    }
}

void AppState::savePaneView(const PaneModel& pane, PaneSide side)
{
    defaults_.set(side.viewModeKey(), pane.viewMode().rawValue());
    defaults_.set(side.gridIconSizeKey(), pane.gridIconSize());
    defaults_.set(side.rowIconSizeKey(), pane.rowIconSize());
}

void AppState::refreshAll()
{
    FileItem::clearKindTextCache();
    const QList<TabModel*> tabs = allTabs();
    for (TabModel* tab : tabs)
        tab->refresh();
    shelf_->reload();
}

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
    const auto after = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
    // Runs by itself; the pointer is how it learns the state is gone.
    expireNotice(QPointer<AppState>(this), notice.id, clock_, after);
}

QCoro::Task<> AppState::expireNotice(QPointer<AppState> state, QUuid id, std::shared_ptr<Clock> clock,
                                     Clock::Duration after)
{
    QCoro::Task<> sleeping = clock->sleep(after);
    co_await sleeping;
    if (state && state->notice_ && state->notice_->id == id)
        state->setNotice(std::nullopt);
}

void AppState::showTabLimitNotice()
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Tabs"));
    notice.text = localized(QStringLiteral("Up to %1 tabs in a pane — close one to open another."))
                      .arg(PaneModel::kMostTabs);
    notice.failed = true;
    showNotice(notice, kTabLimitSeconds);
}

void AppState::showFolderGoneNotice(const QString& name, const QUrl& fallback)
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Folder"));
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
    tell();
}

} // namespace tarnwick
