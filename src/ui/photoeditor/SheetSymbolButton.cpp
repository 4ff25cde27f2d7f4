/*
 * Draws a sheet button that carries a symbol in place of a title. The base class gets an empty
 * title and paints the button itself, then the symbol goes on top. As no text is visible, the tip
 * doubles as the accessible name.
 */
#include "ui/photoeditor/SheetSymbolButton.h"

#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

namespace tarnwick {

SheetSymbolButton::SheetSymbolButton(QString symbol, const QString& tip, SheetButtonStyle::Weight weight,
                                     double frame, QWidget* parent)
    : SheetButton(QString(), weight, parent), symbol_(std::move(symbol)), frame_(frame)
{
    setToolTip(tip);
    setAccessibleName(tip);
}

void SheetSymbolButton::setSymbol(const QString& symbol)
{
    // An unchanged symbol costs no repaint. A new one needs no new layout either, because
    // sizeHint() depends on the frame and not on the symbol.
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

QSize SheetSymbolButton::sizeHint() const
{
    // With the default frame the width is 18 plus a padding on each side.
    return QSize(int(frame_ + 2 * SheetButtonStyle::kPadding), int(SheetButtonStyle::kHeight));
}

void SheetSymbolButton::paintEvent(QPaintEvent* event)
{
    // The base must finish first: it would cover the symbol otherwise, and Qt allows only one
    // active painter on a widget at a time.
    SheetButton::paintEvent(event);
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(SheetButtonStyle::kDisabledOpacity);
    const QRectF square((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol);
    GlyphImage::paint(painter, square, symbol_, SheetButtonStyle(weight()).foreground(), false);
}

} // namespace tarnwick
