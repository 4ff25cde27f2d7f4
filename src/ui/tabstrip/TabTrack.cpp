/*
 * Paints the tab track with a hole and, when highlighted, a pill in that hole. setHole() stores
 * the target and sends x and width to two eased values, whose changes request repaints;
 * paintEvent() then draws from hole(), the position of the moment, so track and pill move
 * together. The static painters keep no state and take their colours from the current theme at
 * each call, which is why theme changes need only a repaint.
 */
#include "ui/tabstrip/TabTrack.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/LitRim.h"
#include "ui/kit/SeparableBlur.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kShadowRadius = 1.5;
constexpr double kShadowDrop = 0.5;

// A soft shadow of `shape` in `color`, dropped by kShadowDrop.
void drawShadow(QPainter& painter, const QPainterPath& shape, const QColor& color)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double sigma = SeparableBlur::sigmaOfRadius(kShadowRadius);
    // Three sigmas hold practically all of a Gaussian blur, and the extra point leaves room for
    // soft edges. A sigma of 0.75 would give ceil(2.25) + 1 = 4 points on each side; too small a
    // margin would cut the shadow off.
    const double margin = std::ceil(3 * sigma) + 1;
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    // The layer is sized in device pixels: an area of 100 by 32 at ratio 2 becomes 200 by 64,
    // which keeps the shadow sharp on dense screens.
    QImage layer(QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is read for the blur.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(ratio, ratio);
        layerPainter.translate(-area.topLeft());
        layerPainter.fillPath(shape, color);
    }
    // The blur works on device pixels, so sigma is scaled too; the ratio set on the result brings
    // it back to logical size when drawn.
    QImage soft = SeparableBlur::blurred(layer, sigma * ratio);
    soft.setDevicePixelRatio(ratio);
    painter.drawImage(area.topLeft() + QPointF(0, kShadowDrop), soft);
}

} // namespace

TabTrack::TabTrack(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto repaint = [this] { update(); };
    connect(&x_, &EasedValue::changed, this, repaint);
    connect(&width_, &EasedValue::changed, this, repaint);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, repaint);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

// Each outer radius is the matching innerRadius() plus 3, the strip's kPadding, so the corners of
// track and hole share a centre. Change them together.
double TabTrack::outerRadius()
{
    if (Theme::isInstrument())
        return 14;
    if (Theme::isTeenage())
        return 8;
    return 10;
}

double TabTrack::innerRadius()
{
    if (Theme::isInstrument())
        return 11;
    if (Theme::isTeenage())
        return 5;
    return 7;
}

// A point in the hole lies inside both outlines, an even count, so it stays unfilled; this holds
// only while the hole lies within the track.
QPainterPath TabTrack::trackWithHole(const QRectF& rect, const QRectF& hole, double outer, double inner)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRoundedRect(rect, outer, outer);
    if (hole.width() > 0)
        path.addRoundedRect(hole, inner, inner);
    return path;
}

void TabTrack::setHole(const QRectF& hole, bool highlighted, bool animated)
{
    // The target is null until the first call, which therefore jumps: a spring would slide the
    // hole in from values that were never shown.
    const bool first = target_.isNull();
    target_ = hole;
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        update();
    }
    x_.moveTo(hole.x(), EasedValue::kSpringDuration, EasedValue::spring(), animated && !first);
    width_.moveTo(hole.width(), EasedValue::kSpringDuration, EasedValue::spring(), animated && !first);
    update();
}

// Only x and width are eased; y and height come straight from the target and change at once.
QRectF TabTrack::hole() const { return {x_.value(), target_.y(), width_.value(), target_.height()}; }

void TabTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTrack(painter, QRectF(rect()), hole());
    if (highlighted_)
        paintPill(painter, hole());
}

void TabTrack::paintTrack(QPainter& painter, const QRectF& area, const QRectF& hole)
{
    const bool dark = Theme::isDark();
    const double outer = outerRadius();
    const QColor fill = dark ? QColor::fromRgbF(0, 0, 0, 0.22f) : withOpacity(Theme::sidebarText(1).resolve(), 0.055);
    painter.fillPath(trackWithHole(area, hole, outer, innerRadius()), fill);
    if (litDark(dark))
        litRim(painter, area, outer, Qt::white, 1, 0);
}

// Draws the shadow before the fill, which covers its middle. Light themes end after the fill, flat
// dark ones add a hairline border, and other dark ones get the lit rim instead of shadow and
// border.
void TabTrack::paintPill(QPainter& painter, const QRectF& pill)
{
    if (pill.width() <= 0 || pill.height() <= 0)
        return;
    const double inner = innerRadius();
    QPainterPath shape;
    shape.addRoundedRect(pill, inner, inner);
    if (!Theme::isDark()) {
        drawShadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.18f));
        painter.fillPath(shape, withOpacity(Theme::text().resolve(), 0.86));
        return;
    }
    const QColor pillFill = Theme::resolved().glass ? Theme::glassBarFill().resolve() : Theme::elevated().resolve();
    if (Theme::resolved().flat) {
        drawShadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.35f));
        painter.fillPath(shape, pillFill);
        QPainterPath border;
        // The inset is half the 0.5 pen, so the stroke stays wholly inside the pill; the radius
        // shrinks by the same 0.25, for instance from 7 to 6.75, to stay parallel to the edge.
        border.addRoundedRect(pill.adjusted(0.25, 0.25, -0.25, -0.25), inner - 0.25, inner - 0.25);
        painter.strokePath(border, QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 0.5));
        return;
    }
    painter.fillPath(shape, pillFill);
    litRim(painter, pill, inner, Qt::white, 1, 0);
}

} // namespace tarnwick
