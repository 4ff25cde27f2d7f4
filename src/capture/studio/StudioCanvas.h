#pragma once

#include "capture/studio/StudioStyle.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

// Where a studio frame's parts sit: the output size a style asks for and
// the video's rectangle on it. Canvas coordinates are output pixels with
// Qt's origin at the top-left corner, y downwards. Pure; any thread.
namespace tarnwick::StudioRender {

// The largest canvas side: a style file asking for more would otherwise
// make frames no memory holds.
constexpr int kLargestCanvasSide = 8192;

// The output size: the style's aspect (the source's own when `source`, a
// square when the source gives no usable ratio) with its shorter side the
// style's outputSize, or the source's shorter side when that is 0 or less;
// each side rounded (halves away from zero), made even by dropping 1, and
// kept within 16…kLargestCanvasSide.
QSize canvasSize(const StudioStyle& style, QSizeF source);

// The video's rectangle: the source fitted, aspect kept, into the canvas
// less the style's padding × the shorter side on every side, centred, then
// grown to whole pixels. The whole canvas when the padded area is 1 pixel or
// less across, or the source has no size.
QRect videoFrame(const StudioStyle& style, QSizeF source, QSize canvas);

} // namespace tarnwick::StudioRender
