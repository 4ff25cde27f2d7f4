#pragma once

#include <QImage>
#include <QPointF>
#include <QVideoFrame>
#include <QWidget>

#include <functional>
#include <optional>

class QVideoSink;

namespace tarnwick {

// The camera bubble's window: a circle of 170 (a window mask, so the corners
// are not there for clicks either), dark at 60 % until a picture comes, the
// camera's picture filling it (cropped, never letterboxed), a white ring at
// 85 % over it inside a dark hairline. Dragged with the mouse; never focused. Main thread.
class CameraBubbleView : public QWidget {
    Q_OBJECT
public:
    CameraBubbleView();

    // Shows the sink's pictures from now on; a second sink is ignored.
    void showPictures(QVideoSink& sink, bool mirrored);
    bool showsPictures() const { return attached_; }
    // Told with the new frame after each drag step.
    void setOnDragged(std::function<void(const QRect&)> onDragged) { onDragged_ = std::move(onDragged); }

    // A picture fitted into a square of `side` pixels: scaled to cover it,
    // centred and cropped, mirrored left to right when asked.
    static QImage filled(const QImage& picture, int side, bool mirrored);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void take(const QVideoFrame& frame);
    void convert(const QVideoFrame& frame);

    bool translucent_;
    bool attached_ = false;
    bool mirrored_ = false;
    // A picture is being made on the work pool; the newest frame that came
    // meanwhile waits, older ones are dropped.
    bool converting_ = false;
    std::optional<QVideoFrame> waiting_;
    QImage picture_;
    std::optional<QPointF> grab_;
    std::function<void(const QRect&)> onDragged_;
};

} // namespace tarnwick
