#pragma once

#include "ui/recorder/ScreenOverlay.h"

namespace tarnwick {

class WindowPicker;

// One screen's overlay of the window picker: the screen dimmed by 30 %, the
// hovered window cut out of the dim with an orange outline and its title in
// a dark pill at its middle (a window across two screens shows on both), or,
// while no window is hovered, the hint at the screen's middle. Main thread.
class WindowPickerView : public ScreenOverlay {
    Q_OBJECT
public:
    WindowPickerView(WindowPicker& owner, QScreen& screen);

    // Draws a text in a dark pill centred on a point of the view.
    static void drawLabel(QPainter& painter, const QString& text, const QPointF& centre);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowPicker& owner_;
};

} // namespace tarnwick
