/*
 * Works out the output size from the style and source, then where the video sits on that canvas.
 * canvasSize comes first, as videoFrame needs its result.
 */
#include "capture/studio/StudioCanvas.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

namespace {

double ratioOf(StudioStyle::Aspect aspect, QSizeF source)
{
    switch (aspect) {
    case StudioStyle::Aspect::wide:
        return 16.0 / 9;
    case StudioStyle::Aspect::tall:
        return 9.0 / 16;
    case StudioStyle::Aspect::square:
        return 1;
    case StudioStyle::Aspect::portrait:
        return 0.8;
    case StudioStyle::Aspect::source:
        break;
    }
    // A height of 1 or less is not divided by; the width alone serves as the ratio.
    const double ratio = source.height() > 1 ? source.width() / source.height() : source.width();
    // A source without width has no shape to keep: square, rather than an
    // endless height.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

int evenSide(double side)
{
    // Bounded while still a double, since converting a value too large for an int is undefined.
    const double bounded = std::isnan(side) ? 0 : std::min(side, double(kLargestCanvasSide));
    int whole = int(std::round(bounded));
    whole -= whole % 2;
    return std::clamp(whole, 16, kLargestCanvasSide);
}

} // namespace

QSize canvasSize(const StudioStyle& style, QSizeF source)
{
    const double ratio = ratioOf(style.aspect, source);
    const double shorter = style.outputSize > 0 ? double(style.outputSize) : std::min(source.width(), source.height());
    // The ratio is applied so that the given side stays the shorter one: 1080 gives 1920×1080 for
    // wide and 1080×1350 for portrait.
    if (ratio >= 1)
        return {evenSide(ratio * shorter), evenSide(shorter)};
    return {evenSide(shorter), evenSide(shorter / ratio)};
}

QRect videoFrame(const StudioStyle& style, QSizeF source, QSize canvas)
{
    const QRect whole(QPoint(0, 0), canvas);
    const double inset = std::min(canvas.width(), canvas.height()) * style.padding;
    const QRectF area = QRectF(whole).adjusted(inset, inset, -inset, -inset);
    if (!(area.width() > 1 && area.height() > 1 && source.width() > 0 && source.height() > 0))
        return whole;
    // The smaller ratio fits the whole source. On 1920×1080 with padding 0.1 the inset is 108 and
    // the area 1704×864, so a 1920×1080 source scales by 0.8 to 1536×864.
    const double scale = std::min(area.width() / source.width(), area.height() / source.height());
    QRectF fitted(0, 0, source.width() * scale, source.height() * scale);
    fitted.moveCenter(area.center());
    return fitted.toAlignedRect();
}

} // namespace tarnwick::StudioRender
