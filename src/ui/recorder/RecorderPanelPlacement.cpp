/*
 * Picks the recorder panel's rectangle by listing candidate spots in order of preference and
 * taking the first that misses the recorded area and lies whole on one screen.
 */
#include "ui/recorder/RecorderPanelPlacement.h"

#include <algorithm>

namespace tarnwick::RecorderPanelPlacement {
namespace {

QRect spotOn(const QRect& usable)
{
    // bottom() is the last row inside a QRect, so + 1 gives the edge: a usable area of 1920 × 1040
    // at 0, 0 puts the panel at 790, 928.
    return QRect(usable.center().x() + 1 - size.width() / 2, usable.bottom() + 1 - 48 - size.height(), size.width(),
                 size.height());
}

} // namespace

QRect frame(const std::optional<QRectF>& area, const QList<Screen>& screens, qsizetype primary)
{
    if (screens.isEmpty())
        return QRect(QPoint(0, 0), size);
    // An index out of range goes to the nearest valid one: -1 means the first screen.
    const qsizetype first = std::clamp<qsizetype>(primary, 0, screens.size() - 1);
    const QRect home = spotOn(screens[first].usable);
    if (!area)
        return home;
    QList<QRect> candidates{home};
    for (qsizetype index = 0; index < screens.size(); ++index) {
        if (index != first)
            candidates.append(spotOn(screens[index].usable));
    }
    // Rounded outward, so a pixel the area only partly covers counts as covered.
    const QRect covered = area->toAlignedRect();
    const int left = covered.center().x() + 1 - size.width() / 2;
    candidates.append(QRect(QPoint(left, covered.bottom() + 1 + 8), size));
    candidates.append(QRect(QPoint(left, covered.top() - 8 - size.height()), size));
    for (const QRect& candidate : candidates) {
        if (candidate.intersects(covered))
            continue;
        if (std::any_of(screens.cbegin(), screens.cend(),
                        [&](const Screen& screen) { return screen.frame.contains(candidate); }))
            return candidate;
    }
    return home;
}

} // namespace tarnwick::RecorderPanelPlacement
