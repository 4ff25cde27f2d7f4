/*
 * Paints a catalogue symbol in a fixed square, calling the ink function at each paint; a theme
 * change therefore only needs a repaint.
 */
#include "ui/deck/DeckSymbol.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QPainter>

#include <cmath>

namespace tarnwick {

DeckSymbol::DeckSymbol(QString symbol, double size, std::function<QColor()> ink, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), size_(size), ink_(std::move(ink))
{
    // Clicks pass to the widget beneath, such as a card that is itself a button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void DeckSymbol::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

QSize DeckSymbol::sizeHint() const
{
    // Widgets have whole sizes, so 14.5 gets a side of 15 while the symbol is still painted 14.5
    // wide.
    const int side = int(std::ceil(size_));
    return QSize(side, side);
}

void DeckSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SymbolCatalog::paint(painter, QRectF(0, 0, size_, size_), symbol_, ink_());
}

} // namespace tarnwick
