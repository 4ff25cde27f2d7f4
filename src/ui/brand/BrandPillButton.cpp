/*
 * Paints a pill button from its text and its Look. sizeHint and paintEvent add up the same parts
 * (padding, symbol, gap, label), so a change to one needs the same change in the other. The look's
 * ink and fill are called without a test, so both must be set before the button is painted.
 */
#include "ui/brand/BrandPillButton.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandPillButton::BrandPillButton(const QString& title, Look look, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new theme may bring another font, so the size is asked again along with the repaint.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

BrandPillButton::Look BrandPillButton::preview()
{
    Look look;
    look.symbol = u"eye"_s;
    look.symbolFirst = true;
    look.ink = [] { return Theme::text().resolve(); };
    look.fill = [] {
        QColor fill = Theme::text().resolve();
        fill.setAlphaF(0.07f);
        return fill;
    };
    return look;
}

QFont BrandPillButton::labelFont() const { return Typography::contentFont(12, QFont::Medium); }

QSize BrandPillButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Preview with a label 50 wide and 15 high takes 12 + 6 + 50 = 68, with the padding 92 by 31.
    // Without a label the gap goes too, which leaves 12 + 24 = 36 wide.
    double width = look_.symbolSize;
    if (!text().isEmpty())
        width += gap() + metrics.horizontalAdvance(text());
    const double height = std::max(metrics.height(), look_.symbolSize);
    return QSize(int(std::ceil(width)) + 2 * look_.sidePadding, int(std::ceil(height)) + 2 * look_.verticalPadding);
}

void BrandPillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius(10), Theme::radius(10));
    QColor ground = fill();
    // While pressed, the ground keeps three quarters of its own opacity: Preview's 0.07 becomes
    // 0.0525.
    if (isDown())
        ground.setAlphaF(ground.alphaF() * 0.75f);
    painter.fillPath(shape, ground);

    const QFontMetricsF metrics(labelFont());
    const double textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double symbolSide = look_.symbolSize;
    double x = look_.sidePadding;
    const double middle = height() / 2.0;
    // Both steps draw at x and then move it on, so the order of the calls decides the layout. With
    // the default sizes, a symbol drawn first stands at 12 and the label at 12 + 12 + 6 = 30;
    // after a label 50 wide, the symbol stands at 12 + 50 + 8 = 70.
    const auto drawSymbol = [&] {
        const QRectF box(x, middle - symbolSide / 2, symbolSide, symbolSide);
        SymbolCatalog::paint(painter, box, look_.symbol, ink());
        x += symbolSide + gap();
    };
    const auto drawText = [&] {
        painter.setFont(labelFont());
        painter.setPen(ink());
        painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += textWidth + gap();
    };
    if (look_.symbolFirst) {
        drawSymbol();
        if (!text().isEmpty())
            drawText();
    } else {
        if (!text().isEmpty())
            drawText();
        drawSymbol();
    }
}

} // namespace tarnwick
