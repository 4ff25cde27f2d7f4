#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// The invisible strip behind every width divider of the main window: it
// shows the left-right resize cursor over its whole area, turns a press, a
// horizontal drag and a release into three callbacks, and a double click
// into a fourth when one is set. It draws nothing.
//
// Contract:
// - `onDrag` gets the horizontal distance in points from the press (not
//   from the previous move); vertical movement is ignored.
// - A double click with `onDoubleClick` set calls it and begins no drag;
//   without it, the second press begins a drag like the first.
// - Moves and releases that follow no press on the grip call nothing.
// - The tooltip is written only when it differs from the one shown.
// - Main thread only.
class ResizeGrip : public QWidget {
    Q_OBJECT
public:
    explicit ResizeGrip(QWidget* parent = nullptr);

    std::function<void()> onBegin = [] {};
    std::function<void(double)> onDrag = [](double) {};
    std::function<void()> onEnd = [] {};
    std::function<void()> onDoubleClick;

    // Sets the tooltip (none clears it), only when it changes.
    void setTip(const std::optional<QString>& tip);
    // Whether a drag is under way.
    bool isDragging() const { return startX_.has_value(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void begin(QMouseEvent* event);

    // The global x of the press that began the drag under way.
    std::optional<double> startX_;
};

} // namespace tarnwick
