/*
 * Draws a sheet button whose symbol stands before its title. The title goes to the base class, so
 * text() and weight() serve both sizeHint() and paintEvent(). The two must agree on the symbol's
 * width and gap, or the hinted size would not hold what is painted.
 */
#include "ui/photoeditor/SheetLabelButton.h"

#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

namespace tarnwick {

SheetLabelButton::SheetLabelButton(const QString& title, QString symbol, SheetButtonStyle::Weight weight,
                                   QWidget* parent)
    : SheetButton(title, weight, parent), symbol_(std::move(symbol))
{
    setAccessibleName(title);
}

QSize SheetLabelButton::sizeHint() const
{
    // The style measures the title alone; symbol and gap add 14 + 6 = 20 points of width.
    const QSize label = SheetButtonStyle(weight()).sizeFor(text());
    return {label.width() + int(std::ceil(kSymbol + kGap)), label.height()};
}

void SheetLabelButton::paintEvent(QPaintEvent*)
{
    const SheetButtonStyle style(weight());
    QPainter painter(this);
    // The empty title keeps the style from drawing a label of its own. The opacity set afterwards
    // applies only to the symbol and title below.
    style.paint(painter, QRectF(rect()), QString(), isDown(), isEnabled());
    if (!isEnabled())
        painter.setOpacity(SheetButtonStyle::kDisabledOpacity);
    const QFontMetricsF metrics(style.font());
    const double textWidth = metrics.horizontalAdvance(text());
    // Symbol, gap and title are centred as one: 120 wide with a 60-point title starts at (120 - 14
    // - 6 - 60) / 2 = 20. Where that falls under the padding, the symbol stops at the padding and
    // the title gives way.
    const double left = std::max(SheetButtonStyle::kPadding, (width() - kSymbol - kGap - textWidth) / 2);
    GlyphImage::paint(painter, QRectF(left, (height() - kSymbol) / 2, kSymbol, kSymbol), symbol_, style.foreground(),
                      false);
    painter.setFont(style.font());
    painter.setPen(style.foreground());
    // Clamped at 0, since a very narrow button would otherwise give the title a negative width.
    const QRectF room(left + kSymbol + kGap, 0, std::max(0.0, width() - SheetButtonStyle::kPadding - left - kSymbol - kGap),
                      height());
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text(), Qt::ElideRight, room.width()));
}

} // namespace tarnwick
