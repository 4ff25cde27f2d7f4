#include "ui/panes/PaneFrame.h"

#include "core/theme/Appearance.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/EdgeBand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

// Only the part of `area` within `dirty` is filled. Qt's raster engine
// hands a fill of 96 lines or more to its thread pool, and waking the
// threads costs many times what drawing a strip ten points wide does: a
// tall strip is filled in bands of 64 lines, which meet on whole pixels.
void fade(QPainter& painter, const QRectF& area, const QRect& dirty, QPointF from, QPointF to, const QColor& colour)
{
    const QRectF shown = area.intersected(dirty);
    if (shown.isEmpty())
        return;
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, withOpacity(colour, 0));
    const double band = 64 / painter.device()->devicePixelRatioF();
    for (double top = std::floor(shown.top() / band) * band; top < shown.bottom(); top += band)
        painter.fillRect(shown.intersected(QRectF(shown.left(), top, shown.width(), band)), gradient);
}

} // namespace

PaneFrame::Edge PaneFrame::edge(bool active, bool glass, bool darkAndSolid)
{
    using Kind = Edge::Kind;
    if (!active)
        return {};
    if (glass) {
        const QColor light = Theme::accentInk().resolve();
        return darkAndSolid ? Edge{Kind::light, 1.8, light, 0.06} : Edge{Kind::border, 1, light, 0.4};
    }
    if (darkAndSolid)
        return {Kind::light, 1.8, Theme::accent(), 0.1};
    return {Kind::border, 1, Theme::accent(), 0.45};
}

double PaneFrame::cornerRadius()
{
    return Theme::isInstrument() ? 14 : Theme::isTeenage() ? 8 : 10;
}

PaneFrame::PaneFrame(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PaneFrame::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    update();
}

// Made again only when the card's size or rounding changes: subtracting
// one path from another is the dearest part of a repaint.
const QPainterPath& PaneFrame::cornersOutside(double radius)
{
    if (size() != cornersSize_ || radius != cornersRadius_) {
        const QRectF card = rect();
        QPainterPath rounded;
        rounded.addRoundedRect(card, radius, radius);
        QPainterPath outside;
        outside.addRect(card);
        cornersOutside_ = outside.subtracted(rounded);
        cornersSize_ = size();
        cornersRadius_ = radius;
    }
    return cornersOutside_;
}

void PaneFrame::paintEvent(QPaintEvent* event)
{
    const ThemeSpec theme = Theme::resolved();
    // The marks lie along the sides (the fades, the edge's line and its
    // smoothing) and in the rounded corners: a row repainted in the middle
    // of the list leaves them as they are.
    const int side = theme.glass ? 3 : kFadeWidth;
    if (EdgeBand::misses(event->region(), rect(), QMargins(side, 3, side, kFadeWidth), int(std::ceil(cornerRadius())) + 3))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = rect();
    const QColor pane = Theme::pane().resolve();
    const QRect dirty = event->region().boundingRect();

    if (!theme.glass) {
        fade(painter, QRectF(0, 0, kFadeWidth, card.height()), dirty, {0, 0}, {kFadeWidth, 0}, pane);
        fade(painter, QRectF(card.width() - kFadeWidth, 0, kFadeWidth, card.height()), dirty, {card.width(), 0},
             {card.width() - kFadeWidth, 0}, pane);
    }
    const QColor bottom = theme.glass ? Theme::glassColor(GlassSurface::pane).resolve() : pane;
    fade(painter, QRectF(0, card.height() - kFadeWidth, card.width(), kFadeWidth), dirty, {0, card.height()},
         {0, card.height() - kFadeWidth}, bottom);

    // What the card's content draws beyond its rounded corners is covered
    // in the window's own colour.
    const double radius = cornerRadius();
    painter.fillPath(cornersOutside(radius), Theme::base().resolve());

    const Edge mark = edge(active_, theme.glass, Theme::isDark() && !theme.flat);
    if (mark.kind == Edge::Kind::none)
        return;
    const double inset = mark.width / 2;
    const QRectF line = card.adjusted(inset, inset, -inset, -inset);
    if (mark.kind == Edge::Kind::border) {
        painter.setPen(QPen(withOpacity(mark.color, mark.strength), mark.width));
    } else {
        // The light falls from above: six times its strength along the top,
        // its strength along the bottom.
        QLinearGradient light(0, 0, 0, card.height());
        light.setColorAt(0, withOpacity(mark.color, std::min(1.0, 6 * mark.strength)));
        light.setColorAt(1, withOpacity(mark.color, mark.strength));
        painter.setPen(QPen(QBrush(light), mark.width));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(line, radius - inset, radius - inset);
}

} // namespace tarnwick
