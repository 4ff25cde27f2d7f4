/*
 * Paints the rounded surface under a card and keeps its padding in step with the compact flag.
 * Colours are resolved at each paint, so a theme change needs no more than a repaint, while a flag
 * change goes through relayout(), which resets the margins and repaints too.
 */
#include "ui/deck/DeckCardBackground.h"

#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckFlags.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

DeckCardBackground::Look deckCardBackground(bool outline) { return {.fill = {}, .outline = outline, .padded = true}; }

DeckCardBackground::DeckCardBackground(Look look, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), body_(new QVBoxLayout(this))
{
    body_->setSpacing(0);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    DeckFlags::watch(*this, [this] { relayout(); });
    // Runs this class's version even for a derived card, whose part isn't built yet; a subclass
    // with its own relayout() has to call it from its constructor. Later calls from the watch do
    // reach the override.
    relayout();
}

bool DeckCardBackground::compact() const { return DeckFlags::compact(*this); }

void DeckCardBackground::relayout()
{
    const int inset = look_.padded ? int(padding(compact())) : 0;
    body_->setContentsMargins(inset, inset, inset, inset);
    update();
}

double DeckCardBackground::radius() const { return Theme::radius(designRadius(compact())); }

QColor DeckCardBackground::fillColor() const
{
    // An empty function means no fill was given, and the theme decides.
    if (look_.fill)
        return look_.fill();
    if (Theme::resolved().glass && DeckFlags::onGlass(*this))
        return Theme::glassCard().resolve();
    return Theme::elevated().resolve();
}

std::optional<QColor> DeckCardBackground::border() const
{
    if (!look_.outline || Theme::isDark())
        return std::nullopt;
    return Theme::stroke().resolve();
}

void DeckCardBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = radius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), corner, corner);
    painter.fillPath(shape, fillColor());
    if (const std::optional<QColor> edge = border()) {
        // Inside the edge: half a point in from each side.
        QPainterPath inner;
        // A pen of width 1 is centred on its path, so the half-point inset keeps the line between
        // 0 and 1 from the edge instead of being half clipped. The radius shrinks by the same 0.5
        // to stay concentric with the fill.
        inner.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
        painter.strokePath(inner, QPen(*edge, 1));
    }
}

} // namespace tarnwick
