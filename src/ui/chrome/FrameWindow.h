#pragma once

#include <QWidget>

namespace tarnwick {

class WindowCorners;

// A top-level window without the system's title bar or buttons, in the
// theme's rounded corners (WindowCorners), that draws its own window
// buttons where its content wants them. Ctrl+W closes it at once, asking
// nobody; closing only hides it, so it can be shown again as it was.
// Ctrl+M minimises it. Main thread.
class FrameWindow : public QWidget {
    Q_OBJECT
public:
    explicit FrameWindow(QWidget* parent = nullptr);

    WindowCorners& corners() const { return *corners_; }

private:
    WindowCorners* corners_;
};

} // namespace tarnwick
