/*
 * Draws a flat text button and runs the caller's action on a click. Size and painting both draw on
 * labelFont(), so the measured width matches the drawn text. Colours, font and radius are read
 * from the theme at each use, and a theme change therefore needs only a new layout pass and a
 * repaint.
 */
#include "ui/deck/DeckSecondaryButton.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

DeckSecondaryButton::DeckSecondaryButton(const QString& title, bool onCard, std::function<void()> action,
                                         QWidget* parent)
    : QAbstractButton(parent), onCard_(onCard)
{
    setText(localized(title));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty std::function throws when called, so a button without an action does nothing.
        if (action)
            action();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // The theme's letter spacing is part of the label's width, so the size hint may differ
        // under the new theme.
        updateGeometry();
        update();
    });
}

QFont DeckSecondaryButton::labelFont() const
{
    QFont font = Typography::contentFont(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QColor DeckSecondaryButton::fill() const
{
    if (onCard_) {
        QColor faint = Theme::text().resolve();
        // Scales the colour's own alpha instead of replacing it: a text colour at 0.9 gives 0.063.
        faint.setAlphaF(float(faint.alphaF() * 0.07));
        return faint;
    }
    return Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve();
}

QSize DeckSecondaryButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // The 32 and 20 are the padding of both sides together, 16 and 10 each. Rounding up keeps the
    // label from being cut: an advance of 71.3 gives 103.3, so 104.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 32)), int(std::ceil(metrics.height() + 20)));
}

void DeckSecondaryButton::changeEvent(QEvent* event)
{
    // opacity() follows the enabled state, so a switch of it needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void DeckSecondaryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const double radius = Theme::radius(12);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, fill());
    painter.setFont(labelFont());
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace tarnwick
