/*
 * Blends plain colours and parts of other pictures straight into an image's pixel rows. The fills
 * reach fillPixels, while lay and erase share the loop in apply and differ only in how they
 * combine two pixels. Both routes turn points into device pixels and clip to the picture before a
 * row pointer is formed, because row itself checks nothing.
 */
#include "ui/preflight/PixelLayer.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Each of the pixel's four channels times `factor` / 255, rounded: two
// channels a multiplication.
QRgb scaled(QRgb pixel, uint factor)
{
    uint redBlue = (pixel & 0xff00ff) * factor;
    // Adding the product's own high byte and 128 before the shift divides by 255 with rounding:
    // 200 at factor 128 gives 25600 + 100 + 128 = 25828, and 25828 >> 8 = 100. At most 65025 + 254
    // + 128 = 65407 arises, so no channel spills into its neighbour.
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * factor;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return redBlue | alphaGreen;
}

// Premultiplied `top` over `under`.
QRgb over(QRgb top, QRgb under)
{
    const uint alpha = qAlpha(top);
    if (alpha == 255)
        return top;
    // The plain sum cannot carry between channels: a premultiplied channel is at most alpha, and
    // the scaled one at most 255 - alpha.
    return top + scaled(under, 255 - alpha);
}

// Rounded as QPainter rounds an unsmoothed edge.
int toPixel(double points, qreal ratio) { return qRound(points * ratio); }

} // namespace

PixelLayer::PixelLayer(QImage& image)
    : bounds_(image.rect()), ratio_(image.devicePixelRatio()), bits_(image.bits()), stride_(image.bytesPerLine())
{
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
}

QRgb* PixelLayer::row(int y) const { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_); }

QRect PixelLayer::pixels(const QRectF& points) const
{
    const int left = toPixel(points.left(), ratio_);
    const int top = toPixel(points.top(), ratio_);
    // Sizes come from the rounded edges, so neighbours meet without gap or overlap: at ratio 1.5,
    // points 1 to 2 become pixels 2 to 3, and points 2 to 3 become 3 to 5.
    return {left, top, toPixel(points.right(), ratio_) - left, toPixel(points.bottom(), ratio_) - top};
}

void PixelLayer::fillPixels(const QRect& pixels, QRgb premultiplied)
{
    const QRect area = pixels.intersected(bounds_);
    if (area.isEmpty() || premultiplied == 0)
        return;
    const uint keep = 255 - qAlpha(premultiplied);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* pixel = row(y) + area.left();
        if (keep == 0)
            std::fill_n(pixel, area.width(), premultiplied);
        else
            for (int x = 0; x < area.width(); ++x)
                pixel[x] = premultiplied + scaled(pixel[x], keep);
    }
}

void PixelLayer::fill(const QRectF& points, const QColor& colour)
{
    fillPixels(pixels(points), qPremultiply(colour.rgba()));
}

void PixelLayer::fill(const QList<QRect>& points, const QColor& colour)
{
    const QRgb premultiplied = qPremultiply(colour.rgba());
    for (const QRect& rect : points)
        fillPixels(pixels(QRectF(rect)), premultiplied);
}

template <typename Blend>
void PixelLayer::apply(const QPointF& at, const QImage& piece, const QRect& from, Blend blend)
{
    Q_ASSERT(piece.format() == QImage::Format_ARGB32_Premultiplied);
    const QRect source = from.intersected(piece.rect());
    // Maps piece pixels to picture pixels, taken from the unclipped corner so that clipping moves
    // nothing: with `from` starting at column 10 and `at` at pixel 50, the offset is 40, and
    // picture column 50 reads piece column 10.
    const QPoint offset = QPoint(toPixel(at.x(), ratio_), toPixel(at.y(), ratio_)) - from.topLeft();
    const QRect area = source.translated(offset).intersected(bounds_);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* pixel = row(y);
        const auto* pieceRow = reinterpret_cast<const QRgb*>(piece.constScanLine(y - offset.y()));
        for (int x = area.left(); x <= area.right(); ++x)
            pixel[x] = blend(pieceRow[x - offset.x()], pixel[x]);
    }
}

void PixelLayer::lay(const QPointF& at, const QImage& piece, const QRect& from)
{
    apply(at, piece, from, [](QRgb top, QRgb under) { return over(top, under); });
}

void PixelLayer::erase(const QPointF& at, const QImage& mask, const QRect& from)
{
    apply(at, mask, from, [](QRgb cut, QRgb under) { return scaled(under, 255 - qAlpha(cut)); });
}

} // namespace tarnwick
