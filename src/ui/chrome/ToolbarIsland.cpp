/*
 * Paints the rounded island in one of three ways: flat, dark, or light with volume. paint chooses
 * the branch from the resolved theme and lays its layers from back to front: shadows, fill, then
 * rim or sheen. reach repeats the same choice to tell how much room the shadows need, so a change
 * to a shadow or a branch in one must be matched in the other. flatFill, volumeShadows and sheen
 * work on whatever path they are given.
 */
#include "ui/chrome/ToolbarIsland.h"

#include "core/theme/GlassColor.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/IconShadow.h"
#include "ui/kit/LitRim.h"

#include <QLinearGradient>

#include <cmath>

namespace tarnwick::ToolbarIsland {
namespace {

struct Shadow {
    double opacity;
    double radius;
    QPointF offset;
};

constexpr Shadow kRimShadow{0.16, 5, {0, 2}};
constexpr Shadow kGlassClose{0.12, 0.8, {0, 0.6}};
constexpr Shadow kSolidClose{0.15, 0.7, {0, 0.8}};
constexpr Shadow kGlassAmbient{0.12, 10, {0, 4}};
constexpr Shadow kSolidAmbient{0.07, 6, {0, 2}};

// The shadow of `shape`. An island is drawn again whenever anything under
// it repaints, so its blurred shape is kept under `key` (naming the shape
// but for its size, which the cache adds); no key blurs it each time.
void drop(QPainter& painter, const QPainterPath& shape, const QString& key, const Shadow& shadow)
{
    const QRectF bounds = shape.boundingRect();
    const auto drawShape = [&](QPainter& target, const QRectF& frame) {
        target.setRenderHint(QPainter::Antialiasing);
        // Moves the shape so that its bounding box starts at the frame's corner: a shape at (100,
        // 20) drawn into a frame at (15, 15) shifts by (-85, -5).
        target.fillPath(shape.translated(frame.topLeft() - bounds.topLeft()), Qt::black);
    };
    const QRectF at = bounds.translated(shadow.offset);
    if (key.isEmpty())
        IconShadow::paint(painter, at, drawShape, Qt::black, shadow.radius, shadow.opacity);
    else
        IconShadow::paintCached(painter, at, key, drawShape, Qt::black, shadow.radius, shadow.opacity);
}

// The ambient shadow lies under the close one.
void volume(QPainter& painter, const QPainterPath& shape, const QString& key, bool glass)
{
    drop(painter, shape, key, glass ? kGlassAmbient : kSolidAmbient);
    drop(painter, shape, key, glass ? kGlassClose : kSolidClose);
}

// How far a shadow reaches beyond its shape on each side.
QMarginsF reachOf(const Shadow& shadow)
{
    // The blur is taken to reach 1.5 times the radius, rounded up, and the offset moves that
    // reach: radius 5 with offset (0, 2) gives ceil(7.5) = 8, so 8 left and right, 6 above and 10
    // below.
    const double blur = std::ceil(3 * shadow.radius / 2);
    return {blur - shadow.offset.x(), blur - shadow.offset.y(), blur + shadow.offset.x(), blur + shadow.offset.y()};
}

QColor islandFill(const ThemeSpec& theme, bool dark)
{
    return (theme.glass ? Theme::glassColor(GlassSurface::island) : Theme::toolbarFill()).resolve(dark);
}

} // namespace

double islandRadius()
{
    if (Theme::isInstrument())
        return 14;
    if (Theme::isTeenage())
        return 8;
    return 10;
}

QMarginsF reach(bool dark)
{
    const ThemeSpec theme = Theme::resolved();
    if (theme.flat)
        return {};
    if (dark)
        return reachOf(kRimShadow);
    // The close shadow needs no margin of its own: on glass it reaches 2 sideways and 2.6 down,
    // within the ambient 15 and 19.
    return reachOf(theme.glass ? kGlassAmbient : kSolidAmbient);
}

void paint(QPainter& painter, const QRectF& rect, bool dark)
{
    const ThemeSpec theme = Theme::resolved();
    const double radius = islandRadius();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    // The radius is part of the key because two islands of one size but different rounding are
    // different shapes.
    const QString key = QStringLiteral("toolbar-island|%1").arg(radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (theme.flat) {
        if (theme.glass)
            flatFill(painter, shape, dark);
        else
            painter.fillPath(shape, Theme::toolbarFill().resolve(dark));
    } else if (dark) {
        drop(painter, shape, key, kRimShadow);
        painter.fillPath(shape, islandFill(theme, dark));
        litRim(painter, rect, radius, Qt::white, 1.0, 0);
    } else {
        volume(painter, shape, key, theme.glass);
        painter.fillPath(shape, islandFill(theme, dark));
        sheen(painter, shape);
    }
    painter.restore();
}

void flatFill(QPainter& painter, const QPainterPath& shape, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool glass = Theme::resolved().glass;
    painter.fillPath(shape, (glass ? Theme::glassColor(GlassSurface::pane) : Theme::pane()).resolve(dark));
    QColor veil = Theme::pane().resolve(dark);
    // Scales the alpha the colour already has: an opaque pane becomes 0.45, one at 0.8 becomes
    // 0.36.
    veil.setAlphaF(float(veil.alphaF() * 0.45));
    painter.fillPath(shape, veil);
    painter.restore();
}

void volumeShadows(QPainter& painter, const QPainterPath& shape, bool glass)
{
    // The empty key makes drop blur both shadows anew on each call, since nothing here names the
    // caller's shape.
    volume(painter, shape, {}, glass);
}

void sheen(QPainter& painter, const QPainterPath& shape)
{
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.28f));
    gradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.035f));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, gradient);
    painter.restore();
}

} // namespace tarnwick::ToolbarIsland
