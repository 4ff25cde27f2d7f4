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

// `count` pixels of a row from `at` written with one opaque pixel; four
// pixels a store, as the bodies of the tiles cover most of a map.
Q_ALWAYS_INLINE void fill(QRgb* at, int count, QRgb pixel)
{
    const std::array<QRgb, 4> four{pixel, pixel, pixel, pixel};
    int x = 0;
    for (; x + 4 <= count; x += 4)
        std::memcpy(at + x, four.data(), sizeof four);
    for (; x < count; ++x)
        at[x] = pixel;
}

// The pixels [x1, x2) of a row, inside [0, width), written over with one
// pixel.
Q_ALWAYS_INLINE void span(QRgb* row, int x1, int x2, int width, QRgb pixel)
{
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width);
    if (x1 >= x2 || pixel == 0)
        return;
    if (qAlpha(pixel) == 255) {
        fill(row + x1, x2 - x1, pixel);
        return;
    }
    for (int x = x1; x < x2; ++x)
        row[x] = over(pixel, row[x]);
}

// `count` picture pixels blended over the row from `x`, inside [0, width).
Q_ALWAYS_INLINE void blend(QRgb* row, int x, int width, const QRgb* pixels, int count)
{
    const int from = std::max(0, -x), to = std::min(count, width - x);
    for (int i = from; i < to; ++i)
        row[x + i] = over(pixels[i], row[x + i]);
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
    const int first = std::max(top, 0), last = std::min(bottom, height_);
    const auto line = [this](int y) { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_); };
    // A row of the picture's: its ends from the picture, between them one
    // pixel (the fill, or a row of the outline).
    const auto pictureRow = [&](int y, int pictureLine) {
        QRgb* row = line(y);
        const SizeTilePicture::Row& runs = picture.rows.at(pictureLine);
        const auto* pixels = reinterpret_cast<const QRgb*>(image + qsizetype(pictureLine) * imageStride);
        blend(row, left + runs.clear, width_, pixels + runs.clear, runs.solid - runs.clear);
        span(row, left + runs.solid, rightCorner + runs.solidEnd, width_, runs.middle);
        blend(row, rightCorner + runs.solidEnd, width_, pixels + far + runs.solidEnd, runs.clearFrom - runs.solidEnd);
    };
    // The top corners' rows, the rows between, the bottom corners' rows.
    for (int y = first; y < std::min(top + corner, last); ++y)
        pictureRow(y, y - top);
    const int middleFrom = std::max(top + corner, first), middleTo = std::min(bottom - corner, last);
    if (outline) {
        for (int y = middleFrom; y < middleTo; ++y)
            pictureRow(y, corner);
    } else if (qAlpha(picture.fill) == 255) {
        // All fill, the sides and the body: one run a row.
        const int x1 = std::max(left, 0), x2 = std::min(right, width_);
        for (int y = middleFrom; x1 < x2 && y < middleTo; ++y)
            fill(line(y) + x1, x2 - x1, picture.fill);
    } else {
        for (int y = middleFrom; y < middleTo; ++y)
            span(line(y), left, right, width_, picture.fill);
    }
    for (int y = std::max(bottom - corner, first); y < last; ++y)
        pictureRow(y, far + (y - (bottom - corner)));
}

} // namespace tarnwick
