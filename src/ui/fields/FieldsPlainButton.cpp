/*
 * Sizes and paints a flat button from its Look alone. sizeHint adds up symbol, gap and text for a
 * button without a frame of its own, and paintEvent adds up the same run again to centre it in the
 * actual width. The two sums must change together, or a hugging button cuts its text short or sits
 * in a loose frame.
 */
#include "ui/fields/FieldsPlainButton.h"

#include "core/theme/Theme.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kGap = 6;

} // namespace

FieldsPlainButton::FieldsPlainButton(Look look, QWidget* parent) : QAbstractButton(parent), look_(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setText(look_.text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont FieldsPlainButton::font() const { return Typography::contentFont(look_.size); }

QSize FieldsPlainButton::sizeHint() const
{
    // A default QSize is invalid, so measuring is skipped just for a frame the caller gave.
    if (look_.frame.isValid())
        return look_.frame;
    const QFontMetricsF metrics(font());
    double width = look_.symbol.isEmpty() ? 0 : look_.size;
    if (!look_.text.isEmpty())
        width += (width > 0 ? kGap : 0) + metrics.horizontalAdvance(look_.text);
    // Rounded up with two pixels to spare: a symbol of 13 with text 40.3 wide makes 13 + 6 + 40.3
    // = 59.3, so 62.
    return {int(std::ceil(width)) + 2, int(std::ceil(std::max(metrics.height(), look_.size))) + 2};
}

void FieldsPlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the first fill, so the tile fades along with the content.
    if (!isEnabled())
        painter.setOpacity(0.4);
    if (look_.tile) {
        QPainterPath tile;
        const double radius = Theme::radius(look_.radius);
        tile.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(tile, look_.tile());
    }
    const QColor ink = look_.ink ? look_.ink() : QColor();
    const QSizeF natural = [&] {
        const QFontMetricsF metrics(font());
        double width = look_.symbol.isEmpty() ? 0 : look_.size;
        if (!look_.text.isEmpty())
            width += (width > 0 ? kGap : 0) + metrics.horizontalAdvance(look_.text);
        return QSizeF(width, look_.size);
    }();
    // In a 20 × 20 frame a lone symbol of 10 starts at x = 5 and y = 5.
    double x = (width() - natural.width()) / 2;
    if (!look_.symbol.isEmpty()) {
        GlyphImage::paint(painter, QRectF(x, (height() - look_.size) / 2, look_.size, look_.size), look_.symbol, ink,
                          false);
        x += look_.size + kGap;
    }
    if (!look_.text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(ink);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.text);
    }
}

} // namespace tarnwick
