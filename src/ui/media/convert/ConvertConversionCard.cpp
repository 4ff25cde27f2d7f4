/*
 * Draws two label-over-caption blocks with an arrow between them, as a row if one fits and
 * otherwise as a stack. One measurement decides the layout: fittingRowSize() compares rowWidth()
 * with the width inside the padding, and heightForWidth(), labelSize(), stacked() and the painting
 * all go by its answer. Nothing measured is stored, so texts and flags may change at any time as
 * long as updateGeometry() and update() follow. The distances used in painting are repeated in
 * heightForWidth() and blockHeight() and have to change together with them.
 */
#include "ui/media/convert/ConvertConversionCard.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckFlags.h"
#include "ui/glyphs/GlyphImageCache.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Must run from largest to smallest: fittingRowSize() takes the first that fits, and sizeHint()
// takes the front as the ideal size.
constexpr std::array<double, 3> kRowSizes{60, 46, 36};
constexpr double kLeastGap = 20;

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// Spacing between a block's label and caption.
double blockSpacing(double size) { return size > 44 ? 10 : 6; }

// Height of one block in a row, with the label at its full size. heightForWidth() reserves it and
// paintEvent() centres by it, so both have to use this same sum.
double blockHeight(double size)
{
    return QFontMetricsF(ConvertConversionCard::labelFont(size)).height() + blockSpacing(size)
           + QFontMetricsF(ConvertConversionCard::captionFont()).height();
}

} // namespace

ConvertConversionCard::ConvertConversionCard(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The flags set the padding and the stack's label size, so a change can alter the height and
    // even the layout. A repaint alone would leave the old height in place.
    DeckFlags::watch(*this, [this] {
        updateGeometry();
        update();
    });
}

void ConvertConversionCard::setTexts(const QString& sourceLabel, const QString& sourceCaption,
                                     const QString& outputLabel, const QString& outputCaption)
{
    // Equal texts return early, which spares the parent a new layout when the same values are set
    // again.
    if (sourceLabel == sourceLabel_ && sourceCaption == sourceCaption_ && outputLabel == outputLabel_
        && outputCaption == outputCaption_)
        return;
    sourceLabel_ = sourceLabel;
    sourceCaption_ = sourceCaption;
    outputLabel_ = outputLabel;
    outputCaption_ = outputCaption;
    // Text widths choose between row and stack, so new texts can need another height for the same
    // width.
    updateGeometry();
    update();
}

QFont ConvertConversionCard::labelFont(double size)
{
    QFont font = Typography::contentFont(size, QFont::Medium);
    // Large labels sit tighter than the theme's spacing.
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking - 0.06 * size);
    return font;
}

QFont ConvertConversionCard::captionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(Mono::kSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Mono::kLetterSpacing);
    return font;
}

double ConvertConversionCard::horizontalPadding() const { return DeckFlags::compact(*this) ? 14 : 24; }
double ConvertConversionCard::verticalPadding() const { return DeckFlags::compact(*this) ? 13 : 20; }
double ConvertConversionCard::stackSize() const { return DeckFlags::narrow(*this) ? 32 : 40; }

// The narrowest inner width that holds a row at this size. Each side counts the wider of label and
// caption, so a long caption can also force a smaller row or the stack. At size 60 the gaps and
// arrow add 20 + 18 + 20 = 58 to the two blocks.
double ConvertConversionCard::rowWidth(double size) const
{
    const QFont label = labelFont(size);
    const QFont caption = captionFont();
    const double source = std::max(textWidth(label, sourceLabel_), textWidth(caption, sourceCaption_));
    const double output = std::max(textWidth(label, outputLabel_), textWidth(caption, outputCaption_));
    return source + kLeastGap + 0.3 * size + kLeastGap + output;
}

// Returns 0 when no row fits, which labelSizeAt() and stackedAt() both read as the stack. For an
// inner width of 300, blocks measuring 250 together at size 60 need 308 and fail; if they measure
// 192 at size 46, they need 245.8 and 46 is returned.
double ConvertConversionCard::fittingRowSize(double inner) const
{
    for (const double size : kRowSizes) {
        if (rowWidth(size) <= inner)
            return size;
    }
    return 0;
}

double ConvertConversionCard::labelSizeAt(int width) const
{
    const double row = fittingRowSize(width - 2 * horizontalPadding());
    return row > 0 ? row : stackSize();
}

bool ConvertConversionCard::stackedAt(int width) const { return fittingRowSize(width - 2 * horizontalPadding()) == 0; }

double ConvertConversionCard::labelSize() const { return labelSizeAt(width()); }
bool ConvertConversionCard::stacked() const { return stackedAt(width()); }

QSize ConvertConversionCard::sizeHint() const
{
    // Rounded up so that the hinted width still passes the fit test for the largest row; rounding
    // down could drop the card to the next size.
    const int width = int(std::ceil(rowWidth(kRowSizes.front()) + 2 * horizontalPadding()));
    return {width, heightForWidth(width)};
}

// At width 0 the inner width is negative and no row fits, so this is the height of the stack. The
// width of 0 lets a parent squeeze the card, whose labels then shrink or are cut.
QSize ConvertConversionCard::minimumSizeHint() const { return {0, heightForWidth(0)}; }

int ConvertConversionCard::heightForWidth(int width) const
{
    double content = 0;
    if (stackedAt(width)) {
        const double size = stackSize();
        // Two blocks with 6 between label and caption, the 13-point arrow and 10 on either side of
        // it, matching the stacked branch of paintEvent(). Labels count at full size, so shrunken
        // ones leave some space free at the bottom.
        content = 2 * (QFontMetricsF(labelFont(size)).height() + 6 + QFontMetricsF(captionFont()).height()) + 13
                  + 2 * 10;
    } else {
        content = blockHeight(labelSizeAt(width));
    }
    return int(std::ceil(content + 2 * verticalPadding()));
}

void ConvertConversionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool compact = DeckFlags::compact(*this);
    const double radius = Theme::radius(compact ? 13 : 17);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, signalOrange());

    const QRectF inner = QRectF(rect()).adjusted(horizontalPadding(), verticalPadding(), -horizontalPadding(),
                                                 -verticalPadding());
    const QColor ink = signalInk();
    const QFont caption = captionFont();
    const QFontMetricsF captionMetrics(caption);

    // One block: the label (shrunk to fit `room`, down to 40 %, then cut)
    // over its caption, from `top`, aligned to `alignment`.
    auto block = [&](const QString& label, const QString& text, double size, double spacing, double top,
                     Qt::Alignment alignment, const QRectF& room) {
        double scale = 1;
        // Measured at the full size first, since the scale is the ratio of room to natural width.
        // A label 300 wide in a room of 150 gets 0.5, so size 40 becomes 20. One 500 wide would
        // need 0.3, is held at 0.4, or size 16, and is then elided if still too wide. The test for
        // natural > 0 keeps an empty label from dividing by zero when the room has no width.
        const double natural = textWidth(labelFont(size), label);
        if (natural > room.width() && natural > 0)
            scale = std::max(kLeastScale, room.width() / natural);
        const QFont font = labelFont(size * scale);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(ink);
        const QRectF labelBox(room.left(), top, room.width(), metrics.height());
        painter.drawText(labelBox, alignment | Qt::AlignVCenter,
                         metrics.elidedText(label, Qt::ElideRight, room.width()));
        painter.setFont(caption);
        const QRectF captionBox(room.left(), labelBox.bottom() + spacing, room.width(), captionMetrics.height());
        painter.drawText(captionBox, alignment | Qt::AlignVCenter,
                         captionMetrics.elidedText(text, Qt::ElideRight, room.width()));
        // The stack hangs its arrow from this bottom edge, so a shrunken source label pulls the
        // arrow and the output block up with it.
        return captionBox.bottom();
    };

    if (stacked()) {
        const double size = stackSize();
        double bottom = block(sourceLabel_, sourceCaption_, size, 6, inner.top(), Qt::AlignLeft, inner);
        const QRectF arrow(inner.left(), bottom + 10, 13, 13);
        painter.drawPixmap(arrow.toAlignedRect(), Glyphs::image(u"arrow.down"_s, 13, ink));
        block(outputLabel_, outputCaption_, size, 6, arrow.bottom() + 10, Qt::AlignLeft, inner);
        return;
    }
    const double size = labelSize();
    const double spacing = blockSpacing(size);
    // Centres the block when the card is taller than heightForWidth() asked for. Source and output
    // share this top, which keeps their labels on one line.
    const double top = inner.top() + (inner.height() - blockHeight(size)) / 2;
    const QFont label = labelFont(size);
    const double sourceWidth = std::max(textWidth(label, sourceLabel_), textWidth(caption, sourceCaption_));
    const double outputWidth = std::max(textWidth(label, outputLabel_), textWidth(caption, outputCaption_));
    // The room is one wider than the measured text, so that rounding neither shrinks nor elides a
    // label that fits. The output block below gets the same allowance, on its left side.
    block(sourceLabel_, sourceCaption_, size, spacing, top, Qt::AlignLeft,
          QRectF(inner.left(), inner.top(), sourceWidth + 1, inner.height()));
    block(outputLabel_, outputCaption_, size, spacing, top, Qt::AlignRight,
          QRectF(inner.right() - outputWidth - 1, inner.top(), outputWidth + 1, inner.height()));
    // The arrow stands in the middle of the space between the blocks.
    const double side = 0.3 * size;
    // The gap is measured from the text widths, without the extra 1 of the rooms. With inner
    // running from 0 to 400, a source of 120, an output of 100 and size 60, the gap is 120 to 300
    // and the 18-wide arrow starts at 201, leaving 81 on each side.
    const double gapLeft = inner.left() + sourceWidth;
    const double gapRight = inner.right() - outputWidth;
    const QRectF arrow((gapLeft + gapRight - side) / 2, inner.center().y() - side / 2, side, side);
    painter.drawPixmap(arrow.toAlignedRect(), Glyphs::image(u"arrow.right"_s, side, ink));
}

} // namespace tarnwick
