#pragma once

#include "core/fileops/NameConflicts.h"
#include "core/files/ServerDisk.h"
#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"
#include "core/layout/SidebarSection.h"
#include "core/layout/SystemPlace.h"
#include "core/listing/CloudDisks.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PaneSide.h"
#include "core/panes/RowShading.h"
#include "core/state/AppNotice.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "platform/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

namespace tarnwick {

class MountWatcher;

// The one application state: the four panes and the active side, the
// app-wide listing options and list look, the shared progress object and
// the current notice. Every view and command reaches the panes through it.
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

    // Four panes, each with one tab: the home folder, and the download
    // folder for the right pane; the left pane active with its focus on.
    explicit AppState(std::shared_ptr<Clock> clock = Clock::system(),
                      Defaults& defaults = Defaults::standard(), QObject* parent = nullptr);

    // The settings store the state reads and writes.
    Defaults& d() const { return defaults_; }
    ~AppState() override;

    PaneModel& left() const { return *panes_[PaneSide::left]; }
    PaneModel& right() const { return *panes_[PaneSide::right]; }
    PaneModel& third() const { return *panes_[PaneSide::third]; }
    PaneModel& fourth() const { return *panes_[PaneSide::fourth]; }
    PaneModel& pane(PaneSide side) const { return *panes_[side]; }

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
    AppearanceMode appearanceMode() const { return appearanceMode_; }
    void setAppearanceMode(AppearanceMode mode);
    bool lidBlur() const { return lidBlur_; }
    void setLidBlur(bool on);
    bool showSidebar() const { return showSidebar_; }
    void setShowSidebar(bool show);
    double sidebarWidth() const { return sidebarWidth_; }
    void setSidebarWidth(double width);
    // The sidebar's sections from top to bottom, those on neither page, those
    // on the sub page and those showing only their header.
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

    // The long job's progress, shared by every operation of the window.
    OperationProgress& progress() const { return *progress_; }

    // At most one notice at a time; the dismiss control writes none.
    const std::optional<AppNotice>& notice() const { return notice_; }
    void setNotice(std::optional<AppNotice> notice);
    // Shows the notice, replacing any other, and takes it away after the
    // seconds unless it was replaced or dismissed meanwhile. Each post has
    // its own timer: posting the same notice again does not extend it.
    void showNotice(const AppNotice& notice, double seconds);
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
    // One row per saved server, in the order of ServerDisk::savedServers.
    const QList<ServerRow>& serverDisks() const { return serverDisks_; }

    // The volumes of this process's mount table; touches no state.
    static VolumeScan scanVolumes();
    // Cloud and server disks, then the volume scan, then the free space.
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
    void showSidebarChanged();
    void sidebarWidthChanged();
    void sidebarOrderChanged();
    void sidebarHiddenChanged();
    void sidebarSubChanged();
    void sidebarCollapsedChanged();
    void systemHiddenChanged();
    void noticeChanged();
    void isRestoringChanged();
    // Disks
    void volumesChanged();
    void ejectableVolumesChanged();
    void volumeFreeSpaceChanged();
    void cloudDisksChanged();
    void serverDisksChanged();

private:
    // The side cycle of otherSide and focusPreviousSide.
    QList<PaneSide> sideCycle() const;
    // Connects the pane and each of its tabs, now and as tabs come.
    void watch(PaneModel* pane);
    void watchTabs(PaneModel* pane);
    static QCoro::Task<> expireNotice(QPointer<AppState> state, QUuid id,
                                      std::shared_ptr<Clock> clock, Clock::Duration after);

    std::shared_ptr<Clock> clock_;
    Defaults& defaults_;
    OperationProgress* progress_;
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
    bool showSidebar_ = true;
    double sidebarWidth_ = 300;
    QList<SidebarSection> sidebarOrder_ = SidebarSection::defaultOrder();
    QSet<SidebarSection> sidebarHidden_;
    QSet<SidebarSection> sidebarSub_ = SidebarSection::defaultSub();
    QSet<SidebarSection> sidebarCollapsed_;
    QSet<SystemPlace> systemHidden_;
    std::optional<AppNotice> notice_;
    bool isRestoring_ = true;

    // Disks
    void watchDisks();
    MountWatcher* mountWatcher_ = nullptr;
    QList<QUrl> volumes_;
    QSet<QString> localVolumePaths_;
    QSet<QString> ejectableVolumes_;
    QHash<QString, qint64> volumeFreeSpace_;
    QList<CloudDisks::Disk> cloudDisks_;
    QList<ServerRow> serverDisks_;
};

} // namespace tarnwick
