#pragma once

#include "core/theme/ThemeStyle.h"

#include <QObject>

class QWidget;

namespace tarnwick {

class RoundedWindow;

// The main window's corners in the theme's rounding: 20 points in the
// instrument style, 14 in the teenage style, 16 in every other. The window
// is masked to the rounded outline (its children paint up to its edges, so
// it could not paint the shape itself); maximised, full screen or in the
// desktop's frame (not frameless) it is square. `refresh` takes the radius of the current style and the window's
// state anew; the chrome runs it on theme changes and window-state changes.
// Made before the window is first shown. Main thread.
class WindowCorners : public QObject {
    Q_OBJECT
public:
    explicit WindowCorners(QWidget& window);

    static double cornerRadius(ThemeStyle style);

    // The radius the window shows now; 0 while it is square.
    double radius() const;
    void refresh();

private:
    QWidget& window_;
    RoundedWindow* outline_;
};

} // namespace tarnwick
