/*
 * Draws a button as a symbol with an optional caption, over an optional rounded tile, from one
 * Look value that also decides its size. The setters change that value and ask for a repaint, and
 * paintEvent() takes its layout from sizeHint(), so the caption font and the gap must stay the
 * same in both.
 */
#include "ui/connect/ConnectGlyphButton.h"

#include "core/theme/Theme.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kGap = 8;
constexpr double kDisabledOpacity = 0.4;

} // namespace

ConnectGlyphButton::ConnectGlyphButton(Look look, QWidget* parent) : QAbstractButton(parent), look_(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!look_.text.isEmpty())
        setText(look_.text);
}

void ConnectGlyphButton::setSymbol(const QString& symbol, std::function<QColor()> ink)
{
    look_.symbol = symbol;
    look_.ink = std::move(ink);
    update();
}

void ConnectGlyphButton::setCaption(const QString& text)
{
    look_.text = text;
    setText(text);
    // The caption adds to the natural width, so the layout has to ask for sizeHint() again;
    // setSymbol() swaps the symbol at an unchanged size and needs just the repaint.
    updateGeometry();
    update();
}

QSize ConnectGlyphButton::sizeHint() const
{
    if (look_.frame.isValid())
        return look_.frame;
    double width = look_.symbolSize;
    double height = look_.symbolSize;
    if (!look_.text.isEmpty()) {
        const QFontMetricsF metrics(Typography::contentFont(12));
        width += kGap + metrics.horizontalAdvance(look_.text);
        height = std::max(height, metrics.height());
    }
    return QSize(int(std::ceil(width)) + 2, int(std::ceil(height)) + 2);
}

void ConnectGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    const QColor ink = look_.ink ? look_.ink() : QColor();
    if (look_.tile) {
        const double radius = Theme::radius(look_.radius);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(tile, look_.tile());
    }
    if (look_.text.isEmpty()) {
        // Centres a lone symbol: in a 44 by 44 button a symbol of 16 begins at (44 - 16) / 2 = 14
        // on both axes.
        const QRectF box((width() - look_.symbolSize) / 2, (height() - look_.symbolSize) / 2, look_.symbolSize,
                         look_.symbolSize);
        GlyphImage::paint(painter, box, look_.symbol, ink, false);
        return;
    }
    const QSize natural = sizeHint();
    // The 1 is half of the 2 that sizeHint() adds to the width. At natural width the symbol
    // therefore starts at x = 1, and a symbol of 12 puts the caption at 1 + 12 + 8 = 21.
    double x = (width() - natural.width()) / 2.0 + 1;
    const QRectF box(x, (height() - look_.symbolSize) / 2, look_.symbolSize, look_.symbolSize);
    GlyphImage::paint(painter, box, look_.symbol, ink, false);
    x += look_.symbolSize + kGap;
    painter.setFont(Typography::contentFont(12));
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.text);
}

} // namespace tarnwick
