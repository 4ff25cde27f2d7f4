#pragma once

#include "ui/recorder/ScreenOverlay.h"

#include <QPointF>

#include <optional>

namespace tarnwick {

class RegionSelector;

// One screen's overlay of the region selector: a drag begun on it belongs
// to it, and may run past its screen's edge onto a neighbour. It paints the
// screen dimmed by 35 %, and over that the dragged region undimmed with a
// light and a dark line round it and its size, or, while nothing is dragged
// out, the hint.
// Main thread.
class RegionSelectorView : public ScreenOverlay {
    Q_OBJECT
public:
    RegionSelectorView(RegionSelector& owner, QScreen& screen);

    // The region dragged so far, in the view's coordinates; none when no
    // drag runs.
    std::optional<QRectF> selection() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintLabel(QPainter& painter, const QRectF& region) const;

    RegionSelector& owner_;
    std::optional<QPointF> start_;
    std::optional<QPointF> current_;
};

} // namespace tarnwick
