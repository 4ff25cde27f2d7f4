#pragma once

#include "ui/player/HudLines.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QPainter;

namespace tarnwick {

// The HUD box over the player's picture: its lines stacked from the top
// left, white in the interface font at 11 points (an error red), in a box
// of black at 55 % rounded by the theme's style (10 instrument, 4 teenage,
// else 6). It takes no mouse input, so the picture under it still probes
// and zooms. Main thread.
class PlayerHud : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kSpacing = 3;
    static constexpr int kGap = 4;

    explicit PlayerHud(QWidget* parent = nullptr);

    void setLines(std::vector<HudLine> lines);
    const std::vector<HudLine>& lines() const { return lines_; }

    // The boxes of the picture's overlays: black at 55 %, the style's
    // radius, inside `rect`.
    static void paintBox(QPainter& painter, const QRectF& rect);
    // The desktop's standard red, green and blue, as bright on black.
    static const QColor& red();
    static const QColor& green();
    static const QColor& blue();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<HudLine> lines_;
};

} // namespace tarnwick
