/*
 * Measures and paints the rows of the journal list, which are either headings or entries with a
 * time, a symbol, a title and detail lines. sizeHint and paint both read the row and its expanded
 * state from the model and share the fonts, spacings and line limit defined at the top, so a
 * change to the vertical layout has to be made in both. The delegate keeps no state per row; hover
 * and expansion are looked up in the model by the entry's id.
 */
#include "ui/journal/JournalDelegate.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/journal/JournalListModel.h"

#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

namespace tarnwick {
namespace {

// Logical pixels. An entry is laid out from the left as side margin, time, gap and symbol, with
// the text starting at kTextLeft.
constexpr int kSide = 12;
constexpr int kTimeWidth = 56;
constexpr int kSymbolWidth = 16;
constexpr int kSpacing = 8;
constexpr int kRowPadding = 4;
constexpr int kLineSpacing = 2;

QFont tracked(QFont font)
{
    // Spacing is set only when the theme asks for some; otherwise the font keeps what Typography
    // gave it.
    if (const double tracking = Theme::resolved().tracking; tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// The fonts are made anew on each call, so measuring and painting follow the current theme without
// a cache to clear.
QFont headingFont() { return tracked(Typography::font(11, Theme::emphasisWeight())); }
QFont titleFont() { return tracked(Typography::font(12)); }
QFont smallFont() { return tracked(Typography::font(10)); }

QString moreText(qsizetype hidden)
{
    return localizedNumbers(QStringLiteral("+%lld more"), {hidden});
}

// The locale's short time without its seconds, which some locales keep.
QString shortTimeFormat()
{
    // Takes the separator along with the seconds: "HH:mm:ss" becomes "HH:mm", and "h:mm:ss AP"
    // becomes "h:mm AP".
    static const QRegularExpression seconds(QStringLiteral("[:.]ss"));
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format;
}

int textWidth(const QStyleOptionViewItem& option)
{
    // The floor of 40 keeps the width positive when the row is very narrow or its rectangle has no
    // width yet.
    return std::max(40, option.rect.width() - JournalDelegate::kTextLeft - kSide);
}

int titleHeight(const JournalListModel::Row& row, bool expanded, int width)
{
    const QFontMetrics metrics(titleFont());
    if (!expanded)
        return metrics.height();
    // The great height leaves the wrapping bounded by the width alone, so the result is the full
    // height of the wrapped title.
    return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, row.title).height();
}

} // namespace

JournalDelegate::JournalDelegate(const JournalListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model)
{
}

QSize JournalDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const JournalListModel::Row& row = model_.row(index.row());
    // The 10 above and 4 below the heading's text are the same margins that paint takes off the
    // rectangle.
    if (row.heading)
        return {option.rect.width(), 10 + QFontMetrics(headingFont()).height() + 4};
    const bool expanded = model_.isExpanded(row.entry.id);
    const qsizetype shown = JournalRows::shownLines(row.lines.size(), expanded);
    const int small = QFontMetrics(smallFont()).height();
    int height = kRowPadding + titleHeight(row, expanded, textWidth(option));
    height += int(shown) * (kLineSpacing + small);
    // Hidden lines cost one more line for the "+N more" text: with 3 of 10 lines shown, four line
    // heights are added and paint writes "+7 more" in the fourth.
    if (row.lines.size() > shown)
        height += kLineSpacing + small;
    return {option.rect.width(), height + kRowPadding};
}

void JournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const JournalListModel::Row& row = model_.row(index.row());
    const QRect rect = option.rect;
    // The painter goes on to other rows, so the opacity, pen, font and hint set here must be
    // undone; the heading branch restores before its early return as well.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor dim = Theme::textDim().resolve();
    if (row.heading) {
        painter->setFont(headingFont());
        painter->setPen(dim);
        const QRect text = rect.adjusted(kSide, 10, -kSide, -4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, row.title);
        painter->restore();
        return;
    }

    const JournalEntry& entry = row.entry;
    // Filled before the opacity is lowered, so the hover background of an undone entry keeps its
    // full strength while the content drawn after it is faded.
    if (model_.hovered() == entry.id)
        painter->fillRect(rect, Theme::elevated().resolve());
    if (entry.undone)
        painter->setOpacity(0.55);

    const int top = rect.top() + kRowPadding;
    const int left = rect.left() + kSide;
    // The time, right-aligned in its column (the faces' digits are of one
    // width already).
    const QFont time = smallFont();
    painter->setFont(time);
    painter->setPen(dim);
    const QString clock = QLocale().toString(entry.date.toLocalTime().time(), shortTimeFormat());
    painter->drawText(QRect(left, top + 2, kTimeWidth, QFontMetrics(time).height()), Qt::AlignRight | Qt::AlignTop,
                      clock);

    // In a row that starts at 0 the time takes 12 to 68 and the symbol 76 to 92.
    const int symbolLeft = left + kTimeWidth + kSpacing;
    const QFontMetrics titleMetrics(titleFont());
    GlyphImage::paint(*painter, QRectF(symbolLeft, top, kSymbolWidth, titleMetrics.height()),
                      JournalRows::symbol(entry.kind), entry.undone ? dim : Theme::accent(), false);

    const int textLeft = rect.left() + kTextLeft;
    const int width = textWidth(option);
    // One-line texts stop short of the buttons over a hovered row.
    const int lineWidth = model_.hovered() == entry.id ? std::max(40, width - model_.buttonRoom()) : width;
    const bool expanded = model_.isExpanded(entry.id);
    painter->setFont(titleFont());
    painter->setPen(Theme::text().resolve());
    int titleWidth = width;
    QString badge;
    if (entry.undone) {
        badge = localized(QStringLiteral("Undone"));
        // Room for the badge and a gap of 6 is set aside before the title is measured, so the
        // title wraps or is elided short of it.
        titleWidth -= QFontMetrics(smallFont()).horizontalAdvance(badge) + 6;
    }
    const int height = titleHeight(row, expanded, titleWidth);
    const QRect titleRect(textLeft, top, titleWidth, height);
    if (expanded) {
        painter->drawText(titleRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, row.title);
    } else {
        // The title gives up the badge's room and the buttons' room together. With a width of 300,
        // 46 for the badge and 80 for the buttons, titleWidth is 254 and the text is elided at
        // 174.
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignTop,
                          titleMetrics.elidedText(row.title, Qt::ElideRight, titleWidth - (width - lineWidth)));
    }
    if (!badge.isEmpty()) {
        // On a collapsed row the badge follows the title's end, at most titleWidth: with 254
        // available, a title 90 wide puts it at 96 and one of 400 at 260. An expanded title may
        // wrap, so there the badge stands beyond the whole title column.
        const int used = expanded ? titleWidth : std::min(titleWidth, titleMetrics.horizontalAdvance(row.title));
        painter->setFont(smallFont());
        painter->setPen(Theme::warning());
        painter->drawText(QRect(textLeft + used + 6, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          badge);
    }

    // The title and the badge changed both font and pen, so the detail lines set them again.
    painter->setFont(smallFont());
    painter->setPen(dim);
    const QFontMetrics small(smallFont());
    int y = top + height;
    const qsizetype shown = JournalRows::shownLines(row.lines.size(), expanded);
    for (qsizetype line = 0; line < shown; ++line) {
        y += kLineSpacing;
        // Eliding in the middle keeps both the start and the end of a long line readable.
        painter->drawText(QRect(textLeft, y, width, small.height()), Qt::AlignLeft | Qt::AlignTop,
                          small.elidedText(row.lines[line], Qt::ElideMiddle, lineWidth));
        y += small.height();
    }
    // y is now at the bottom of the last line drawn, or of the title when none is shown, so the
    // count takes the next line.
    if (row.lines.size() > shown) {
        y += kLineSpacing;
        painter->drawText(QRect(textLeft, y, width, small.height()), Qt::AlignLeft | Qt::AlignTop,
                          moreText(row.lines.size() - shown));
    }
    painter->restore();
}

} // namespace tarnwick
