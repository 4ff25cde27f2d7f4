#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace tarnwick {

// An area of a title row by which its window is dragged: a press starts the
// window manager's move (QWindow::startSystemMove); where there is none to
// ask (a bare X server, the offscreen platform) the window follows the
// pointer itself until the button is released. A double click zooms the
// window instead (maximised ⇄ normal); a triple click drags again. Children
// that take no mouse events leave them to the area. Main thread.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragArea(QWidget* parent = nullptr);

    // Maximises `window`, or brings a maximised one back to its normal size;
    // without a window manager to ask, through zoomByItself.
    static void zoom(QWidget& window);
    // The same done by the window itself: it takes its screen's available
    // area and, restored, the place and size it had before.
    static void zoomByItself(QWidget& window);

    // Whether the window is following the pointer without a window manager.
    bool isFollowing() const { return grab_.has_value(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the pointer and the window were when the drag began.
    struct Grab {
        QPoint pointer;
        QPoint window;
    };
    std::optional<Grab> grab_;
};

} // namespace tarnwick
