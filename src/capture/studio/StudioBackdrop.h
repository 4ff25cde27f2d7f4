#pragma once

#include "capture/studio/StudioStyle.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The pictures behind and over a studio frame that depend only on the
// style and the canvas. Premultiplied ARGB32; pure; any thread.
namespace tarnwick::StudioRender {

// A 0xRRGGBB colour (the top byte ignored), opaque.
QColor studioColor(quint32 rgb);

// The canvas-sized backdrop: the style's colour; or its picture (upright,
// scaled to cover the canvas, centred, laid on black); or, also when the
// picture cannot be read, its gradient preset (index clamped to the six)
// from the top-left corner to the bottom-right.
QImage backgroundPicture(const StudioStyle& style, QSize canvas);

// The click ring, `side` pixels square: a white disc at 28 % inside an
// opaque white ring 0.07 × side wide.
QImage ringPicture(int side);

} // namespace tarnwick::StudioRender
