#include "ui/kit/SymbolButton.h"

#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

namespace tarnwick {

SymbolButton::SymbolButton(QString symbol, std::function<QColor()> ink, QWidget* parent)
    : SymbolButton(std::move(symbol), kDefaultSize, std::move(ink), parent)
{
}

SymbolButton::SymbolButton(QString symbol, double size, std::function<QColor()> ink, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size), ink_(std::move(ink))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setSymbol(QString symbol, std::function<QColor()> ink)
{
    symbol_ = std::move(symbol);
    ink_ = std::move(ink);
    update();
}

void SymbolButton::setHelp(const QString& help)
{
    setToolTip(help);
    setAccessibleName(help);
}

void SymbolButton::setFrame(QSize frame)
{
    frame_ = frame;
    updateGeometry();
    update();
}

void SymbolButton::setDisabledOpacity(double opacity)
{
    disabledOpacity_ = opacity;
    update();
}

QSize SymbolButton::sizeHint() const { return frame_ ? *frame_ : QSize(int(size_) + 4, int(size_) + 4); }

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity_);
    QRectF square(rect());
    if (frame_)
        square = QRectF((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    GlyphImage::paint(painter, square, symbol_, ink_(), false);
}

} // namespace tarnwick
