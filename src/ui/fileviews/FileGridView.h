#pragma once

#include "core/files/FileItem.h"
#include "core/panes/PaneSide.h"
#include "ui/fileviews/GridGeometry.h"
#include "ui/fileviews/GridMove.h"
#include "ui/fileviews/InlineRenameField.h"
#include "ui/fileviews/LiveFilterKeys.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

namespace tarnwick {

class AppState;
class FileContextMenuHost;
class TabModel;
class ThumbView;

// A pane's listing in the icons mode: the tab's displayItems as a grid of
// GridCells whose columns follow the width (GridGeometry), laid out and
// painted only where they are on screen, with a small overscan.
//
// Contract:
// - Clicks: a press on a cell makes the side active and takes the focus;
//   Shift with an anchor selects the run from the anchor (indexRange), Ctrl
//   toggles the item, a plain press selects it alone; the last two move
//   the anchor and the cursor to it. A double click opens that one item
//   (OpeningCommands::openSelection). A click on empty space empties the
//   selection and forgets anchor and cursor. A context press (a right
//   press, or Meta and a left press) settles the selection and opens the
//   file or background menu (FileContextMenuHost::open).
// - Keys, not repeats, none while a text object has the focus or the tab
//   edits a comment: Space (no modifier) is SelectionCommands::spaceAction; Return
//   opens or renames the selection, only with no modifier and something
//   selected (Delete and Backspace are the command table's); the arrows,
//   Home, End and the page keys (Shift allowed, no Ctrl, Alt or Meta) move
//   the cursor (move) and are taken even at an edge. What they leave goes to the
//   view's LiveFilterKeys, and what that leaves passes on outward.
// - A drag from empty space of at least 3 points draws the rubber band
//   (the accent at 0.14 inside a 1-point line at 0.85, at least 1 point
//   each way) and selects the laid-out cells it touches, added to the
//   selection of the drag's start when Shift or Ctrl was held then; the
//   selection is written only when it changes, never holds the parent
//   entry, and at the end the first selected item becomes anchor and
//   cursor. A drag from a cell drags that file (dragData).
// - A drop on a folder cell goes to PaneDrop::drop with that folder; the
//   cell under the drag is the tab's dropHover.
// - Every change of the tab's selection tells the state's selection
//   follower; one selected item that is shown becomes the cursor, and
//   while the grid has the focus it is scrolled into view, by the least
//   scroll. Nothing else scrolls the grid.
// - The cursor and anchor are items, not positions: a re-sort or a filter
//   moves them with their items, and one no longer shown counts as none.
//   They are forgotten when the folder changes. "fileGridViewFocusRequest"
//   for the side gives the grid the focus, and so does showing it in the
//   active pane; "fileGridViewNavigate" moves the cursor of the active
//   side's grid.
// - The tab's rename shows an InlineRenameField over the cell's name.
// Main thread.
class FileGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    FileGridView(AppState& app, PaneSide side, QWidget* parent = nullptr,
                 std::shared_ptr<Clock> typingClock = Clock::system());
    ~FileGridView() override;

    // Shows the tab (none: nothing) with icons `iconSize` points wide.
    void setTab(TabModel* tab, double iconSize);
    TabModel* tab() const { return tab_; }
    PaneSide side() const { return side_; }
    double iconSize() const { return iconSize_; }

    int columnCount() const;
    int nameLimit() const;
    GridGeometry gridGeometry() const;
    // Where the anchor and cursor items stand among the shown items now;
    // none for none, or for an item no longer shown.
    std::optional<qsizetype> anchor() const { return positionOf(anchor_); }
    std::optional<qsizetype> cursor() const { return positionOf(cursor_); }
    // The cell's frame in the viewport, as it is scrolled now.
    QRect cellRect(qsizetype index) const;
    // The rubber band in the grid's content; none while no drag runs.
    const std::optional<QRectF>& marquee() const { return marquee_; }
    // The cells laid out now: the rows on screen and a few around them, as
    // positions [first, end) of the shown items.
    std::pair<qsizetype, qsizetype> laidOut() const { return laidOut_; }
    const LiveFilterKeys& filterKeys() const { return filterKeys_; }
    InlineRenameField* renameField() const { return renameField_; }

    // The keyboard move of the cursor over the shown items.
    void move(GridMove move, bool extend);

    // What dragging `item` carries: its file URL and our drag marker; none
    // for the parent entry, a collapsed sequence or a file on a server.
    static QMimeData* dragData(const FileItem& item);

    // Rows painted beyond those on screen, above and below.
    static constexpr int kOverscanRows = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void watchTab();
    void folderChanged();
    void itemsChanged();
    void selectionChanged();
    void renamingChanged();
    void relayout();
    void placeRenameField();
    bool handleKey(const QKeyEvent& event);
    void clickCell(qsizetype index, Qt::KeyboardModifiers modifiers);
    void clickEmpty();
    void marqueeChanged(QPointF start, QPointF current, Qt::KeyboardModifiers modifiers);
    void marqueeEnded();
    void startDrag(const FileItem& item);
    std::optional<qsizetype> currentIndex() const;
    // The position of the item among the shown items, the cells on screen
    // looked at first; none when it is not shown.
    std::optional<qsizetype> positionOf(const std::optional<QUrl>& url) const;
    std::optional<qsizetype> indexAt(QPoint viewportPoint) const;
    // Viewport and content coordinates.
    QPointF toContent(QPointF viewportPoint) const;
    std::optional<QUrl> dropFolderAt(QPoint viewportPoint) const;
    void setDropHover(const std::optional<QUrl>& folder);
    void activate();
    ThumbView& thumbFor(const FileItem& item);

    AppState& app_;
    const PaneSide side_;
    QPointer<TabModel> tab_;
    double iconSize_ = 64;
    double cellHeight_ = 0;
    LiveFilterKeys filterKeys_;
    FileContextMenuHost* menus_;
    QList<QMetaObject::Connection> tabWatch_;
    std::optional<QUrl> anchor_;
    std::optional<QUrl> cursor_;
    std::pair<qsizetype, qsizetype> laidOut_{0, 0};

    // The press that may become a click, a drag of a file or a band.
    enum class Press { none, cell, empty, band };
    Press press_ = Press::none;
    QPoint pressPoint_;
    QPointF pressContent_;
    qsizetype pressIndex_ = -1;
    std::optional<quint64> lastPress_;
    std::optional<QRectF> marquee_;
    QSet<QUrl> marqueeBase_;

    QHash<QUrl, ThumbView*> thumbs_;
    QPointer<InlineRenameField> renameField_;
};

} // namespace tarnwick
