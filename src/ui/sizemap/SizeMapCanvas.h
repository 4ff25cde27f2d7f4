#pragma once

#include "core/files/SizeNode.h"
#include "ui/sizemap/SizeTile.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarnwick {

class SizeMapModel;

// The treemap of a size map: the model's tiles for the canvas's size,
// painted in one widget, with the hover, the clicks and the empty-state
// text on top.
//
// Contract:
// - A pointer move sets the model's hovered id to the tile under it (inner
//   tiles before their folder tile), none over no tile; leaving clears it.
// - A left press on a tile with an item remembers the item (`lastClicked`)
//   and calls `click` with it; the grouped tile and empty space do nothing
//   and keep what was remembered. The second press of a double-click is a
//   double-click, never a second click: it calls `doubleClick` with the
//   remembered item.
// - Repaints on every change of the tree, the hover and the selection. The
//   tiles without marks are kept as an image per tree revision, shown
//   folder, size and theme; a change of hover or selection repaints only
//   the tiles marked before and after it, drawing the marked ones again
//   (with the tiles inside them) over that image.
// - Without tiles it writes the empty text: "Scanning…" while the model
//   scans, else "Nothing to show here".
// Main thread.
class SizeMapCanvas : public QWidget {
    Q_OBJECT
public:
    using NodeAction = std::function<void(const std::shared_ptr<SizeNode>&)>;

    SizeMapCanvas(SizeMapModel& model, bool inTab, NodeAction click, NodeAction doubleClick,
                  QWidget* parent = nullptr);

    const std::shared_ptr<SizeNode>& lastClicked() const { return lastClicked_; }
    // The empty-state text shown now; empty with tiles on the canvas.
    QString emptyText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The tiles drawn with a mark over the image.
    QList<SizeTile> markedTiles(const QList<SizeTile>& tiles) const;
    // The pixels the tiles cover.
    static QRegion area(const QList<SizeTile>& tiles);

    SizeMapModel& model_;
    const bool inTab_;
    NodeAction click_;
    NodeAction doubleClick_;
    std::shared_ptr<SizeNode> lastClicked_;
    // The memory `layer_` lies in, as large as the canvas or larger.
    QImage layerMemory_;
    QImage layer_;
    QString layerKey_;
    // What the marked tiles covered when last painted or marked.
    QRegion markedArea_;
    int themeGeneration_ = 0;
};

} // namespace tarnwick
