#include "ui/kit/LitRim.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorSteps.h"

#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kStroke = 0.5;

QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }

// The outline of the rounded rectangle moved inwards by half the stroke, so
// that the stroke lies inside the edge.
QPainterPath innerBorder(const QRectF& rect, double radius)
{
    const double inset = kStroke / 2;
    const double corner = std::max(0.0, radius - inset);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    return path;
}

QPen strokePen(const QBrush& brush)
{
    QPen pen(brush, kStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// The scale the painter draws at on its device: its device's pixel ratio
// times its transform's.
double paintingScale(const QPainter& painter)
{
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double transform = std::sqrt(std::abs(painter.worldTransform().determinant()));
    return std::max(device * transform, 0.01);
}

// One light: the inner border stroked with the vertical `light` and then
// faded along the width by the horizontal `mask`, drawn over `rect`. The
// two gradients multiply, which QPainter does only through a layer. The
// light is nothing outside the rows `from` to `to` of `rect` (in points
// from its top), so the layer covers only those: a module's rim costs its
// two bands, not its whole area, and nothing for a band that lies outside
// the painter's clip. (A layer of only the clipped rows would place the
// gradients a rounding apart from the whole band's.)
// What a light's layer is made of.
struct LayerKey {
    QSizeF size;
    double radius;
    quint64 color;
    double intensity;
    bool top;
    double scale;
    double from;
    double to;
    bool operator==(const LayerKey&) const = default;
};

size_t qHash(const LayerKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.color, key.intensity, key.top,
                      key.scale, key.from, key.to);
}

// The layers of the lights drawn lately: a module's rim is drawn again
// whenever anything under its bands changes, and a layer of one size and
// colour is always the same.
QCache<LayerKey, QImage>& drawnLayers()
{
    static QCache<LayerKey, QImage> layers(8 << 20);
    return layers;
}

// `key` names the light's look: its size, corner, colour, strength and
// which of the two it is.
void drawLight(QPainter& painter, const QRectF& rect, double radius, const QLinearGradient& light,
               const QLinearGradient& mask, double from, double to, LayerKey key)
{
    if (painter.hasClipping()
        && !painter.clipBoundingRect().intersects(QRectF(rect.left(), rect.top() + from, rect.width(), to - from)))
        return;
    const double scale = paintingScale(painter);
    // Whole device pixels, so that the band's pixels are the whole layer's.
    const double top = std::max(0.0, std::floor(from * scale));
    const double bottom = std::min(std::ceil(rect.height() * scale), std::ceil(to * scale));
    const QSize pixels(int(std::ceil(rect.width() * scale)), int(bottom - top));
    if (pixels.isEmpty())
        return;
    key.scale = scale;
    key.from = from;
    key.to = to;
    const QImage* layer = drawnLayers().object(key);
    if (!layer) {
        auto* made = new QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        made->fill(Qt::transparent);
        {
            QPainter layerPainter(made);
            layerPainter.setRenderHint(QPainter::Antialiasing);
            layerPainter.translate(0, -top);
            layerPainter.scale(scale, scale);
            const QRectF local(QPointF(0, 0), rect.size());
            layerPainter.strokePath(innerBorder(local, radius), strokePen(light));
            layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            layerPainter.fillRect(local, mask);
        }
        made->setDevicePixelRatio(scale);
        layer = made;
        drawnLayers().insert(key, made, qsizetype(made->sizeInBytes()));
    }
    painter.drawImage(rect.topLeft() + QPointF(0, top / scale), *layer);
}

} // namespace

bool litDark() { return litDark(Theme::isDark()); }

bool litDark(bool dark) { return dark && !Theme::resolved().flat; }

LitRimStops litRimStops(QSizeF size)
{
    const double width = std::max(size.width(), 1.0);
    const double height = std::max(size.height(), 1.0);
    return {
        .topFade = std::min(0.6 * height, 60.0) / height,
        .bottomStart = 1 - std::min(0.55 * height, 48.0) / height,
        .sideA = std::min(0.4 * width, 160.0) / width,
        .sideB = 1 - std::min(0.6 * width, 260.0) / width,
    };
}

void litRim(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double intensity,
            double hairline)
{
    if (rect.isEmpty())
        return;
    const LitRimStops stops = litRimStops(rect.size());
    const double k = intensity;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hairline > 0)
        painter.strokePath(innerBorder(rect, radius), strokePen(withOpacity(color, k * hairline)));

    const double height = rect.height();
    const double width = rect.width();
    const LayerKey key{rect.size(), radius, quint64(color.rgba64()), k, true, 0, 0, 0};
    QLinearGradient top(0, 0, 0, height);
    top.setColorAt(0, withOpacity(color, 0.36 * k));
    top.setColorAt(0.4 * stops.topFade, withOpacity(color, 0.24 * k));
    top.setColorAt(0.8 * stops.topFade, withOpacity(color, 0.06 * k));
    top.setColorAt(stops.topFade, withOpacity(color, 0));
    QLinearGradient topMask(0, 0, width, 0);
    topMask.setColorAt(0, black(1));
    topMask.setColorAt(stops.sideA, black(0.28));
    topMask.setColorAt(1 - stops.sideA, black(0.28));
    topMask.setColorAt(1, black(0.9));
    drawLight(painter, rect, radius, top, topMask, 0, stops.topFade * height + 1, key);

    QLinearGradient bottom(0, 0, 0, height);
    bottom.setColorAt(stops.bottomStart, withOpacity(color, 0));
    bottom.setColorAt(stops.bottomStart + (1 - stops.bottomStart) * 0.5, withOpacity(color, 0.07 * k));
    bottom.setColorAt(1, withOpacity(color, 0.24 * k));
    QLinearGradient bottomMask(0, 0, width, 0);
    bottomMask.setColorAt(stops.sideB, black(0));
    bottomMask.setColorAt(stops.sideB + (1 - stops.sideB) * 0.6, black(0.35));
    bottomMask.setColorAt(1, black(1));
    LayerKey bottomKey = key;
    bottomKey.top = false;
    drawLight(painter, rect, radius, bottom, bottomMask, stops.bottomStart * height - 1, height, bottomKey);
    painter.restore();
}

} // namespace tarnwick
