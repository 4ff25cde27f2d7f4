/*
 * Renders layers to bitmaps and blends them over a base picture. `placedLayers` draws each visible
 * layer with `layerImage`, turns it into place, converts it to linear float and applies its mask,
 * keeping just the part on the canvas. `composite` lays these pieces over the base in list order,
 * the first lowest. The base must hold four floats a pixel with straight alpha, and have the
 * canvas size given to `placedLayers`, since the areas count its pixels. Measuring and drawing
 * text both go through `font` and images of the same resolution, so a layer's box fits its
 * letters.
 */
#include "media/photo/PhotoLayers.h"

#include "media/photo/PhotoPixels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick::PhotoRenderer {
namespace {

// A point a pixel: text sizes are in canvas pixels.
constexpr int kDotsPerMetreAt72 = 2835;

using Rgb = std::array<float, 3>;

// The weights add up to 1, so adding d to all three channels raises the result by exactly d;
// `setLum` depends on that.
float lum(const Rgb& c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

// Pulls the channels towards their luminance until they fit 0…1, which keeps the luminance. (1.2,
// 0.5, 0.5) has 0.71 and becomes about (1, 0.586, 0.586), still 0.71. The limits are taken before
// the loop, as it overwrites the channels.
Rgb clipColor(Rgb c)
{
    const float l = lum(c);
    const float n = std::min({c[0], c[1], c[2]});
    const float x = std::max({c[0], c[1], c[2]});
    for (float& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb setLum(Rgb c, float l)
{
    const float d = l - lum(c);
    for (float& v : c)
        v += d;
    return clipColor(c);
}

// At s = 0.5 both formulas return b, so the halves join without a jump. The two forms of d also
// meet: at b = 0.25 both give 0.5.
float softLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1 - 2 * s) * b * (1 - b);
    const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * s - 1) * (d - b);
}

// The blend of a layer colour `s` over a colour below it `b`, straight
// values in 0…1, as the compositing modes of the W3C define them.
Rgb blended(PhotoLayer::Blend blend, const Rgb& b, const Rgb& s)
{
    // These two modes mix all three channels through the luminance, so they can't go through the
    // loop below, which treats each channel alone.
    if (blend == PhotoLayer::Blend::color)
        return setLum(s, lum(b));
    if (blend == PhotoLayer::Blend::luminosity)
        return setLum(b, lum(s));
    Rgb out;
    for (size_t c = 0; c < 3; ++c) {
        const float cb = b[c];
        const float cs = s[c];
        switch (blend) {
        case PhotoLayer::Blend::multiply: out[c] = cb * cs; break;
        case PhotoLayer::Blend::screen: out[c] = cb + cs - cb * cs; break;
        // A layer value of 0.5 changes nothing: below 0.25 gives 0.25, and below 0.75 gives 1 - 2
        // × 0.25 × 0.5 = 0.75.
        case PhotoLayer::Blend::overlay: out[c] = cb <= 0.5f ? 2 * cb * cs : 1 - 2 * (1 - cb) * (1 - cs); break;
        case PhotoLayer::Blend::softLight: out[c] = softLight(cb, cs); break;
        case PhotoLayer::Blend::darken: out[c] = std::min(cb, cs); break;
        case PhotoLayer::Blend::lighten: out[c] = std::max(cb, cs); break;
        case PhotoLayer::Blend::difference: out[c] = std::abs(cb - cs); break;
        default: out[c] = cs; break;
        }
    }
    return out;
}

// The grey of the mask stretched over a picture of `size`, one factor a
// pixel.
QImage stretchedMask(const QImage& mask, QSize size)
{
    // One byte a pixel, which `multiplyAlpha` relies on. The aspect ratio is ignored so the mask's
    // edges meet the picture's edges.
    return mask.convertToFormat(QImage::Format_Grayscale8)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Needs an image of four floats a pixel and a grey of at least its size. Alpha is straight, so
// scaling it alone is enough and the colours stay: alpha 0.5 under grey 51 becomes 0.1.
void multiplyAlpha(QImage& image, const QImage& grey)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<float*>(image.scanLine(y));
        const uchar* factor = grey.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            pixel[4 * x + 3] *= factor[x] / 255.0f;
    }
}

// Where the layer's content lands on a canvas of `size`: the smallest
// rectangle of whole pixels holding its turned box, cut to the canvas.
QTransform placement(const PhotoLayer& layer, const QImage& content, double scale)
{
    // Applied to a point in reverse order: the content's middle goes to the origin, is turned
    // there, then moved to the centre. The content is already drawn at `scale`, so just the centre
    // is multiplied. Content of 200 × 100 for centre (300, 200) at scale 0.5 has its middle at
    // (150, 100).
    QTransform transform;
    transform.translate(layer.center.x * scale, layer.center.y * scale);
    transform.rotate(layer.rotation);
    transform.translate(-content.width() / 2.0, -content.height() / 2.0);
    return transform;
}

// The content drawn where it sits, over `area` of the canvas only, as
// linear float with straight alpha.
QImage placed(const QImage& content, const QTransform& transform, const QRect& area)
{
    QImage canvas(area.size(), QImage::Format_RGBA64_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the area's corner to (0, 0) of the small canvas. The `true` below combines the layer's
    // transform with this shift; without it the shift would be replaced.
    painter.translate(-area.topLeft());
    painter.setTransform(transform, true);
    painter.drawImage(0, 0, content);
    // Painting has to be finished before the pixels are read for the conversion.
    painter.end();
    return PhotoPixels::toLinear(canvas);
}

QColor opaque(std::uint32_t hex)
{
    // Drops whatever is above the low 24 bits and sets full alpha.
    return QColor::fromRgb(QRgb(0xFF000000u | (hex & 0xFFFFFFu)));
}

} // namespace

std::optional<QImage> bitmapContext(double width, double height)
{
    // Rounded to whole pixels and at least 1, so a size of 0.3 still gives an image. It is null if
    // its memory can't be had.
    QImage image(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))),
                 QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    // 2835 × 0.0254 is about 72 dots an inch. `textSize` measures on such an image too, so its
    // numbers hold for the drawing.
    image.setDotsPerMeterX(kDotsPerMetreAt72);
    image.setDotsPerMeterY(kDotsPerMetreAt72);
    return image;
}

QFont font(const PhotoLayer::TextStyle& style, double factor)
{
    QFont face(style.font);
    // QFont takes no point size of zero or less, hence the lower limit.
    face.setPointSizeF(std::max(style.size * factor, 1.0));
    face.setBold(style.bold);
    return face;
}

QSizeF textSize(const PhotoLayer::TextStyle& style)
{
    const std::optional<QImage> device = bitmapContext(1, 1);
    const QFontMetricsF metrics(font(style, 1), &*device);
    // Empty text is measured as a space, so its box keeps the height of a line.
    const QString text = style.text.isEmpty() ? QStringLiteral(" ") : style.text;
    // Rounded up with 4 pixels to spare: an advance of 100.2 gives 105.
    return {std::ceil(metrics.horizontalAdvance(text)) + 4, std::ceil(metrics.height()) + 4};
}

std::optional<QImage> renderText(const PhotoLayer::TextStyle& style, double width, double height, double scale)
{
    std::optional<QImage> image = bitmapContext(width, height);
    if (!image)
        return std::nullopt;
    const QSizeF natural = textSize(style);
    // Fits the font to the image by the tighter side. Text of natural size 200 × 50 at scale 0.5
    // wants 100 × 25; in an image of 80 × 25 the fit is 0.8, so a font of 40 is drawn at 16.
    const double fit = std::min(image->width() / std::max(1.0, natural.width() * scale),
                                image->height() / std::max(1.0, natural.height() * scale));
    const QFont face = font(style, scale * fit);
    QPainter painter(&*image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(face);
    painter.setPen(opaque(style.colorHex));
    const QFontMetricsF metrics(face, &*image);
    const double x = (image->width() - metrics.horizontalAdvance(style.text)) / 2;
    const double top = (image->height() - metrics.height()) / 2;
    // `drawText` takes the baseline, so the ascent is added to the top of the centred line.
    painter.drawText(QPointF(x, top + metrics.ascent()), style.text);
    painter.end();
    return image;
}

std::optional<QImage> renderShape(const PhotoLayer::ShapeStyle& style, double width, double height, double scale)
{
    std::optional<QImage> image = bitmapContext(width, height);
    if (!image)
        return std::nullopt;
    const double outline = style.strokeHex ? style.strokeWidth * scale : 0;
    // A pen draws half its width on each side of the path, so the box shrinks by half the outline
    // and the outer edge meets the image's border. An outline of 8 insets it by 4.
    const QRectF box = QRectF(0, 0, image->width(), image->height())
                           .adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    QPainterPath path;
    if (style.ellipse)
        path.addEllipse(box);
    else
        path.addRoundedRect(box, std::min(box.width() / 2, style.corner * scale),
                            std::min(box.height() / 2, style.corner * scale));
    path.setFillRule(Qt::WindingFill);
    QPainter painter(&*image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled before it is stroked, so the inner half of the outline covers the fill.
    if (style.fillHex)
        painter.fillPath(path, opaque(*style.fillHex));
    if (style.strokeHex)
        painter.strokePath(path, QPen(opaque(*style.strokeHex), outline));
    painter.end();
    return image;
}

std::optional<QImage> layerImage(const PhotoLayer& layer, const PhotoAssets& assets, double scale)
{
    const double width = std::max(1.0, layer.size.width * scale);
    const double height = std::max(1.0, layer.size.height * scale);
    if (const auto* text = std::get_if<PhotoLayer::TextStyle>(&layer.kind))
        return renderText(*text, width, height, scale);
    if (const auto* shape = std::get_if<PhotoLayer::ShapeStyle>(&layer.kind))
        return renderShape(*shape, width, height, scale);
    // `std::get` throws for any other kind, so a new kind of layer needs its own branch above. A
    // bitmap missing from the assets gives none, and `placedLayers` then leaves the layer out.
    const std::optional<QImage> picture = assets.image(std::get<PhotoLayer::Image>(layer.kind).asset);
    if (!picture)
        return std::nullopt;
    return picture->scaled(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Takes the float format of `multiplyAlpha`, and works on a deep copy so the caller's picture is
// unchanged.
QImage masked(const QImage& image, const QImage& mask)
{
    QImage out = image.copy();
    multiplyAlpha(out, stretchedMask(mask, out.size()));
    return out;
}

std::optional<QImage> subjectMask(const QImage& bitmap, const SubjectMasker& masker)
{
    const std::optional<QImage> found = masker.mask(bitmap);
    if (!found || found->isNull() || bitmap.isNull())
        return std::nullopt;
    // Brought to the bitmap's size, so each grey value belongs to the pixel at the same place.
    return stretchedMask(*found, bitmap.size());
}

std::vector<PlacedLayer> placedLayers(const PhotoEdit& edit, QSize canvas, const PhotoAssets& assets, double scale)
{
    std::vector<PlacedLayer> layers;
    const QRect whole(QPoint(0, 0), canvas);
    for (const PhotoLayer& layer : edit.layers) {
        // Written as a negated comparison so that an opacity of NaN is skipped too.
        if (!layer.visible || !(layer.opacity > 0))
            continue;
        const std::optional<QImage> content = layerImage(layer, assets, scale);
        if (!content)
            continue;
        const QTransform transform = placement(layer, *content, scale);
        // The turned box rounded outwards to whole pixels, then cut to the canvas; a layer wholly
        // outside ends up empty and is skipped.
        const QRect area = transform.mapRect(QRectF(content->rect())).toAlignedRect().intersected(whole);
        if (area.isEmpty())
            continue;
        QImage top = placed(*content, transform, area);
        if (layer.maskID) {
            // A mask spans the canvas, not the layer: it is stretched to the canvas size and the
            // layer's part cut out. Moving a layer therefore slides it beneath its mask.
            if (const std::optional<QImage> mask = assets.image(*layer.maskID))
                multiplyAlpha(top, stretchedMask(*mask, canvas).copy(area));
        }
        layers.push_back({area, std::move(top), layer.opacity < 1 ? float(layer.opacity) : 1.0f, layer.blend});
    }
    return layers;
}

QImage composite(const PhotoEdit& edit, QImage base, const std::vector<PlacedLayer>& layers,
                 const PhotoAssets& assets)
{
    // Drawn into in place when the caller hands its picture over.
    QImage result = std::move(base);
    // Filling keeps the size and format the layers are blended into. A hidden background's mask is
    // not consulted.
    if (!edit.backgroundVisible) {
        result.fill(Qt::transparent);
    } else if (edit.backgroundMaskID) {
        if (const std::optional<QImage> mask = assets.image(*edit.backgroundMaskID))
            multiplyAlpha(result, stretchedMask(*mask, result.size()));
    }
    // Layers go one after another, as each blends with the result of those below; just the rows
    // within a layer are shared among threads.
    for (const PlacedLayer& layer : layers) {
        const QRect& area = layer.area;
        const QImage& top = layer.top;
        const float opacity = layer.opacity;
        // `bits()` may detach a shared image, so it is called once before the threads start. They
        // then write to separate rows through this pointer.
        uchar* bits = result.bits();
        const qsizetype stride = result.bytesPerLine();
        cv::parallel_for_(cv::Range(0, area.height()), [&](const cv::Range& rows) {
        for (int row = rows.start; row < rows.end; ++row) {
            // Row 0 of the layer is row `area.top()` of the result, and the offset to its left
            // edge counts four floats a pixel.
            auto* below = reinterpret_cast<float*>(bits + (area.top() + row) * stride) + 4 * area.left();
            const auto* over = reinterpret_cast<const float*>(top.constScanLine(row));
            for (int x = 0; x < area.width(); ++x, below += 4, over += 4) {
                const float as = std::clamp(over[3], 0.0f, 1.0f) * opacity;
                if (as <= 0)
                    continue;
                const float ab = std::clamp(below[3], 0.0f, 1.0f);
                const Rgb cs{over[0], over[1], over[2]};
                const Rgb cb{below[0], below[1], below[2]};
                Rgb clampedB;
                Rgb clampedS;
                for (size_t c = 0; c < 3; ++c) {
                    // Blend formulas expect 0…1, so they get clamped copies. The unclamped colours
                    // are kept for the sum below, where values beyond that range survive.
                    clampedB[c] = std::clamp(cb[c], 0.0f, 1.0f);
                    clampedS[c] = std::clamp(cs[c], 0.0f, 1.0f);
                }
                const Rgb mixed = layer.blend == PhotoLayer::Blend::normal ? cs : blended(layer.blend, clampedB, clampedS);
                const float ao = as + ab * (1 - as);
                for (size_t c = 0; c < 3; ++c) {
                    // Three shares: the layer where nothing lies below, the colour below where the
                    // layer leaves it open, and the blend where both overlap. With `as` 0.5 over
                    // an opaque 0 and a normal layer of 1, the sum is 0.5 and `ao` 1. Dividing by
                    // `ao` returns to straight alpha, which the next layer expects.
                    const float premultiplied = (1 - ab) * as * cs[c] + (1 - as) * ab * cb[c] + as * ab * mixed[c];
                    below[c] = ao > 0 ? premultiplied / ao : 0;
                }
                below[3] = ao;
            }
        }
        });
    }
    return result;
}

} // namespace tarnwick::PhotoRenderer
