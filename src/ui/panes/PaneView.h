#pragma once

#include "core/panes/PanePage.h"
#include "core/panes/PaneSide.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/panes/ViewMode.h"
#include "ui/filelist/FileListLayout.h"
#include "ui/fileviews/FileTableModel.h"

#include <QList>
#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

namespace tarnwick {

class AppState;
class FileGridView;
class FileListView;
class FileTableView;
class PaneClickDetector;
class PaneEmptyState;
class PaneFrame;
class PaneHeader;
class PaneMarker;
class PaneModel;
class PaneToolView;
class PanePageView;
class PreviewSplitView;
class StripButton;
class ToolTabView;
class WorkCopyBar;

// One file pane as the window shows it: a rounded card holding, under its
// header (the tab strip, the active tab's path bar and the surface behind
// them), the active tab's table file list with the empty or no-access
// state over it, inside the pane's padding.
//
// Contract:
// - The card's layers follow the models: the list shows the active tab (a
//   tool tab's host tab while a tool tab is in front) in the layout of the
//   view mode, the last list layout in the icons and preview modes; it is
//   visible only in the list modes, with no tool in front and the pane not
//   hidden. It stays built in every mode. In the icons mode the icon grid
//   (FileGridView) of the same tab stands there instead, at the pane's
//   grid icon size, under the same conditions. In the list mode with the
//   setting classicFileList on (read at every refresh), the declarative
//   file table (FileTableView) of that tab stands there instead of the
//   list, at the pane's row icon size. In the preview mode the preview
//   split (PreviewSplitView) of that tab stands there, under the same
//   conditions. While the pane has a tool,
//   the tool's view (PaneToolView) stands where the list would, and
//   while it has a page, the page (PanePageView), made for it and gone
//   with it. Every tool tab of the pane has its page (ToolTabView), made
//   with the tab and kept until the tab goes, so a tool's job runs on
//   while another tab is in front; only the active tab's page is shown.
// - A left or right press anywhere in the padded pane makes it the active
//   side, unless a sheet is shown; a click that reaches the card's content
//   makes it active even then. A hidden pane takes neither.
// - When the active tab's folder or the active tab changes, the pane's page
//   and tool are closed.
// - The header shows no path bar while a tool tab is in front. Behind it
//   lies frosted glass (scrollEdgeGlass) unless the pane lists files in a
//   list mode with no page, pane tool or tool tab: solid in the icons mode
//   and under a tool tab, tinted with the pane colour at 20 % on glass
//   themes and 45 % on the others. The content starts below the header.
// - A PaneMarker of the side lies behind everything, over the whole pane;
//   it is hidden with the pane.
// - Main thread only.
class PaneView : public QWidget {
    Q_OBJECT
public:
    PaneView(AppState& app, PaneSide side, QWidget* parent = nullptr);
    ~PaneView() override;

    PaneSide side() const { return side_; }
    PaneModel& pane() const;

    // The padding around the card; none: top 0, leading 2 with the sidebar
    // shown (else 6), bottom 6, trailing 6.
    void setEdges(const std::optional<QMargins>& edges);
    QMargins edges() const;
    // A hidden pane stays built, off screen, and takes no clicks.
    void setPaneHidden(bool hidden);
    bool paneHidden() const { return hidden_; }

    // The list layout of a view mode; none for icons and preview.
    static std::optional<FileListLayout> layoutFor(ViewMode mode);
    // The media table of a view mode; none for the others.
    static std::optional<FileTableKind> mediaKindFor(ViewMode mode);

    QWidget& card() const { return *card_; }
    PaneHeader& header() const { return *header_; }
    FileListView& fileList() const { return *fileList_; }
    FileGridView& grid() const { return *grid_; }
    FileTableView& table() const { return *table_; }
    PreviewSplitView& previewSplit() const { return *previewSplit_; }
    // The media table of the images, video or slides mode while
    // `classicFileList` is on; none otherwise.
    FileTableView* mediaTable() const { return mediaTable_; }
    PaneEmptyState& emptyState() const { return *emptyState_; }
    PaneFrame& frame() const { return *frame_; }
    PaneMarker& marker() const { return *marker_; }
    PaneToolView& toolView() const { return *toolView_; }
    // The pane's page while it has one (and no tool tab is in front).
    PanePageView* pageView() const { return pageView_; }
    // The page of one of the pane's tool tabs; none for another tab.
    ToolTabView* toolTabView(const TabModel* tab) const;
    // "Trust This Certificate…", shown while the active tab's listing of a
    // saved server failed over its certificate.
    StripButton& trustButton() const { return *trustButton_; }
    // The work copy bar under the path bar, while the active tab's folder
    // (not a tool tab's) lies inside a tracked work copy; none otherwise.
    WorkCopyBar* workCopyBar() const { return workCopyBar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void watchActiveTab();
    // Brings every layer in line with the models.
    void refresh();
    void placeCard();
    void closePageAndTool();
    // Keeps one page for every tool tab of the pane; only the active tab's
    // is shown.
    void showToolTabs(TabModel* active);
    void clickActivation();
    void refreshHeader(TabModel& tab);
    void showMediaTable(std::optional<FileTableKind> kind, TabModel* tab, double iconSize);
    void trustCertificate();
    void showPage(const std::optional<PanePage>& page);
    // Asks, off the main thread, where the tab's folder leads once links
    // are resolved, then shows the bar of the copy holding it.
    void showWorkCopyBar(TabModel* tab);
    void placeWorkCopyBar();

    AppState& app_;
    const PaneSide side_;
    std::optional<QMargins> edges_;
    bool hidden_ = false;
    FileListLayout lastListLayout_ = FileListLayout::files;
    QWidget* card_;
    PaneHeader* header_;
    FileListView* fileList_;
    FileGridView* grid_;
    FileTableView* table_;
    PreviewSplitView* previewSplit_;
    FileTableView* mediaTable_ = nullptr;
    PaneEmptyState* emptyState_;
    PaneFrame* frame_;
    PaneClickDetector* clicks_;
    PaneMarker* marker_;
    PaneToolView* toolView_;
    PanePageView* pageView_ = nullptr;
    std::map<TabModel*, QPointer<ToolTabView>> toolTabViews_;
    StripButton* trustButton_;
    WorkCopyBar* workCopyBar_ = nullptr;
    QPointer<TabModel> barTab_;
    QUrl barAskedFor_;
    std::optional<QString> barFolder_;
    QPointer<TabModel> activeTab_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
