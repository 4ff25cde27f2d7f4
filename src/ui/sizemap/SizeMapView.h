#pragma once

#include "core/files/SizeNode.h"
#include "core/journal/JournalEntry.h"
#include "core/panes/PaneSide.h"
#include "state/AppNotice.h"
#include "ui/sizemap/SizeMapModel.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QHBoxLayout;

namespace tarnwick {

class AppState;
class GlyphImage;
class MenuModel;
class PaneModel;
class SheetButton;
class SizeMapCanvas;
class SizeMapList;
class SizeMapListModel;
class StripButton;
class ThemeText;
class ToolHero;
class ToolTabJob;

// Where the space of a folder goes: a header, the treemap with the list of
// the shown folder's items beside it, and a status line. It stands in place
// of a pane's list (`inTab` false: a bar with the trail, the size, the
// scan text, Stop, Rescan and Close) or in a tool tab (`inTab` true: the
// hero and a status row, no trail and no Close).
//
// Contract:
// - Shown with a model that has no tree and is not scanning, it scans;
//   hidden, it stops the scan and keeps what was counted.
// - A click on a folder tile or row zooms into it (an inner folder: two
//   levels at once), on a file selects it; a double-click on a file shows
//   it in its pane. Ctrl+Up and Delete zoom out while the view has the
//   focus; Esc closes a pane's map.
// - In a tool tab with a source side, the map follows the folder of the
//   source pane's active tab (zoom inside the scanned folder, a new scan
//   elsewhere) and zooming moves that tab, unless it already shows the
//   folder, so the two never chase each other. In a pane neither happens.
// - Move to Trash (right-click on a tile) asks first, then on a worker
//   thread looks at the item again (it must still be what the scan saw:
//   not a link now, a folder still a folder, a file still of its size),
//   moves it with the journal recording and judges by whether anything is
//   left at its path. A moved item leaves the map at once and the notice
//   "Size Map" offers Undo once, which puts it back through the journal,
//   refreshes the panes and scans again.
// Main thread; the state and the pane outlive it.
class SizeMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kNoticeSeconds = 6;
    static constexpr int kListWidth = 260;

    SizeMapView(AppState& app, const QUrl& folder, PaneModel& pane, std::optional<PaneSide> source, bool inTab,
                std::function<void()> close, SizeMapModel::Setup setup = {}, QWidget* parent = nullptr);
    ~SizeMapView() override;

    // Shows the item in the source pane (the hosting pane without one):
    // closes that pane's tool, opens the item's folder and selects it; a
    // source pane becomes the active side.
    void showInPane(const QUrl& url);
    // The status line: the hovered item ("~/Movies/Trips — 12.4 GB · 318
    // files"), the grouped tile's note, else the shown folder's path; a
    // blank without a tree.
    QString statusText() const;
    // The item a tile id stands for inside the shown folder.
    static std::shared_ptr<SizeNode> nodeForTileID(const QString& id, const std::shared_ptr<SizeNode>& shown);
    // The right-click menu of the hovered tile on a canvas of that size:
    // "Show in Pane", "Zoom In" for a folder, a separator, "Move to Trash";
    // nothing over the grouped tile or no tile.
    void tileMenu(MenuModel& menu, double width, double height);
    // Asks to move the item to the Trash, then moves it.
    QCoro::Task<> askToTrash(std::shared_ptr<SizeNode> node);
    // Looks at the item again and moves it without asking.
    QCoro::Task<> trashNode(std::shared_ptr<SizeNode> node);
    // Takes a move back through the journal.
    QCoro::Task<> undoTrash(JournalEntry entry);

    SizeMapModel& model() const { return *model_; }
    bool inTab() const { return inTab_; }
    const std::optional<PaneSide>& source() const { return source_; }
    // The item waiting for the confirmation; none when nothing is asked.
    const std::shared_ptr<SizeNode>& confirmTrash() const { return confirmTrash_; }
    const std::shared_ptr<SizeNode>& lastClicked() const;
    SizeMapCanvas& canvas() const { return *canvas_; }
    SizeMapList& list() const { return *list_; }
    ThemeText& summaryLabel() const { return *summary_; }
    ThemeText& scanLabel() const { return *scanText_; }
    ThemeText& skippedLabel() const { return *skipped_; }
    ThemeText& statusLabel() const { return *status_; }
    // The pane bar's: none in a tool tab.
    QWidget* breadcrumb() const { return crumbs_; }
    StripButton* closeButton() const { return close_; }
    // Stop and Rescan of either header.
    QAbstractButton& stopButton() const { return *stop_; }
    QAbstractButton& rescanButton() const { return *rescan_; }
    // The tool tab's: none in a pane.
    ToolHero* hero() const { return hero_; }
    ThemeText* stallLabel() const { return stall_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Bar;
    class StatusStrip;

    QWidget* makePaneBar();
    QWidget* makeToolHeader();
    void clickNode(const std::shared_ptr<SizeNode>& node);
    void openNode(const std::shared_ptr<SizeNode>& node);
    void refresh();
    void rebuildTrail();
    std::optional<QUrl> sourceFolder() const;
    void followSource();
    void moveSource();
    QString summaryText() const;
    QString skippedNote() const;
    void watchSourceTab();
    void notify(const QString& title, const QString& text, bool failed,
                std::optional<AppNotice::Action> action = std::nullopt);
    static QCoro::Task<> ask(QPointer<SizeMapView> view, std::shared_ptr<SizeNode> node);
    static QCoro::Task<> move(QPointer<SizeMapView> view, std::shared_ptr<SizeNode> node);
    static QCoro::Task<> undo(QPointer<AppState> app, QPointer<SizeMapModel> model, JournalEntry entry);

    AppState& app_;
    PaneModel& pane_;
    const std::optional<PaneSide> source_;
    const bool inTab_;
    std::function<void()> close_action_;
    SizeMapModel* model_;
    SizeMapListModel* rows_;
    ToolTabJob* job_ = nullptr;
    std::shared_ptr<SizeNode> confirmTrash_;
    bool moving_ = false;

    ToolHero* hero_ = nullptr;
    GlyphImage* symbol_ = nullptr;
    ThemeText* title_ = nullptr;
    QWidget* crumbs_ = nullptr;
    QHBoxLayout* crumbRow_ = nullptr;
    ThemeText* summary_ = nullptr;
    ThemeText* scanText_ = nullptr;
    ThemeText* skipped_ = nullptr;
    ThemeText* stall_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    QAbstractButton* rescan_ = nullptr;
    StripButton* close_ = nullptr;
    SizeMapCanvas* canvas_ = nullptr;
    SizeMapList* list_ = nullptr;
    ThemeText* status_ = nullptr;
    QList<QString> trailShown_;
    QPointer<QObject> watchedTab_;
    std::optional<QUrl> sourceFolder_;
};

} // namespace tarnwick
