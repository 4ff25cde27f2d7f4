#include "ui/sizemap/SizeTilePixels.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tarnwick {
namespace {

// Source-over of premultiplied pixels, rounded as the raster engine rounds
// (its BYTE_MUL).
QRgb over(QRgb source, QRgb under)
{
    if (source >= 0xff000000)
        return source;
    if (source == 0)
        return under;
    const uint keep = qAlpha(~source);
    quint64 t = ((quint64(under) | (quint64(under) << 24)) & 0x00ff00ff00ff00ffULL) * keep;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return source + (uint(t) | uint(t >> 24));
}

// The pixels [x1, x2) of a row, inside [0, width), written over with one
// pixel; four pixels a store where it is opaque, as the bodies of the tiles
// cover most of a map.
void span(QRgb* row, int x1, int x2, int width, QRgb pixel)
{
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width);
    if (x1 >= x2 || pixel == 0)
        return;
    if (qAlpha(pixel) != 255) {
        for (int x = x1; x < x2; ++x)
            row[x] = over(pixel, row[x]);
        return;
    }
    const std::array<QRgb, 4> four{pixel, pixel, pixel, pixel};
    int x = x1;
    for (; x + 4 <= x2; x += 4)
        std::memcpy(row + x, four.data(), sizeof four);
    for (; x < x2; ++x)
        row[x] = pixel;
}

// `count` picture pixels blended over the row from `x`, inside [0, width).
void blend(QRgb* row, int x, int width, const QRgb* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        if (x + i >= 0 && x + i < width)
            row[x + i] = over(pixels[i], row[x + i]);
    }
}

} // namespace

std::optional<SizeTilePixels> SizeTilePixels::of(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatioF() != 1
        || painter.hasClipping() || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.transform().type() > QTransform::TxTranslate)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const double dx = painter.transform().dx(), dy = painter.transform().dy();
    // A shared image would be copied by bits(), away from the pixels the
    // painter draws into.
    if (image->format() != QImage::Format_ARGB32_Premultiplied || !image->isDetached() || dx != std::round(dx)
        || dy != std::round(dy))
        return std::nullopt;
    return SizeTilePixels(*image, int(dx), int(dy));
}

SizeTilePixels::SizeTilePixels(QImage& image, int dx, int dy)
    : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()), dx_(dx),
      dy_(dy)
{
}

void SizeTilePixels::draw(const QRectF& r, const SizeTilePicture& picture, bool outline)
{
    // The picture's places as the painter's calls put them: its left
    // column and top row at the shape's corner less the margin, its right
    // corner `round` pixels inside the shape's right edge.
    const int corner = picture.corner, margin = picture.margin, round = corner - margin;
    const int far = picture.far();
    const int left = qRound(r.left() + dx_) - margin, top = qRound(r.top() + dy_) - margin;
    const int right = qRound(r.right() + dx_), bottom = qRound(r.bottom() + dy_) + margin;
    const int rightCorner = right - round;
    const uchar* image = picture.image.constBits();
    const qsizetype imageStride = picture.image.bytesPerLine();
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_);
        const int fromTop = y - top, fromBottom = bottom - 1 - y;
        const bool middle = fromTop >= corner && fromBottom >= corner;
        if (middle && !outline) {
            // The shape's sides and body, all fill.
            span(row, left, right, width_, picture.fill);
            continue;
        }
        const int line = middle ? corner : fromTop < corner ? fromTop : far + (corner - 1 - fromBottom);
        const SizeTilePicture::Row& runs = picture.rows.at(line);
        const auto* pixels = reinterpret_cast<const QRgb*>(image + qsizetype(line) * imageStride);
        blend(row, left + runs.clear, width_, pixels + runs.clear, runs.solid - runs.clear);
        span(row, left + runs.solid, rightCorner + runs.solidEnd, width_, runs.middle);
        blend(row, rightCorner + runs.solidEnd, width_, pixels + far + runs.solidEnd, runs.clearFrom - runs.solidEnd);
    }
}

} // namespace tarnwick
