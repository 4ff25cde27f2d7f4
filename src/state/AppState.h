#pragma once

#include "core/fileops/FileOpsCopyMove.h"
#include "core/fileops/NameConflicts.h"
#include "core/fileops/Prompter.h"
#include "core/journal/OperationJournal.h"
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
#include "state/AppNotice.h"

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
class ArchiveCommands;
class ClipboardCommands;
class CommandSession;
class Disks;
class FileCommands;
class FileSearchRunner;
class OpeningCommands;
class OperationProgress;
class PaneCommands;
class PaneModel;
class PocketCommands;
class RecordingSequence;
class RenameCommands;
class RevealCommands;
class SavedFolders;
class ScreenRecorder;
class SelectionCommands;
class Servers;
class SettingsWindow;
class Sharing;
class SidebarLayout;
class SyncUndoRuns;
class TagCommands;
class ToolTabs;
class TransferCommands;
class ViewHandlers;
class WindowBars;
class WorkCopyStore;

// The one application state: the four panes and the active side, the
// app-wide listing options and list look, the sheet shown with what it
// reads, the shared progress object and the current notice. Every view and
// command reaches the panes through it. Each feature's own state and
// commands live in an object of their own that the state owns and hands
// out through one accessor (sharing(), disks(), toolTabs(), ...).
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
    // The side whose pane holds the tab, in side order; none when no pane does.
    std::optional<PaneSide> sideHolding(const TabModel* tab) const;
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
    // The saved servers: their actions, connecting one, and transfers to and from them.
    Servers& servers() const { return *servers_; }
    // The sidebar's disks: volumes, cloud disks, network shares and saved servers.
    Disks& disks() const { return *disks_; }
    // The tool tabs and the tool catalogue's entries on this state.
    ToolTabs& toolTabs() const { return *toolTabs_; }
    // What the selection allows, and the selection and Tools menu commands.
    SelectionCommands& selection() const { return *selection_; }
    // The archive commands: packing, extracting, adding to and taking out of archives.
    ArchiveCommands& archives() const { return *archives_; }
    // The sidebar's layout: its sections, their pages and pins, and the favourites.
    SidebarLayout& sidebar() const { return *sidebar_; }
    // Opening files and folders, and sending the selection to tabs, panes and applications.
    OpeningCommands& opening() const { return *opening_; }
    // The clipboard commands: copy, cut, paste and the pockets' copy.
    ClipboardCommands& clipboard() const { return *clipboard_; }
    // The commands that remove, shred, make, copy and edit the selected files.
    FileCommands& files() const { return *files_; }
    // Renaming in place and in batches, and taking the last rename back.
    RenameCommands& renaming() const { return *renaming_; }
    // Copies and moves into folders: drops, pastes and the other pane.
    TransferCommands& transfers() const { return *transfers_; }
    // The header, the bars, the launcher and the command-line panel.
    WindowBars& bars() const { return *bars_; }
    // The colour tags of the selection and the listing of a tag's files.
    TagCommands& tags() const { return *tags_; }
    // Unloading the shelf's pockets into the active tab's folder.
    PocketCommands& pockets() const { return *pockets_; }
    // Showing items in their real folder.
    RevealCommands& revealing() const { return *revealing_; }
    // The pane commands: Go, matching and swapping panes, duplicates and the size map.
    PaneCommands& paneCommands() const { return *paneCommands_; }
    // Taking synchronisations back from the journal.
    SyncUndoRuns& syncUndo() const { return *syncUndo_; }
    // What the views install: quick look, the sequence player, Synchronize Folder, font entries.
    ViewHandlers& handlers() const { return *handlers_; }
    // A screen recording's road from the request to the saved file.
    RecordingSequence& recording() const { return *recording_; }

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

    // The sequence player on the first URL, as a real file; an empty list
    // plays nothing.
    void playSequence(const QList<QUrl>& urls);
    // The quick-look panel on the URLs as real files (also none).
    void quickLook(const QList<QUrl>& urls);

    // Sets the pane's view mode and makes its side active, then saves.
    // Entering the preview mode remembers dual-pane mode and turns it off;
    // leaving it brings the remembered mode back.
    void setViewMode(ViewMode mode, PaneModel& pane, PaneSide side);

    // The journal the state's operations record into: the shared one until
    // a test gives another, which must outlive the state.
    OperationJournal& journal() const { return *journal_; }
    void setJournal(OperationJournal& journal) { journal_ = &journal; }

    // Who answers the file operations' questions: the main window's
    // prompter while it lives, nobody (stop, cancel) otherwise. Not observed.
    FileOps::Prompter& prompter() const { return prompter_ ? *prompter_ : FileOps::Prompter::nobody(); }
    void setPrompter(FileOps::Prompter* prompter) { prompter_ = prompter; }
    // The cloud provider's placeholders; the system's unless replaced.
    const std::shared_ptr<const CloudSync::CloudPlaceholders>& cloudPlaceholders() const { return cloudPlaceholders_; }
    void setCloudPlaceholders(std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders);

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

    // Reads the side's view mode (a known word) and icon sizes (those above
    // 0) from the store into the pane.
    void restorePaneView(PaneModel& pane, PaneSide side);

    // Writes every saved setting to the store at once (the store writes its
    // file shortly after), and removes the retired "showAIUsage". Writes
    // nothing while restoring.
    void save();

Q_SIGNALS:
    void activeSideChanged();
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
    void hoveredPocketChanged();
    void sheetChanged();
    void editorTargetChanged();
    void alertTextChanged();
    void settingsSectionChanged();
    void pendingSelectRuleChanged();
    void comparePairChanged();
    void checksumAlgorithmChanged();
    void lastRenameChanged();
    void noticeChanged();
    void isRestoringChanged();

private:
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
    static QCoro::Task<> expireNotice(QPointer<AppState> state, QUuid id,
                                      std::shared_ptr<Clock> clock, Clock::Duration after);

    std::shared_ptr<Clock> clock_;
    Defaults& defaults_;
    AppearanceApplier applyAppearance_;
    OperationProgress* progress_;
    CommandSession* command_;
    std::array<PaneModel*, PaneSide::allCases.size()> panes_{};
    PaneSide activeSide_ = PaneSide::left;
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
    ShelfStore* shelf_ = nullptr;
    WorkCopyStore* workCopies_ = nullptr;
    ScreenRecorder* recorder_ = nullptr;
    FileSearchRunner* search_ = nullptr;
    SettingsWindow* settingsWindow_ = nullptr;
    Sharing* sharing_ = nullptr;
    Servers* servers_ = nullptr;
    Disks* disks_ = nullptr;
    ToolTabs* toolTabs_ = nullptr;
    SelectionCommands* selection_ = nullptr;
    ArchiveCommands* archives_ = nullptr;
    SidebarLayout* sidebar_ = nullptr;
    OpeningCommands* opening_ = nullptr;
    ClipboardCommands* clipboard_ = nullptr;
    FileCommands* files_ = nullptr;
    RenameCommands* renaming_ = nullptr;
    TransferCommands* transfers_ = nullptr;
    WindowBars* bars_ = nullptr;
    TagCommands* tags_ = nullptr;
    PocketCommands* pockets_ = nullptr;
    RevealCommands* revealing_ = nullptr;
    PaneCommands* paneCommands_ = nullptr;
    SyncUndoRuns* syncUndo_ = nullptr;
    ViewHandlers* handlers_ = nullptr;
    RecordingSequence* recording_ = nullptr;
    std::optional<int> hoveredPocket_;
    std::optional<SheetKind> sheet_;
    std::optional<QUrl> editorTarget_;
    std::optional<QString> alertText_;
    std::optional<QString> settingsSection_;
    std::optional<SelectRule> pendingSelectRule_;
    std::optional<std::pair<QUrl, QUrl>> comparePair_;
    Checksum::Algorithm checksumAlgorithm_ = Checksum::Algorithm::sha256;
    QList<RenameRecord> lastRename_;
    std::optional<AppNotice> notice_;
    OperationJournal* journal_ = &OperationJournal::shared();
    FileOps::Prompter* prompter_ = nullptr;
    std::shared_ptr<const CloudSync::CloudPlaceholders> cloudPlaceholders_ = CloudSync::CloudPlaceholders::system();
    bool isRestoring_ = true;
};

} // namespace tarnwick
