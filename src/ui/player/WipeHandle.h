#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>
#include <utility>

namespace tarnwick {

class FrameCanvas;
class SequencePlayer;

// The divider of the A/B wipe, laid over the player's canvas: a white line
// 2 points wide at 80 % as high as the canvas, where the renderer splits
// the picture (the wipe's fraction of the picture's width on screen, or
// of the canvas's width while there is no picture). Dragging it, from 10
// points on, sets the wipe to the pointer's fraction there, pinned at 0
// and 1. It takes the pointer only within a few points of the line, so
// the rest of the picture still probes, pans and zooms. Main thread.
class WipeHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGrip = 12;
    static constexpr double kLineWidth = 2;
    static constexpr double kDragDistance = 10;

    WipeHandle(SequencePlayer& player, FrameCanvas& canvas);

    // The line's centre in the canvas's coordinates.
    double lineX() const;
    // The wipe a pointer at `x` of the canvas asks for, within 0…1.
    double wipeAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the wipe's 0 and 1 are on the canvas: left edge and width.
    std::pair<double, double> span() const;
    void place();

    SequencePlayer& player_;
    FrameCanvas& canvas_;
    std::optional<QPointF> pressedAt_;
    bool dragging_ = false;
};

} // namespace tarnwick
