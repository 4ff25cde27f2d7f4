#pragma once

#include "actions/archives/ArchiveFormat.h"
#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/fileops/FileOpsCopyMove.h"
#include "core/fileops/NameConflicts.h"
#include "core/fileops/Prompter.h"
#include "core/files/ServerDisk.h"
#include "core/journal/OperationJournal.h"
#include "core/layout/HeaderElement.h"
#include "core/layout/HeaderFieldMode.h"
#include "core/layout/SidebarPin.h"
#include "core/layout/SidebarSection.h"
#include "core/layout/SystemPlace.h"
#include "core/listing/CloudDisks.h"
#include "core/listing/NetworkShares.h"
#include "core/listing/TagSearch.h"
#include "core/panes/MenuSelection.h"
#include "core/panes/PaneSide.h"
#include "core/panes/RowShading.h"
#include "core/panes/SheetKind.h"
#include "core/panes/ToolTab.h"
#include "core/panes/ViewMode.h"
#include "core/theme/AppearanceMode.h"
#include "files/checksum/Checksum.h"
#include "files/rename/RenameRecord.h"
#include "files/selection/SelectRule.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/sharing/ShareDestination.h"
#include "remote/sharing/ShareQueue.h"
#include "remote/sharing/ShareStep.h"
#include "remote/sharing/SharedItem.h"
#include "state/AppNotice.h"
#include "state/ServerActions.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

// Held by pointer or reference only, so a view that includes the state does
// not compile the whole engine.
class CancelFlag;
class MenuModel;
class MountWatcher;
class OperationProgress;
class CommandSession;
class PaneModel;
class SavedFolders;
class ScreenRecorder;
class SettingsWindow;
class Sharing;
class FileSearchRunner;
class WorkCopyStore;
struct AppliedRenames;
struct DropKeys;
namespace AllTools {
struct Item;
}
struct RenameRule;

// The one application state: the four panes and the active side, the
// app-wide listing options and list look, the sidebar, header, launcher and
// command-line layout, the share run and shelf, the sheet shown with what it
// reads, the shared progress object and the current notice. Every view and
// command reaches the panes through it.
//
// Contract:
// - Main thread only; src/app creates exactly one and hands it to the main
//   window. It owns its panes and progress object for its whole life.
// - Every observed field has its own change signal, emitted only when a
//   write changes the value (a notice by its id, panes by identity).
// - It answers the panes' refused tabs, the tabs' vanished folders and their
//   failed field writes with timed notices; these connections end with it.
// - Notices time out on the clock given at creation; a timer that wakes
//   after the state is gone, or finds another notice shown, does nothing.
class AppState : public QObject {
    Q_OBJECT
public:
    static constexpr double kTabLimitSeconds = 3;
    static constexpr double kFolderGoneSeconds = 6;
    static constexpr double kProblemSeconds = 8;
    // How long the transfers' notices ("Kept both", a failed removal) stay.
    static constexpr double kTransferSeconds = 6;

    // The sheet kinds are the panes' (their tools name them); the state
    // holds the one shown.
    using SheetKind = tarnwick::SheetKind;

    // Pushes an appearance mode onto the program's windows. The widget
    // library has the real one; the engine must not draw, so it is given.
    using AppearanceApplier = std::function<void(AppearanceMode)>;

    // Four panes, each with one tab: the home folder, and the download
    // folder for the right pane; the left pane active with its focus on.
    // The settings of `defaults` are then restored; the restored appearance
    // goes through `applyAppearance` (none: nothing is applied). The saved
    // folders of panes and tabs are looked at on the disk pool, all at
    // once; one that does not answer within DiskQuestions::kDeadline is not
    // reachable now: its pane or tab shows its fallback, and the folder-gone
    // notice says so.
    explicit AppState(std::shared_ptr<Clock> clock = Clock::system(),
                      Defaults& defaults = Defaults::standard(), AppearanceApplier applyAppearance = {},
                      QObject* parent = nullptr);

    // The settings store the state reads and writes.
    Defaults& d() const { return defaults_; }
    // The appearance mode again through the applier, as a new current theme
    // needs it.
    void reapplyAppearance();
    ~AppState() override;

    PaneModel& left() const { return *panes_[PaneSide::left]; }
    PaneModel& right() const { return *panes_[PaneSide::right]; }
    PaneModel& third() const { return *panes_[PaneSide::third]; }
    PaneModel& fourth() const { return *panes_[PaneSide::fourth]; }
    PaneModel& pane(PaneSide side) const { return *panes_[side]; }

    // The clock the state's timers and dates go by.
    const Clock& clock() const { return *clock_; }
    // The same clock, for waits that may outlive the caller's frame.
    std::shared_ptr<Clock> sharedClock() const { return clock_; }

    // Writing another side moves the focus flags with it; writing the side
    // already active touches nothing, not even wrong flags.
    PaneSide activeSide() const { return activeSide_; }
    void setActiveSide(PaneSide side);
    // Every write, also of the count already set, sends an active side at or
    // beyond the count back to left.
    int paneCount() const { return paneCount_; }
    void setPaneCount(int count);
    bool dualPane() const { return dualPane_; }
    void setDualPane(bool on);
    // The dual-pane flag from before a pane entered the preview view mode.
    bool paneCountBeforePreview() const { return paneCountBeforePreview_; }
    void setPaneCountBeforePreview(bool dualPane);
    const QHash<QString, QList<double>>& paneSplits() const { return paneSplits_; }
    void setPaneSplits(const QHash<QString, QList<double>>& splits);
    double previewPaneWidth() const { return previewPaneWidth_; }
    void setPreviewPaneWidth(double width);

    // The sides on screen, in side order: the first paneCount sides in
    // dual-pane mode, else only the active one.
    QList<PaneSide> visibleSides() const;
    // The side after the active one in the side cycle: the visible sides in
    // dual-pane mode, left and right otherwise.
    PaneSide otherSide() const;
    // Makes the side before the active one in the side cycle active.
    void focusPreviousSide();
    // Every tab of the four panes, hidden ones included: left's first, each
    // pane's in strip order.
    QList<TabModel*> allTabs() const;
    // Whether the left or the right pane is in the preview view mode.
    bool isPreviewing() const;
    // Makes the panes' focus flags agree with the active side, writing only
    // those that differ.
    void updatePaneFocus();

    // App-wide listing options. Whoever changes showHidden,
    // collapseSequences or foldersFirst then calls applyViewOptionsToTabs().
    bool showHidden() const { return showHidden_; }
    void setShowHidden(bool show);
    bool collapseSequences() const { return collapseSequences_; }
    void setCollapseSequences(bool collapse);
    bool showPackageContents() const { return showPackageContents_; }
    void setShowPackageContents(bool show);
    bool typingFilters() const { return typingFilters_; }
    void setTypingFilters(bool on);
    bool foldersFirst() const { return foldersFirst_; }
    void setFoldersFirst(bool first);
    bool browseArchives() const { return browseArchives_; }
    void setBrowseArchives(bool browse);
    NameConflicts nameConflicts() const { return nameConflicts_; }
    void setNameConflicts(NameConflicts conflicts);
    bool showInfoPanel() const { return showInfoPanel_; }
    void setShowInfoPanel(bool show);

    // List look and appearance; list views read these here, tabs never copy them.
    RowShading rowShading() const { return rowShading_; }
    void setRowShading(RowShading shading);
    double rowShadingStrength() const { return rowShadingStrength_; }
    void setRowShadingStrength(double strength);
    double listFontSize() const { return listFontSize_; }
    void setListFontSize(double size);
    double listRowSpacing() const { return listRowSpacing_; }
    void setListRowSpacing(double spacing);
    // Every write, also of the mode already set, applies the mode and saves.
    // When that turns the program from light to dark or back, the shading
    // strength becomes its mirror, except while restoring.
    AppearanceMode appearanceMode() const { return appearanceMode_; }
    void setAppearanceMode(AppearanceMode mode);
    bool lidBlur() const { return lidBlur_; }
    void setLidBlur(bool on);
    // A change saves the settings; an equal write does not.
    bool showSidebar() const { return showSidebar_; }
    void setShowSidebar(bool show);
    double sidebarWidth() const { return sidebarWidth_; }
    void setSidebarWidth(double width);
    // The sidebar's sections from top to bottom, those on neither page, those
    // on the sub page and those showing only their header; sidebarPins holds
    // the zones of the sections kept elsewhere than their default zone.
    const QList<SidebarSection>& sidebarOrder() const { return sidebarOrder_; }
    void setSidebarOrder(const QList<SidebarSection>& order);
    const QSet<SidebarSection>& sidebarHidden() const { return sidebarHidden_; }
    void setSidebarHidden(const QSet<SidebarSection>& hidden);
    const QSet<SidebarSection>& sidebarSub() const { return sidebarSub_; }
    void setSidebarSub(const QSet<SidebarSection>& sub);
    const QSet<SidebarSection>& sidebarCollapsed() const { return sidebarCollapsed_; }
    void setSidebarCollapsed(const QSet<SidebarSection>& collapsed);
    // The system places the sidebar's system section leaves out.
    const QSet<SystemPlace>& systemHidden() const { return systemHidden_; }
    void setSystemHidden(const QSet<SystemPlace>& hidden);

    // The favourite folders of the sidebar, in the user's order, and the
    // sections pinned elsewhere than their default (by stored section name).
    const QList<QUrl>& favorites() const { return favorites_; }
    void setFavorites(const QList<QUrl>& value);
    const QHash<QString, SidebarPin>& sidebarPins() const { return sidebarPins_; }
    void setSidebarPins(const QHash<QString, SidebarPin>& value);

    // Header, bars and launcher. The quick buttons and launcher items are in
    // the user's order; searchFocusRequest counts requests to focus the
    // header's field, so every request is a change.
    const QSet<HeaderElement>& headerHidden() const { return headerHidden_; }
    void setHeaderHidden(const QSet<HeaderElement>& value);
    HeaderFieldMode headerFieldMode() const { return headerFieldMode_; }
    void setHeaderFieldMode(HeaderFieldMode value);
    const QString& headerQuery() const { return headerQuery_; }
    void setHeaderQuery(const QString& value);
    bool headerFitsControls() const { return headerFitsControls_; }
    void setHeaderFitsControls(bool value);
    bool showFunctionBar() const { return showFunctionBar_; }
    void setShowFunctionBar(bool value);
    bool showPaneFilter() const { return showPaneFilter_; }
    void setShowPaneFilter(bool value);
    bool showLauncher() const { return showLauncher_; }
    void setShowLauncher(bool value);
    const QList<QUrl>& launcherItems() const { return launcherItems_; }
    void setLauncherItems(const QList<QUrl>& value);
    const QStringList& quickButtons() const { return quickButtons_; }
    void setQuickButtons(const QStringList& value);
    bool showSystemMonitor() const { return showSystemMonitor_; }
    void setShowSystemMonitor(bool value);
    const QSet<MonitorStripItem>& monitorStripItems() const { return monitorStripItems_; }
    void setMonitorStripItems(const QSet<MonitorStripItem>& value);
    const QSet<MonitorCard>& monitorCards() const { return monitorCards_; }
    void setMonitorCards(const QSet<MonitorCard>& value);
    bool showFontManager() const { return showFontManager_; }
    void setShowFontManager(bool value);
    int searchFocusRequest() const { return searchFocusRequest_; }
    void setSearchFocusRequest(int value);
    const std::optional<ToolTab::Seed>& pendingToolSeed() const { return pendingToolSeed_; }
    void setPendingToolSeed(const std::optional<ToolTab::Seed>& value);

    // The command-line panel. Its history is the panel's own; the panel caps it.
    bool showCommandLine() const { return showCommandLine_; }
    void setShowCommandLine(bool value);
    double commandPanelHeight() const { return commandPanelHeight_; }
    void setCommandPanelHeight(double value);
    const QStringList& commandHistory() const { return commandHistory_; }
    void setCommandHistory(const QStringList& value);

    // The shelf's pockets, made at start on the default shelf folder and
    // reloaded by refreshAll.
    ShelfStore& shelf() const { return *shelf_; }
    // The work copies of slow or cloud folders (workcopies.json in the
    // application-data folder), loaded at start.
    WorkCopyStore& workCopies() const { return *workCopies_; }
    // The one screen recorder, made at start and kept for the state's life.
    ScreenRecorder& recorder() const { return *recorder_; }
    // The one file search runner, made at start and kept for the state's
    // life; it tells cloud-only files by cloudPlaceholders().
    FileSearchRunner& search() const { return *search_; }
    // The settings window's model, made with the state and kept for its life.
    SettingsWindow& settingsWindow() const { return *settingsWindow_; }
    // The share run, the share shelf's settings and its history.
    Sharing& sharing() const { return *sharing_; }

    const std::optional<int>& hoveredPocket() const { return hoveredPocket_; }
    void setHoveredPocket(const std::optional<int>& value);

    // The sheet shown and what sheets and tools read when they open: the
    // picture for the image editor, the alert's message, the settings page,
    // a selection rule, the two files to compare, the checksum kind, the
    // last rename for its undo and what the selection allows.
    // A tool's sheet opens as a tool tab instead while tools open as tabs
    // (ToolTab::toolsAsTabs): the sheet is then none again.
    const std::optional<SheetKind>& sheet() const { return sheet_; }
    void setSheet(const std::optional<SheetKind>& value);
    const std::optional<QUrl>& editorTarget() const { return editorTarget_; }
    void setEditorTarget(const std::optional<QUrl>& value);
    const std::optional<QString>& alertText() const { return alertText_; }
    void setAlertText(const std::optional<QString>& value);
    const std::optional<QString>& settingsSection() const { return settingsSection_; }
    void setSettingsSection(const std::optional<QString>& value);
    const std::optional<SelectRule>& pendingSelectRule() const { return pendingSelectRule_; }
    void setPendingSelectRule(const std::optional<SelectRule>& value);
    const std::optional<std::pair<QUrl, QUrl>>& comparePair() const { return comparePair_; }
    void setComparePair(const std::optional<std::pair<QUrl, QUrl>>& value);
    Checksum::Algorithm checksumAlgorithm() const { return checksumAlgorithm_; }
    void setChecksumAlgorithm(Checksum::Algorithm value);
    const QList<RenameRecord>& lastRename() const { return lastRename_; }
    void setLastRename(const QList<RenameRecord>& value);
    const MenuSelection& menuSelection() const { return menuSelection_; }
    void setMenuSelection(const MenuSelection& value);
    // What the selection allows now, read from the active tab and what
    // filesToCompare reads.
    MenuSelection currentMenuSelection() const;
    // Keeps menuSelection current from now on: computes it at once, then
    // recomputes it kMenuDelay after the first change of anything it read;
    // changes in between are absorbed by that one recomputation. A
    // recomputation that must walk many rows (a big selection or folder
    // listed anew) walks them on the work pool and stores what the tab
    // shows once that is done. A second call does nothing.
    void startMenuWatching();
    static constexpr std::chrono::milliseconds kMenuDelay{80};

    // Two files to compare: two compare candidates (selected files, links
    // to folders included) in the active tab, else one in the active tab
    // and one in the other side's active tab; none otherwise.
    std::optional<std::pair<QUrl, QUrl>> filesToCompare() const;

    // Compare Files: the pair of filesToCompare becomes the compare pair and
    // the Compare Files sheet opens; no pair, a beep.
    void compareFiles();

    // Selection and preview commands on the active pane's active tab.
    //
    // Every listed item but the parent row becomes the selection.
    void selectAll();
    // The listed items that were not selected become the selection; those
    // not listed (filtered out) drop out.
    void invertSelection();
    // The Advanced Selection sheet with a glob on names, "*.", adding to or
    // taking from the selection.
    void selectByPattern(bool adding);
    // The sizes of the selected items, or of every listed item when none is.
    void calculateFolderSizes();
    // The space bar in `tab` of the pane at `side`: that side becomes active;
    // folders alone (no links among them) get their sizes, anything else
    // Quick Look. False, and nothing else, with nothing selected.
    bool spaceAction(TabModel& tab, PaneSide side);
    // Quick Look of the tab's selected rows: one collapsed sequence row goes
    // to the sequence player instead.
    void quickLook(TabModel& tab);
    // The sequence player on the first selected frame (by extension); none
    // selected, a beep.
    void playSequence();

    // Tool tabs. Its files: the given ones, else the compare pair, the editor's picture, the active
    // tool's sources, or the active tab's selection. An open tab of the kind on a visible side with
    // these files comes forward (else an idle one of the kind takes them and comes forward); else a
    // new tab opens on the target side (the given one, else the other side in dual-pane mode, else
    // the active one) after its active tab, a full pane first closing its oldest idle tool tab; the
    // tab and its side become active. A file tool without files, or a pane full of folder tabs and
    // busy tools (tabLimitReached), opens nothing: the answer is false.
    bool openToolTab(ToolTab::Kind kind, const std::optional<QList<QUrl>>& sources = std::nullopt,
                     std::optional<PaneSide> side = std::nullopt);
    // Shows the tool with the trimmed query: reuses its open tab when there
    // is one on a visible side, else opens a tab, else (tools as sheets)
    // seeds and opens its sheet. False when no tab could be opened.
    bool openTool(ToolTab::Kind kind, const QString& query);
    // The close command of a tool tab: a busy tool is brought forward and
    // asked (confirmClose) instead of closed.
    void requestCloseToolTab(TabModel* tab);
    // Closes the tab at once; the tab active before, else the tool's host,
    // else the neighbour before it becomes active.
    void closeToolTab(TabModel* tab);
    // "Close Others": closes the pane's other folder tabs that may close and
    // asks the other tool tabs to close.
    void closeOtherTabs(PaneModel& pane, TabModel* keeping);
    // Closes the tool's tab and answers the folder tab, now active, that
    // shows the tool's result; none when there is no room for one.
    TabModel* finishToolTab(ToolTab* tool);
    // The folder tab beside a tool, for what the tool shows in a pane: in
    // the pane that holds the tool's tab, the tool's host tab while that
    // pane still holds it, else the pane's first folder tab, else (at most
    // five tabs) a new tab there when the pane then shows a folder tab. The
    // tab found becomes its pane's active one, and the pane the active side
    // when it is on screen (not while the font manager shows). None when
    // no pane holds the tool, or no folder tab could be had.
    TabModel* browsingTab(const ToolTab& tool);

    // The tool catalogue's entries on this state (AllTools). Whether the
    // entry can act on `urls`: always without a test; the compare pair and
    // the recorder's readiness from the state; every other test on the URLs
    // (ToolTests, cloud placeholders judged by the state's provider, folders
    // by what the panes' listings read, so that no disk is waited on).
    bool isToolReady(const AllTools::Item& item, const QList<QUrl>& urls) const;
    // Starts the entry's tool on the active pane's selection: its sheet
    // (a tool tab while tools open as tabs), or its command. The commands
    // of tools that are not part of the program yet do nothing, and the
    // slideshow is the views' own; whoever offers an entry asks whether its
    // tool is built first (ToolLauncher).
    void runTool(const AllTools::Item& item);

    // The Tools menu's commands on the active pane's active tab.
    //
    // "Ask…": with the header's field hidden, a failed notice for 6 seconds
    // that says where to turn it on, and nothing else; otherwise the
    // assistant takes the command of the active side, without listening.
    void askAssistant();
    static constexpr double kAskNoticeSeconds = 6;
    // The active pane shows the operation journal (again, never toggled off).
    void showJournal();
    // The pair of filesToCompare becomes the compare pair, then the Visual
    // Diff sheet opens; without a pair nothing happens (no sound).
    void visualDiff();
    // The first selected item that is a picture, in list order, becomes the
    // editor's target, then the image editor opens; none, nothing happens.
    void editImage();
    // The checksum sheet on the algorithm, stored first when it differs.
    void showChecksum(Checksum::Algorithm algorithm);
    // Packs the selection into a new archive of the format in the tab's
    // plain folder (a disk image is an ISO 9660 image here), on a pool
    // thread; then the tab active at that moment selects it once listed and
    // reloads. No plain folder, or a failure (nothing selected among them):
    // a beep.
    QCoro::Task<> compressSelection(ArchiveFormat format);

    // Whether the menu selection is being kept current. Not observed.
    bool menuWatching() const { return menuWatching_; }
    void setMenuWatching(bool watching) { menuWatching_ = watching; }


    // The sidebar's layout, as the settings window, the sidebar and the menu
    // change it; each saves, a move only when something changed. A section
    // moved before another takes that section's zone with it.
    void setSidebarSection(SidebarSection section, bool onSubPage);
    void setSidebarPin(SidebarPin pin, SidebarSection section);
    void toggleSidebarCollapsed(SidebarSection section);
    void moveSidebarSection(SidebarSection moved, SidebarSection before);
    // Does not save: the menu command that calls it does.
    void setShareSectionVisible(bool visible);
    // Drops the URLs into the favourites at the index (insertingURLs); saves
    // unless the list stayed as it was.
    void insertFavorites(const QList<QUrl>& urls, qsizetype index);
    // The desktop, documents and download folders, home, the desktop's
    // applications folder and "/", whether they exist or not.
    static QList<QUrl> defaultFavorites();
    // The stored favourites: the defaults when none are stored, else one
    // URL per path in stored order (an empty list stays empty).
    static QList<QUrl> favoritesFromPaths(const std::optional<QStringList>& paths);

    // The launcher and the favourites. Adding drops the URLs at the index by
    // insertingURLs; adding to the launcher shows it. Each saves, unless the
    // list stayed as it was; a removal (every entry of the URL's path)
    // saves even when nothing was there.
    void addLauncherItems(const QList<QUrl>& urls, qsizetype index);
    void removeLauncherItem(const QUrl& url);
    void removeFavorite(const QUrl& url);

    // Lists the files under the home folder that carry the tag in the active
    // pane's active tab, titled "Tag: " and the tag. The tab shows loading
    // until the search (ended at the deadline) answers; the answer goes to
    // that tab even when another became active, and to none once it is gone.
    void showTag(const QString& tag, std::chrono::milliseconds deadline = kTagSearchDeadline);

    // The colour tags of the active tab's selection, written on a pool
    // thread. A toggle adds the tag (exact name) to every selected file as
    // soon as one lacks it, else takes it from all; clearing removes every
    // tag. Both refresh everything once written; a toggle without a
    // selection only beeps. Failed writes are not told: the refresh shows
    // what changed.
    QCoro::Task<> toggleTag(QString tag);
    QCoro::Task<> clearTags();
    // Copies or moves the pocket's items into the active tab's plain folder
    // on a pool thread (ShelfStore::transferItems), records and reloads the
    // shelf (recordUnload) and refreshes everything; items that did not go
    // are counted in a failed notice. A tab without a plain folder (a
    // virtual listing, inside an archive, behind a server) beeps. Only
    // `items` of the pocket go when they are given. What went and how many
    // did not; none after the beep.
    QCoro::Task<std::optional<ShelfStore::Unloaded>> unloadPocket(int pocket, bool move,
                                                                  std::optional<QList<FileItem>> items = std::nullopt);
    // The failed notice of items a pocket put or unload skipped; none for 0.
    void showPocketSkipped(int skipped);

    // Copies showHidden, collapseSequences and foldersFirst into every tab
    // and gives each tab the media filter of its pane's view mode. Equal
    // values rebuild nothing.
    void applyViewOptionsToTabs();
    // Writes the pane's view mode (its raw value) and its icon sizes (as
    // numbers) under the side's keys of the settings store.
    void savePaneView(const PaneModel& pane, PaneSide side);
    // Makes every tab read its folder again after files changed on disk;
    // kind texts are asked anew, virtual listings stay as they are.
    void refreshAll();

    // Opening. What the program installs at start-up to show files in the
    // quick-look panel and to play a file or its frame sequence; none until
    // then, and a call without one does nothing. The server actions are
    // the built-in refusal until the saved-server subsystem installs its own.
    using QuickLookHandler = std::function<void(const QList<QUrl>&)>;
    using SequencePlayerHandler = std::function<void(const QUrl&, AppState&)>;
    const QuickLookHandler& quickLookHandler() const { return quickLookHandler_; }
    void setQuickLookHandler(QuickLookHandler handler) { quickLookHandler_ = std::move(handler); }
    // Told by a visible file list after each change of its selection, with
    // the selected rows' URLs in display order, the parent row left out, so
    // that an open quick-look panel follows them; none until installed.
    const QuickLookHandler& quickLookFollowHandler() const { return quickLookFollowHandler_; }
    void setQuickLookFollowHandler(QuickLookHandler handler) { quickLookFollowHandler_ = std::move(handler); }
    const SequencePlayerHandler& sequencePlayerHandler() const { return sequencePlayerHandler_; }
    void setSequencePlayerHandler(SequencePlayerHandler handler) { sequencePlayerHandler_ = std::move(handler); }
    // Starts Synchronize Folder (its chooser and work copy are the views');
    // none until installed, and then a command asking for it is refused.
    using SyncFolderHandler = std::function<void(AppState&)>;
    const SyncFolderHandler& syncFolderHandler() const { return syncFolderHandler_; }
    void setSyncFolderHandler(SyncFolderHandler handler) { syncFolderHandler_ = std::move(handler); }
    // The font manager's entries of the file menu: given the menu and the
    // selected URLs, it appends its entries when they hold fonts. None until
    // the font manager installs it; the menu then has no font entries.
    using FontMenuEntries = std::function<void(MenuModel&, const QList<QUrl>&)>;
    const FontMenuEntries& fontMenuEntries() const { return fontMenuEntries_; }
    void setFontMenuEntries(FontMenuEntries entries) { fontMenuEntries_ = std::move(entries); }
    ServerActions& serverActions() const { return *serverActions_; }
    void setServerActions(std::unique_ptr<ServerActions> actions) { serverActions_ = std::move(actions); }

    // Open, Return and a double-click: the chosen URLs (none: the active
    // tab's selection) that are rows of the active tab, in display order.
    // The first folder is entered in the active tab (from a command, the
    // parent row goes up and an entered folder gets its first row selected
    // once listed), the others open in new tabs of the active pane; the
    // files are opened, through the server actions in a tab behind a saved
    // server and as extracted copies in a tab inside an archive. Nothing
    // chosen: nothing happens, nothing is saved.
    void openSelection(const std::optional<QList<QUrl>>& urls, bool fromCommand);
    // Files that need no entering: one EXR, SXR, DPX or CIN to the sequence
    // player, one picture flagged `singleImage` to its default application (else the quick look), any
    // other list to the desktop's applications, after which the settings
    // are saved (also for an empty list). The image editor opens only from its own command.
    void openFiles(const QList<QUrl>& urls, bool singleImage);
    // The continuation of the commands that hand URLs outside the list:
    // entries of browsed archives are replaced by their extracted copies
    // first. A list with no entry goes on at once, unchanged. Otherwise
    // the progress runs, titled "Extracting <name>" for one URL and
    // "Extracting <n> items" for more, while the entries are extracted off
    // the main thread; then every failed entry is one line of one alert,
    // and the continuation gets what worked, in order, unless nothing did.
    void extractingEntries(const QList<QUrl>& urls, std::function<void(const QList<QUrl>&)> then);
    // openFiles over extracted copies; the picture flag is taken from the
    // rows now: exactly one row, a picture.
    void openExtracted(const QList<QUrl>& urls, const QList<FileItem>& items);
    // The sequence player on the first URL, as a real file; an empty list
    // plays nothing.
    void playSequence(const QList<QUrl>& urls);
    // The quick-look panel on the URLs as real files (also none).
    void quickLook(const QList<QUrl>& urls);
    // Copy: the clipboard gets the files, archive entries as their extracted
    // copies; a Cut mark is forgotten. An empty list leaves the clipboard
    // empty.
    void copyToPasteboard(const QList<QUrl>& urls);
    // Cut: the same, and with `markCut` the cut mark records what was
    // written with the clipboard's change count right after the write (so
    // extracted copies of archive entries are only ever copied).
    void copyToPasteboard(const QList<QUrl>& urls, bool markCut);
    // Copies the files into the shelf's pocket (from 0) on a pool thread,
    // archive entries extracted first, then reloads the shelf; files that
    // could not be copied are counted in a failed notice.
    void putInPocket(const QList<QUrl>& urls, int pocket);

    // Sending the selection elsewhere.
    //
    // Opens a new tab of the active pane on every URL that can be entered
    // (Opening::canEnter), in order; the rest is skipped without a sign, and
    // the pane refuses tabs past its limit.
    void openInNewTabs(const QList<QUrl>& urls);
    // Folders handed to the program from outside (at its start, or by a
    // later start): each that can be entered opens in a new tab of the
    // active pane, in the order given, and the settings are saved. Whether
    // it can be entered is asked on the disk pool (DiskQuestions), so a
    // folder on a mount that does not answer holds nothing and opens once
    // it answers. Returns at once.
    void openHandedFolders(const QList<QUrl>& urls);
    // The first URL that can be entered goes to the other side's active tab
    // (with history), turning dual-pane mode on first; the active side stays.
    // None: nothing happens.
    void openInOtherPane(const QList<QUrl>& urls);
    // Asks for a desktop application (starting in /usr/share/applications,
    // "Open") and opens all the files with it in one launch, archive entries
    // as their extracted copies. An empty list or a cancelled chooser opens
    // nothing.
    QCoro::Task<> openWithChosenApplication(QList<QUrl> urls);
    // F5 (copy) and F6 (move): the active tab's selection into the other
    // tab's plain folder, else its folder behind a saved server, through
    // transfer. No selection, a single pane shown, or no such folder (a
    // virtual listing, a place inside an archive): a beep and nothing else.
    void transferSelectionToOtherPane(bool move);
    // The active tab's selection, or none while that tab browses an archive:
    // what trash and shred act on.
    QList<QUrl> selectionOutsideArchive() const;

    // Clipboard commands, on the active pane's active tab.
    //
    // Copy: the hovered pocket (copyPocket), else the selection through
    // copyToPasteboard.
    void copySelection();
    // Cut: the selection onto the clipboard, marked as cut unless an item
    // lies inside an archive or behind a saved server (then it is a Copy).
    // Nothing selected: a beep.
    void cutSelection();
    // Paste (move off) and Move Items Here (move on): into the hovered
    // pocket; else to a pasted location; else the clipboard's files through
    // transfer (a cut moves them, unless all already lie in the folder:
    // then a beep and the mark stays), else its picture as "Image <stamp>.png"
    // or its text as a note, made under a free name and selected. No folder
    // to paste into, or nothing that makes a file: a beep.
    void paste(bool move);
    // Goes to the place the clipboard's copied paths name, with history, and
    // selects the named items once listed; false when they name none.
    bool pasteLocation();
    // Puts the pocket's items on the clipboard as files, with the text of
    // its small text files (under 2,000,000 bytes, UTF-8 else Latin-1)
    // joined by an empty line. An empty pocket beeps; an index outside the
    // pockets does nothing.
    void copyPocket(int pocket);
    // New Tab of the pane, with the clipboard's change count and pasted
    // location (PaneModel::newTab).
    void newTab(PaneModel& pane);

    // Showing items in their real folder.
    //
    // Show in Enclosing Folder: the tab (found by identity in any of the four
    // panes, shown or not) becomes its pane's shown tab, goes to the folder
    // of the first URL in its display order (Opening::enclosingFolderSelection)
    // with history, loses its filter and selects the URLs of that folder once
    // listed. The active side stays. Tab in no pane, or no URLs: a beep.
    void showInEnclosingFolder(TabModel& tab, const QList<QUrl>& urls);
    // Shows files that came from outside a pane in its active tab: of the
    // file URLs that exist, in order, a lone folder is entered; otherwise the
    // first one's folder is shown, unfiltered, with those of them that lie in
    // it selected. False, with a beep, when none exists.
    bool reveal(const QList<QUrl>& urls, PaneModel& pane);

    // Removing the selection. Behind a saved server both go to the server
    // actions' remove, which asks its own question. Otherwise nothing
    // selected, or a tab inside an archive, does nothing at all. Move to
    // Trash leaves selected exactly what is still in place afterwards;
    // Delete Immediately empties the selection whatever was answered. Both
    // refresh every tab.
    QCoro::Task<> trashSelection();
    QCoro::Task<> deleteSelectionImmediately();
    // Moves the items to the Trash, recorded as one journal entry. Refused
    // items that are still there (archive entries aside) are offered for
    // deletion for good in one critical question, where Return cancels;
    // deletions that fail are told in a failed "Couldn’t delete" notice.
    // Answers the items still in place. Does not refresh.
    QCoro::Task<QList<QUrl>> trash(QList<QUrl> urls);
    // Deletes the items for good after FileOps::deletePermanently's question
    // and tells the failures in a failed "Couldn’t delete" notice. Does not
    // refresh.
    QCoro::Task<> deletePermanently(QList<QUrl> urls);
    static constexpr double kRemovalNoticeSeconds = 6;

    // Shreds the selection (none, or a tab inside an archive: nothing)
    // after a critical question whose first button, "Shred", Return
    // answers: three passes under the shared progress, then every tab is
    // refreshed. What the shredder could not overwrite or remove is told in
    // a failed notice, so nothing is taken for gone that is not.
    QCoro::Task<> shredSelection();
    // An empty "untitled.txt" (or its free " copy" name) in the active
    // tab's plain folder, selected once listed; a tab without a plain
    // folder, or a failure, beeps.
    void newTextFile();
    // Copies each of `urls` next to itself ("Report copy.pdf", a folder with
    // all it holds) on a pool thread, as a folder or a large file takes its
    // time, then refreshes every tab; the copies are one undo entry.
    QCoro::Task<> duplicate(QList<QUrl> urls);
    // Flips the hidden flag of each of `urls` on a pool thread (a network
    // volume may keep the flag waiting), then refreshes every tab.
    QCoro::Task<> toggleHidden(QList<QUrl> urls);
    // A new folder in a folder behind a saved server: the name trimmed of
    // blanks; an empty one or one holding "/" beeps and sends nothing, any
    // other goes to the server actions, which report their own failures.
    void newServerFolder(const QUrl& folder, const QString& name);
    // Opens the selected files (folders left out, packages kept) with the
    // desktop's plain-text application (DefaultApplication of text/plain),
    // else with each file's own; nothing to open beeps.
    QCoro::Task<> editSelection();
    // Moves every tab on the volume home without a notice, then
    // disconnects a saved-server file through the server actions, or
    // ejects the volume with udisksctl (the tool folders first); a failure
    // becomes the alert text. The disks are read again in every case.
    QCoro::Task<> eject(QUrl volume);
    // Sets the pane's view mode and makes its side active, then saves.
    // Entering the preview mode remembers dual-pane mode and turns it off;
    // leaving it brings the remembered mode back.
    void setViewMode(ViewMode mode, PaneModel& pane, PaneSide side);
    static constexpr int kShredPasses = 3;

    // Pane commands. Each navigation keeps the tab's own rules (a tool tab
    // or a tab on that folder ignores it, a locked tab reports it).
    //
    // Asks for a folder ("Go") and shows it in the active tab, with history;
    // a cancelled chooser changes nothing.
    QCoro::Task<> goToFolder();
    // The other side's active tab goes to the active tab's folder.
    void matchOtherPane();
    // The active tab and the other side's active tab exchange folders; one
    // refusing does not stop the other.
    void swapPanes();
    // The folders among `urls` (none: the active tab's selected folders,
    // the parent row left out) that are folders to enter, packages not;
    // none of them: the tab's own folder. The duplicates tool always opens
    // as a tab, in the other pane of dual-pane mode.
    void findDuplicates(const std::optional<QList<QUrl>>& urls = std::nullopt);
    // The size map of the one folder among the sources (else the tab's own
    // folder) of `tab` (none: the active tab): a tool tab when tools open
    // as tabs, else the pane tool of the next side, which becomes active.
    // Dual-pane mode is on afterwards.
    void showSizeMap(const std::optional<QList<QUrl>>& urls = std::nullopt, TabModel* tab = nullptr);
    // The side after `side` among the sides in use (left and right below
    // three panes), wrapping; a side not in use gives right for left and
    // left otherwise.
    PaneSide nextSide(PaneSide side) const;

    // Renaming: F2 calls it (Return opens, through openSelection).
    // One listed row (none given: the active tab's selection) gets the
    // inline editor, its name as the draft; several rows go to the batch
    // rename sheet, selected. Inside an archive, with nothing chosen, or
    // with several rows behind a saved server: a beep and nothing else.
    void beginRename(const std::optional<QList<QUrl>>& urls = std::nullopt);
    // Ends the tab's inline editor (it closes whatever follows) and renames
    // its row to the draft: behind a saved server through the server
    // actions; elsewhere by SingleRename, whose problem is a beep and a
    // failed "Rename" notice. A new name becomes the last rename, is
    // journaled after the current event, and is selected once listed.
    void commitRename(TabModel& tab);
    // Renames the items by the rule (performBatchRename on the state's
    // journal); its records become the last rename, also when there are
    // none, and a notice with "Undo" tells how many were renamed where.
    void applyBatchRename(const QList<FileItem>& items, const RenameRule& rule);
    // Gives the last renamed items their old names back (undoBatchRename)
    // and tells how many; with nothing to undo, a beep. Not journaled.
    void undoLastRename();
    static constexpr double kRenameSeconds = 6;
    // The journal the state's operations record into: the shared one until
    // a test gives another, which must outlive the state.
    OperationJournal& journal() const { return *journal_; }
    void setJournal(OperationJournal& journal) { journal_ = &journal; }
    // Takes a synchronisation back (JournalUndo::revertSync, moving to the
    // Trash with owner write) under the shared progress "Undoing the
    // synchronization…", whose Stop leaves the changes not reached in the
    // entry for a later undo. Then a notice for 6 seconds ("Undone",
    // "Undone, with exceptions" when something was left or failed, "Undo
    // stopped"; the summary's first line), the whole summary to
    // `completion` when given, else an alert "Undo Sync" with it when there
    // were exceptions, and every tab refreshed. Returns at once; main
    // thread. An entry that is no sync,
    // is undone or holds no changes is ignored, and so is an entry whose
    // undo is still running.
    void undoSync(const JournalEntry& entry, std::function<void(const QString&)> completion = {});
    // Whether an undo of the sync entry runs now.
    bool isUndoingSync(const QUuid& entry) const { return syncUndoing_.contains(entry); }
    static constexpr double kSyncUndoSeconds = 6;

    // Transfers into folders. Each runs on the main thread, shows its work
    // in the shared progress, asks through the state's prompter and records
    // through the shared journal; the steps that take long run off it.
    //
    // Takes the entries among `urls` out of their ZIP archives
    // (ArchiveBrowser::removalPlan), one archive after another off the main
    // thread. An archive whose removal fails keeps all its entries and is
    // told in a notice "Couldn’t remove from <name>" for 6 seconds; the
    // others are still handled. Listings are not refreshed here.
    QCoro::Task<> removeFromArchives(QList<QUrl> urls);
    // What every drop target calls with the dropped URLs (in drag order),
    // the folder under the pointer and the drop's keys (DropKeys::current at
    // the drop); true when some work was started. Only file URLs count:
    // none beeps. Into a folder inside an archive it goes to
    // dropIntoArchive, except that anything behind a saved server is refused
    // with a failed notice. A folder dropped into itself or one of its
    // subfolders is refused silently. With a saved server on either side it
    // moves only on that same server and without Ctrl; else dropMoves
    // decides. The work goes through transfer.
    bool dropFiles(const QList<QUrl>& urls, const QUrl& folder, const DropKeys& keys);
    // Dropped URLs into the folder `path` (leading and trailing "/" allowed)
    // of `archive`: only a ZIP archive by its extension, in any case, takes
    // them, another kind is told in a notice. The archive itself and its own
    // entries are passed over, and when nothing is left it beeps. A folder
    // holding the archive is refused silently, as a folder dropped into
    // itself is. Copy or move as archiveDropMoves says; entries of other
    // archives are extracted first, then addToArchive goes on. True when the
    // add was started.
    bool dropIntoArchive(const QList<QUrl>& urls, const QUrl& archive, const QString& path, const DropKeys& keys);
    // Copies or moves `sources` into the folder `destination`, returning at
    // once. An empty list and a destination inside an archive do nothing.
    // Into a local folder: any source behind a saved server hands all of
    // them to transferFromServers; else archive entries are extracted first
    // and transferLocally goes on. Into a folder behind a saved server:
    // a move whose sources all lie behind that server moves them there,
    // anything else is uploaded from local copies and left where it was.
    void transfer(const QList<QUrl>& sources, const QUrl& destination, bool move);
    // The local transfer of `sources` (local files, archive entries already
    // replaced by extracted copies) into `destination`; `requested` are the
    // URLs as the caller gave them and `fromArchive` whether one of them was
    // an archive entry. Sources on a cloud disk first wait for their
    // placeholders, unless they only move within that disk; cancelling the
    // wait ends the run with nothing done. A move moves the plain files and
    // copies the extracted entries, then takes out of their archives only
    // the entries whose copies arrived unchanged. Then the arrived items
    // are selected, everything is refreshed and items kept under a new
    // name are told in a "Kept both" notice.
    QCoro::Task<> transferLocally(QList<QUrl> sources, QUrl destination, bool move, bool fromArchive,
                                  QList<QUrl> requested);
    // Selects the items `names` arrived as (their new names after
    // `renames`) in every tab showing `destination` that is not a virtual
    // listing; a tab still loading, or whose rows lack some of the names,
    // selects them when its next listing comes.
    void selectArrived(const QStringList& names, const QUrl& destination, const FileOps::Renames& renames);
    // Brings sources behind saved servers into the local `destination`:
    // their files first, then their folders through a staging folder, and
    // only then the local sources of the same request (through transfer,
    // with `move`). A failed step ends the run there. Nothing on a server
    // is deleted, whatever `move` says.
    QCoro::Task<> transferFromServers(QList<QUrl> sources, QUrl destination, bool move);
    // Uploads local files into a folder behind a saved server; they stay.
    void startUpload(const QList<QUrl>& files, const QUrl& folder);

    // Who answers the file operations' questions: the main window's
    // prompter while it lives, nobody (stop, cancel) otherwise. Not observed.
    FileOps::Prompter& prompter() const { return prompter_ ? *prompter_ : FileOps::Prompter::nobody(); }
    void setPrompter(FileOps::Prompter* prompter) { prompter_ = prompter; }
    // The cloud provider's placeholders; the system's unless replaced.
    const std::shared_ptr<const CloudSync::CloudPlaceholders>& cloudPlaceholders() const { return cloudPlaceholders_; }
    void setCloudPlaceholders(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders);

    // Archive commands, on the active pane's active tab. Each answers the
    // task that carries out its work: callers may leave it to run by itself
    // or await its end. A command with nothing to work on sounds the beep.
    //
    // The selected items whose names the archive engines read (a known
    // extension or a compound tar suffix), in list order.
    QList<QUrl> selectedArchives() const;
    // Packs the selection into a new ZIP archive in the shown folder (beep
    // outside a plain local folder; nothing with nothing selected).
    QCoro::Task<> compressToZIP();
    // Packs `urls` into a ZIP archive in `folder`; the tab active now selects
    // the archive when it still shows that folder. Every tab is refreshed.
    QCoro::Task<> zip(QList<QUrl> urls, QUrl folder);
    // Each archive into a new folder beside it named after it (a compressed
    // single file into its own folder); one archive's folder is selected.
    QCoro::Task<> extractHere();
    // Each archive straight into its own folder; what is in the way stays
    // and the new item takes a free name.
    QCoro::Task<> extractIntoThisFolder();
    // Asks for a folder, then each archive into a new folder inside it.
    QCoro::Task<> extractTo();
    // All archives (parts of one set) into one new folder beside the first,
    // after a warning about missing parts; a single archive as extractHere.
    QCoro::Task<> extractAllIntoOneFolder();
    // An archive and the folder it is extracted into.
    using ExtractionPair = std::pair<QUrl, QUrl>;
    // Extracts the pairs one after another under the progress, by each
    // archive's engine or dropping `stripComponents` levels; every failure is
    // one line of the alert; items that took a free name are told in the
    // "Kept both" notice. Then the active tab selects `reveal` where it shows
    // its folder, else goes to it; without one every tab is refreshed.
    QCoro::Task<> runExtraction(QList<ExtractionPair> pairs, std::optional<QUrl> reveal, int stripComponents,
                                bool byEngine);

    // Dropped files into the folder `path` of the ZIP archive: asks before
    // members of the same names are replaced, adds them with zip and, when
    // moving, trashes the dropped local files (`requested`, as dropped) and
    // takes dropped entries of other archives out of them, both only for
    // what the archive's listing holds afterwards, every file and folder
    // below (an entry checked against its own archive's listing); what zip
    // took but the archive does not hold stays and is named in a failed
    // notice. A file whose name an earlier one took stays where it is and is
    // told in a failed notice. An archive that cannot be listed, and one
    // that zip failed on, is left as it is, with a notice.
    QCoro::Task<> addToArchive(QList<QUrl> files, QUrl archive, QString path, bool move, QList<QUrl> requested);

    // The long job's progress, shared by every operation of the window.
    OperationProgress& progress() const { return *progress_; }
    // The one shell session of the command-line panel.
    CommandSession& command() const { return *command_; }

    // At most one notice at a time; the dismiss control writes none.
    const std::optional<AppNotice>& notice() const { return notice_; }
    void setNotice(std::optional<AppNotice> notice);
    // Shows the notice, replacing any other, and takes it away after the
    // seconds unless it was replaced or dismissed meanwhile. Each post has
    // its own timer: posting the same notice again does not extend it.
    void showNotice(const AppNotice& notice, double seconds);
    // The "Kept both" notice for the items that arrived under a new name;
    // nothing when none did.
    void showKeptBoth(const FileOps::Renames& renames);
    // A pane refused a seventh tab.
    void showTabLimitNotice();
    // A tab's folder `name` vanished and the tab shows `fallback` instead.
    void showFolderGoneNotice(const QString& name, const QUrl& fallback);
    // A field value or comment of the file could not be stored.
    void showFieldWriteFailedNotice(const QUrl& url);
    // Tells the journal's load problem as a failed notice, now when it has
    // one and whenever a new one arises, while both live.
    void watchJournal(OperationJournal& journal);

    // True while the state is being created.
    bool isRestoring() const { return isRestoring_; }

    // Disks
    // The sidebar's disks. Keys and paths are standardized volume paths.
    // A mount or unmount of the process's mount table refreshes them; an
    // unmount first moves the tabs on that volume home with a notice, and
    // the application becoming active refreshes the cloud and server disks
    // and the free space. The state reads them once at creation.
    // The cloud disks and the free space are read on the disk pool
    // (DiskQuestions), since a sync folder or a disk may sit on a mount that
    // stopped answering: a refresh returns at once, and the fields change
    // when the answers come. A place or volume that has not answered within
    // DiskQuestions::kDeadline shows no disk or free space until it does.
    // One reading of each runs at a time; a refresh asked meanwhile reads
    // again once it is over.
    struct ServerRow {
        ServerDisk disk;
        QUrl anchor; // the saved-server file the record was read from

        friend bool operator==(const ServerRow&, const ServerRow&) = default;
    };
    struct VolumeScan {
        QList<QUrl> volumes;
        QSet<QString> local;
        QSet<QString> ejectable;
    };
    // Every shown volume (Volumes::shownVolumes), local or not.
    const QList<QUrl>& volumes() const { return volumes_; }
    const QSet<QString>& localVolumePaths() const { return localVolumePaths_; }
    // Local volumes that can be ejected; never "/".
    const QSet<QString>& ejectableVolumes() const { return ejectableVolumes_; }
    // The bytes free on each local volume mounted from a disk device that
    // can tell them.
    const QHash<QString, qint64>& volumeFreeSpace() const { return volumeFreeSpace_; }
    const QList<CloudDisks::Disk>& cloudDisks() const { return cloudDisks_; }
    // The network shares GIO mounted, read with the cloud disks.
    const QList<NetworkShares::Share>& networkShares() const { return networkShares_; }
    // One row per saved server, in the order of ServerDisk::savedServers.
    const QList<ServerRow>& serverDisks() const { return serverDisks_; }

    // Turns an FTP, FTPS or SFTP server into a saved one once a first
    // listing of its start folder proved address, login, certificate and
    // folder: saves it, keeps the password for the run, adds its address to
    // the recent network addresses and refreshes the disks and volumes. The
    // password is the one typed when not empty, else for FTP and FTPS the
    // Secret Service's; an SFTP server without one logs in with ssh's keys.
    // A server whose SSH key is not known yet is asked about once through
    // the prompter ("Trust the key of ...?", Return cancels) and listed again
    // with that very key trusted. Answers the saved file; throws the
    // listing's RemoteError (cancelled when the key was not trusted) or the
    // save's error, and then nothing is saved, kept or added.
    QCoro::Task<QUrl> connectServer(ServerDisk server, std::optional<QString> password);
    // The volumes of this process's mount table; touches no state.
    static VolumeScan scanVolumes();
    // Cloud and server disks, then the volume scan, then the free space
    // (the cloud disks and the free space come later, as said above).
    void refreshVolumes();
    void refreshCloudAndServerDisks();
    void refreshVolumeFreeSpace();
    // What the application's becoming active refreshes: the cloud and
    // server disks and the free space, not the volume list.
    void refreshOnActivation();
    // Moves every folder tab on the volume at `path` (tool tabs stay), in
    // all four panes, to the home folder without history; with `notify`,
    // says in a notice how many moved. "/" moves nothing. Answers the count.
    int moveTabsHome(const QString& path, bool notify);

    // Reads the side's view mode (a known word) and icon sizes (those above
    // 0) from the store into the pane.
    void restorePaneView(PaneModel& pane, PaneSide side);

    // Writes every saved setting to the store at once (the store writes its
    // file shortly after), and removes the retired "showAIUsage". Writes
    // nothing while restoring.
    void save();

Q_SIGNALS:
    void activeSideChanged();
    // An undo of a sync entry started or ended (isUndoingSync).
    void syncUndoingChanged();
    void paneCountChanged();
    void dualPaneChanged();
    void paneCountBeforePreviewChanged();
    void paneSplitsChanged();
    void previewPaneWidthChanged();
    void showHiddenChanged();
    void collapseSequencesChanged();
    void showPackageContentsChanged();
    void typingFiltersChanged();
    void foldersFirstChanged();
    void browseArchivesChanged();
    void nameConflictsChanged();
    void showInfoPanelChanged();
    void rowShadingChanged();
    void rowShadingStrengthChanged();
    void listFontSizeChanged();
    void listRowSpacingChanged();
    void appearanceModeChanged();
    void lidBlurChanged();
    void showSidebarChanged();
    void sidebarWidthChanged();
    void sidebarOrderChanged();
    void sidebarHiddenChanged();
    void sidebarSubChanged();
    void sidebarCollapsedChanged();
    void systemHiddenChanged();
    void favoritesChanged();
    void sidebarPinsChanged();
    void headerHiddenChanged();
    void headerFieldModeChanged();
    void headerQueryChanged();
    void headerFitsControlsChanged();
    void showFunctionBarChanged();
    void showPaneFilterChanged();
    void showLauncherChanged();
    void launcherItemsChanged();
    void quickButtonsChanged();
    void showSystemMonitorChanged();
    void monitorStripItemsChanged();
    void monitorCardsChanged();
    void showFontManagerChanged();
    void searchFocusRequestChanged();
    void pendingToolSeedChanged();
    void showCommandLineChanged();
    void commandPanelHeightChanged();
    void commandHistoryChanged();
    void hoveredPocketChanged();
    void sheetChanged();
    void editorTargetChanged();
    void alertTextChanged();
    void settingsSectionChanged();
    void pendingSelectRuleChanged();
    void comparePairChanged();
    void checksumAlgorithmChanged();
    void lastRenameChanged();
    void menuSelectionChanged();
    void noticeChanged();
    void isRestoringChanged();
    // Disks
    void volumesChanged();
    void ejectableVolumesChanged();
    void volumeFreeSpaceChanged();
    void cloudDisksChanged();
    void networkSharesChanged();
    void serverDisksChanged();

private:
    // What Move to Trash and Delete Immediately act on (the selection outside
    // an archive); behind a saved server the server actions take the
    // selection and nothing is answered.
    QList<QUrl> selectionToRemove();
    // The folders the settings name: each side's saved folder, its saved
    // tabs' folders, and the home folder the tabs fall back to.
    QStringList savedFolderPaths() const;
    // Reads the settings back in their fixed order, with defaults, clamps
    // and the migrations of older settings; the panes exist already. The
    // saved folders are looked at through `saved`. Each folder that did not
    // answer (those of `silent`, the panes' start folders, and those of the
    // saved tabs) gets the folder-gone notice with the folder shown instead.
    void restoreSettings(SavedFolders& saved, QList<std::pair<QString, QUrl>> silent);
    void restoreSidebar();
    void restoreTabs(SavedFolders& saved, QList<std::pair<QString, QUrl>>& silent);

    // The side cycle of otherSide and focusPreviousSide.
    QList<PaneSide> sideCycle() const;
    // Connects the pane and each of its tabs, now and as tabs come.
    void watch(PaneModel* pane);
    void watchTabs(PaneModel* pane);
    static QCoro::Task<> extractThenContinue(QPointer<AppState> state, QList<QUrl> urls,
                                             std::function<void(const QList<QUrl>&)> then);
    static QCoro::Task<> extractionRun(QPointer<AppState> state, QList<ExtractionPair> pairs,
                                       std::optional<QUrl> reveal, int stripComponents, bool byEngine);
    static QCoro::Task<> extractToRun(QPointer<AppState> state, QList<QUrl> archives, QUrl startFolder);
    static QCoro::Task<> extractAllRun(QPointer<AppState> state, QList<QUrl> archives);
    static QCoro::Task<> zipRun(QPointer<AppState> state, QList<QUrl> urls, QUrl folder);
    static QCoro::Task<> addToArchiveRun(QPointer<AppState> state, QList<QUrl> files, QUrl archive, QString path,
                                         bool move, QList<QUrl> requested);
    static QCoro::Task<> listTag(QPointer<AppState> state, QPointer<TabModel> tab, QString tag,
                                 std::chrono::milliseconds deadline);
    static QCoro::Task<> copyIntoPocket(QPointer<AppState> state, QList<QUrl> urls, int pocket);
    // Connects to everything currentMenuSelection reads, once: the first
    // change drops the connections and schedules the recomputation.
    void armMenuWatch();
    void menuWatchFired();
    static QCoro::Task<> recomputeMenuSelection(QPointer<AppState> state, std::shared_ptr<Clock> clock);
    // The reading of the active tab without what walking its rows finds.
    MenuSelection menuSelectionFrame() const;
    // The side whose pane holds the tab, in side order; none when no pane does.
    std::optional<PaneSide> sideHolding(const TabModel* tab) const;
    // The failed notice naming the items whose new name a rename refused
    // and those it left under their temporary names; the undo is offered
    // on it when `undoable`.
    void showRenameFailures(const AppliedRenames& applied, bool undoable);
    static QCoro::Task<> runSyncUndo(QPointer<AppState> app, JournalEntry entry,
                                     std::function<void(const QString&)> completion);
    static QCoro::Task<> expireNotice(QPointer<AppState> state, QUuid id,
                                      std::shared_ptr<Clock> clock, Clock::Duration after);

    std::shared_ptr<Clock> clock_;
    Defaults& defaults_;
    AppearanceApplier applyAppearance_;
    OperationProgress* progress_;
    CommandSession* command_;
    std::array<PaneModel*, PaneSide::allCases.size()> panes_{};
    PaneSide activeSide_ = PaneSide::left;
    QSet<QUuid> syncUndoing_;
    int paneCount_ = 2;
    bool dualPane_ = true;
    bool paneCountBeforePreview_ = true;
    QHash<QString, QList<double>> paneSplits_;
    double previewPaneWidth_ = 420;
    bool showHidden_ = false;
    bool collapseSequences_ = false;
    bool showPackageContents_ = false;
    bool typingFilters_ = false;
    bool foldersFirst_ = true;
    bool browseArchives_ = true;
    NameConflicts nameConflicts_ = NameConflicts::keepBoth;
    bool showInfoPanel_ = true;
    RowShading rowShading_ = RowShading::size;
    double rowShadingStrength_ = 0.5;
    double listFontSize_ = 12;
    double listRowSpacing_ = 4;
    AppearanceMode appearanceMode_ = AppearanceMode::dark;
    bool lidBlur_ = true;
    bool showSidebar_ = true;
    double sidebarWidth_ = 300;
    QList<SidebarSection> sidebarOrder_ = SidebarSection::defaultOrder();
    QSet<SidebarSection> sidebarHidden_;
    QSet<SidebarSection> sidebarSub_ = SidebarSection::defaultSub();
    QSet<SidebarSection> sidebarCollapsed_;
    QSet<SystemPlace> systemHidden_;
    QList<QUrl> favorites_;
    QHash<QString, SidebarPin> sidebarPins_;
    QSet<HeaderElement> headerHidden_;
    HeaderFieldMode headerFieldMode_ = HeaderFieldMode::assistant;
    QString headerQuery_;
    bool headerFitsControls_ = true;
    bool showFunctionBar_ = true;
    bool showPaneFilter_ = true;
    bool showLauncher_ = true;
    QList<QUrl> launcherItems_;
    QStringList quickButtons_ = {QStringLiteral("recordRegion")};
    bool showSystemMonitor_ = false;
    QSet<MonitorStripItem> monitorStripItems_ = {MonitorStripItem::allCases.begin(), MonitorStripItem::allCases.end()};
    QSet<MonitorCard> monitorCards_ = {MonitorCard::allCases.begin(), MonitorCard::allCases.end()};
    bool showFontManager_ = false;
    int searchFocusRequest_ = 0;
    std::optional<ToolTab::Seed> pendingToolSeed_;
    bool showCommandLine_ = false;
    double commandPanelHeight_ = 160;
    QStringList commandHistory_;
    ShelfStore* shelf_ = nullptr;
    WorkCopyStore* workCopies_ = nullptr;
    ScreenRecorder* recorder_ = nullptr;
    FileSearchRunner* search_ = nullptr;
    SettingsWindow* settingsWindow_ = nullptr;
    Sharing* sharing_ = nullptr;
    std::optional<int> hoveredPocket_;
    std::optional<SheetKind> sheet_;
    std::optional<QUrl> editorTarget_;
    std::optional<QString> alertText_;
    std::optional<QString> settingsSection_;
    std::optional<SelectRule> pendingSelectRule_;
    std::optional<std::pair<QUrl, QUrl>> comparePair_;
    Checksum::Algorithm checksumAlgorithm_ = Checksum::Algorithm::sha256;
    QList<RenameRecord> lastRename_;
    MenuSelection menuSelection_;
    bool menuWatching_ = false;
    QList<QMetaObject::Connection> menuWatch_;
    std::optional<AppNotice> notice_;
    QuickLookHandler quickLookHandler_;
    QuickLookHandler quickLookFollowHandler_;
    SequencePlayerHandler sequencePlayerHandler_;
    SyncFolderHandler syncFolderHandler_;
    FontMenuEntries fontMenuEntries_;
    std::unique_ptr<ServerActions> serverActions_ = ServerActions::unavailable();
    OperationJournal* journal_ = &OperationJournal::shared();
    FileOps::Prompter* prompter_ = nullptr;
    std::shared_ptr<const CloudSync::CloudPlaceholders> cloudPlaceholders_ = CloudSync::CloudPlaceholders::system();
    bool isRestoring_ = true;

    // Disks
    void watchDisks();
    void readCloudDisks();
    void readNetworkShares();
    // A reading of the disks on the disk pool, and whether another was asked
    // for while it ran.
    struct DiskRound {
        bool running = false;
        bool again = false;
    };
    // The reading is over: the next one starts when one was asked for.
    void finishRound(DiskRound& round, void (AppState::*next)());
    DiskRound cloudRound_;
    DiskRound shareRound_;
    DiskRound freeSpaceRound_;
    MountWatcher* mountWatcher_ = nullptr;
    QList<QUrl> volumes_;
    QSet<QString> localVolumePaths_;
    QSet<QString> ejectableVolumes_;
    QHash<QString, qint64> volumeFreeSpace_;
    QList<CloudDisks::Disk> cloudDisks_;
    QList<NetworkShares::Share> networkShares_;
    QList<ServerRow> serverDisks_;
};

} // namespace tarnwick
