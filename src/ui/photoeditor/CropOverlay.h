#pragma once

#include "media/photo/PhotoGeometry.h"
#include "ui/photoeditor/CropDrag.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// The crop frame over the picture shown at `frame`: the cut-away part
// darkened by half, the crop's 1.5-point white border and four white
// 12-point corner handles. Dragging inside the crop moves it, dragging a
// handle resizes it, by CropDrag's rule; a drag begins once the pointer has
// gone 10 points from its press, from the crop as it was then, and each
// move writes the crop through the binding. Presses outside the crop pass
// through. Main thread.
class CropOverlay : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<PhotoRect()> get;
        std::function<void(PhotoRect)> set;
    };
    static constexpr double kHandle = 12;
    static constexpr double kBorder = 1.5;

    explicit CropOverlay(Binding crop, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame);
    const QRectF& frame() const { return frame_; }
    void setRatio(std::optional<double> ratio) { ratio_ = ratio; }
    std::optional<double> ratio() const { return ratio_; }

    // The crop on screen, and where a press there would take hold.
    QRectF cropRect() const;
    std::optional<CropDrag::Grip> gripAt(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Binding crop_;
    QRectF frame_;
    std::optional<double> ratio_;
    // The press: where and what it took hold of; the drag's start crop once
    // the pointer has gone far enough.
    std::optional<CropDrag::Grip> grip_;
    QPointF pressedAt_;
    std::optional<PhotoRect> start_;
};

} // namespace tarnwick
