#pragma once

#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tarnwick {

// The player window's picture area: the rendered frame on black, fitted or
// at a zoom, panned, its pixels stretched by the pixel aspect. The pointer
// probes the pixel under it, a drag pans, the wheel zooms about the pointer
// and a pinch about the picture's centre; keys go to the player view first.
//
// Contract: zoom and pan belong to the player view; the canvas reports
// every change it makes through `zoomed` and takes them back through
// `setZoom`. Below a scale of 1 the picture is drawn smoothly, from 1 up
// its pixels stay sharp squares. Main thread.
class FrameCanvas : public QWidget {
    Q_OBJECT
public:
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    explicit FrameCanvas(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setZoom(double zoom, QSizeF pan);
    double zoom() const { return zoom_; }
    QSizeF pan() const { return pan_; }
    void setPixelAspect(double aspect);
    double pixelAspect() const { return pixelAspect_; }
    void setKeyHandler(KeyHandler handler) { keys_ = std::move(handler); }

    // Where the picture is drawn now, and its scale on screen.
    QRectF imageRect() const;
    double effectiveScale() const;
    // Whether the last paint drew the picture smoothly.
    bool drewSmoothly() const { return smooth_; }

Q_SIGNALS:
    void zoomed(double zoom, QSizeF pan);
    // The pixel under the pointer, or none.
    void probed(std::optional<QPoint> pixel);
    // The picture may be drawn somewhere else now: a new size, zoom, pan,
    // aspect or canvas size.
    void placed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void report();

    QImage image_;
    double zoom_ = 0;
    QSizeF pan_{0, 0};
    double pixelAspect_ = 1;
    KeyHandler keys_;
    std::optional<QPointF> dragStart_;
    bool smooth_ = false;
};

} // namespace tarnwick
