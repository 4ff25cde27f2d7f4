#pragma once

#include "capture/studio/StudioPicture.h"

#include <QColor>
#include <QPointF>

#include <optional>

namespace tarnwick::StudioRender {

// An arrow from `from` to `to` (canvas points), `lineWidth` pixels wide
// with round caps and a filled head of min(0.45 × length, 3.2 × width) at a
// half-angle of 0.45 radian, on a whole-pixel picture reaching 4 widths
// past its ends. None when its ends are 2 widths apart or less, or when the
// picture would be 8000 pixels or more across. Any thread.
std::optional<StudioPicture> arrowPicture(const QColor& color, QPointF from, QPointF to, double lineWidth);

} // namespace tarnwick::StudioRender
