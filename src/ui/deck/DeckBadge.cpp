/*
 * Draws a rounded fill behind the text that ThemeText paints. The enlarged size hint and the
 * centred alignment together make the padding: 18 extra points of width leave 9 on each side, and
 * 10 of height leave 5 above and below.
 */
#include "ui/deck/DeckBadge.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

DeckBadge::DeckBadge(const QString& text, QWidget* parent)
    : ThemeText(Style{.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())}, localized(text),
                parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAlignment(Qt::AlignCenter);
}

QColor DeckBadge::fill() const { return DeckColors::at(Theme::text().resolve(), 0.07); }

QSize DeckBadge::sizeHint() const { return ThemeText::sizeHint() + QSize(18, 10); }

void DeckBadge::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget takes
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = Theme::radius(8);
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, fill());
    }
    ThemeText::paintEvent(event);
}

} // namespace tarnwick
