/*
 * Draws a small capsule button by hand and reports the one size it should have. The size hint and
 * the painting work separately from the same font, side padding and symbol gap, so a change to one
 * has to be matched in the other. Font and colours are asked of the theme at each use, so a
 * repaint picks up the current theme.
 */
#include "ui/visualsearch/SearchChip.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kSide = 9;
constexpr double kTop = 5;
constexpr double kSymbolGap = 4;

} // namespace

SearchChip::SearchChip(const QString& text, const QString& symbol, bool outlined, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), outlined_(outlined)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    // Clicking a chip leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont SearchChip::chipFont() const
{
    QFont font = Typography::contentFont(kTextSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QColor SearchChip::fill() const
{
    return Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve();
}

QSize SearchChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    double width = metrics.horizontalAdvance(text()) + 2 * kSide;
    if (!symbol_.isEmpty())
        width += kTextSize + kSymbolGap;
    // toSize rounds to the nearest whole number and can lose up to half a point, which the extra 1
    // makes up. A text 60.4 wide with a symbol gives 60.4 + 18 + 15 = 93.4, rounded to 93, then
    // 94.
    return QSizeF(width, metrics.height() + 2 * kTop).toSize() + QSize(1, 0);
}

void SearchChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point in from each edge, a stroke 1 wide centred on the path stays within the widget;
    // at height 24 the capsule is 23 high with radius 11.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill());
    if (outlined_) {
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(capsule);
    }
    double x = kSide;
    const QColor ink = Theme::text().resolve();
    if (!symbol_.isEmpty()) {
        GlyphImage::paint(painter, QRectF(x, (height() - kTextSize) / 2, kTextSize, kTextSize), symbol_, ink, false);
        x += kTextSize + kSymbolGap;
    }
    painter.setFont(chipFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

} // namespace tarnwick
