#pragma once

#include "media/photo/PhotoGeometry.h"
#include "ui/photoeditor/PictureMapping.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPainter;

namespace tarnwick {

class PhotoEditorController;

// The host the Layers panel puts over the picture: it maps between canvas
// pixels and its own points (scale = the picture's width on screen ÷ the
// canvas width, 1 for none), takes the pointer over its whole rectangle and
// hands drags, drops of files and its drawing to `Handlers`; without them
// it draws nothing and a drag or drop does nothing.
//
// Contract: a press and every move while pressed report the drag's start
// and its location now (in points); the release reports its end. Dropped
// file URLs are accepted only when the drop handler answers true.
// Main thread; the controller outlives the host.
class LayerCanvas : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(QPainter&, const LayerCanvas&)> paint;
        std::function<void(QPointF start, QPointF location, const LayerCanvas&)> dragChanged;
        std::function<void(const LayerCanvas&)> dragEnded;
        std::function<bool(const QList<QUrl>&, QPointF location, const LayerCanvas&)> drop;
    };

    LayerCanvas(PhotoEditorController& editor, Handlers handlers = {}, QWidget* parent = nullptr);

    void setImageRect(const QRectF& rect);
    const QRectF& imageRect() const { return rect_; }
    PictureMapping mapping() const;
    double scale() const;
    QPointF toView(PhotoPoint point) const;
    PhotoPoint toCanvas(QPointF location) const;

Q_SIGNALS:
    void imageRectChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PhotoEditorController& editor_;
    Handlers handlers_;
    QRectF rect_;
    std::optional<QPointF> start_;
};

} // namespace tarnwick
