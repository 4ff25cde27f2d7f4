/*
 * Adapts SheetButtonStyle to a clickable widget: the style measures and draws, the base class
 * keeps the label and the pressed and enabled states.
 */
#include "ui/kit/SheetButton.h"

#include "core/theme/ThemeNotifier.h"

#include <QPainter>

namespace tarnwick {

SheetButton::SheetButton(const QString& title, SheetButtonStyle::Weight weight, QWidget* parent)
    : QAbstractButton(parent), style_(weight)
{
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A theme can change the label's font and so its width, which makes the size hint stale as
    // well as the pixels.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QSize SheetButton::sizeHint() const
{
    return style_.sizeFor(text());
}

QSize SheetButton::minimumSizeHint() const
{
    return QSize(int(2 * SheetButtonStyle::kPadding), int(SheetButtonStyle::kHeight));
}

void SheetButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style_.paint(painter, QRectF(rect()), text(), isDown(), isEnabled(), kLeastScale);
}

} // namespace tarnwick
