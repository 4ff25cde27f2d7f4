/*
 * Computes the bubble's two resting places, inside the recorded area and just outside it, from
 * rectangles alone.
 */
#include "ui/recorder/BubblePlacement.h"

#include <cmath>

namespace tarnwick {

namespace {

constexpr int inset = 40;
constexpr int gap = 8;

} // namespace

QRect BubblePlacement::startFrame(const QRectF& area)
{
    const int right = int(std::lround(area.x() + area.width()));
    const int bottom = int(std::lround(area.y() + area.height()));
    // An area of 1920 × 1080 at the origin gives 1920 - 40 - 170 = 1710 and 1080 - 40 - 170 = 870.
    return QRect(right - inset - side, bottom - inset - side, side, side);
}

std::optional<QRect> BubblePlacement::outsideFrame(const QRectF& area, const QList<QRect>& screens)
{
    // Rounds outwards, so partly covered pixels count as recorded.
    const QRect recorded = area.toAlignedRect();
    // One past the last pixel, unlike QRect::right().
    const int right = recorded.x() + recorded.width();
    const int bottom = recorded.y() + recorded.height();
    const QRect places[] = {
        QRect(right + gap, bottom - side, side, side),
        QRect(right - side, bottom + gap, side, side),
        QRect(right + gap, bottom + gap, side, side),
    };
    for (const QRect& place : places) {
        if (place.intersects(recorded))
            continue;
        for (const QRect& screen : screens)
            if (screen.contains(place))
                return place;
    }
    return std::nullopt;
}

} // namespace tarnwick
