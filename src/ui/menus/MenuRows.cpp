/*
 * Measures, stacks and paints the rows of a menu level. `relayout` asks the model for its visible
 * entries, derives one common width from `idealWidth`, and stores each entry with its frame in
 * `rows_`; painting then only walks that list, reading the highlight and the tag hover from the
 * shared level state. The horizontal sums in `idealWidth` and in `paintItem` describe the same row
 * from two sides, so a change to one needs the matching change in the other, or titles get elided
 * in rows that were measured to fit.
 */
#include "ui/menus/MenuRows.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/menus/TagCircles.h"
#include "ui/menus/TagMenuRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Item rows: 4 points before the content and 8 after it, 6 between its
// parts, a check column of 12, at least 18 between the title and the end
// (or the submenu's chevron, 9).
constexpr double kLead = 4;
constexpr double kTrail = 8;
constexpr double kSpacing = 6;
constexpr double kCheckColumn = 12;
constexpr double kSpacer = 18;
constexpr double kChevron = 9;

enum class Leading { image, swatch, iconColumn, symbol, none };

// Picks the one thing drawn before the title, in order of precedence. `leadingWidth` and
// `paintItem` both go through here, so measuring and drawing agree on the choice.
Leading leadingOf(const MenuEntry& entry)
{
    // A checked entry gives up its picture: with an icon column and no swatch the checkmark takes
    // that place, without one the separate check column shows it.
    if (!entry.image.isNull() && entry.state != Qt::Checked)
        return Leading::image;
    if (entry.swatch)
        return Leading::swatch;
    if (entry.iconColumn)
        return Leading::iconColumn;
    if (entry.symbol)
        return Leading::symbol;
    return Leading::none;
}

double leadingWidth(const MenuEntry& entry)
{
    switch (leadingOf(entry)) {
    case Leading::image:
        // 20 is the width of the icon column, so pictures line up with the symbols of neighbouring
        // rows; outside a column the part takes 14.
        return entry.iconColumn ? 20 : 14;
    case Leading::swatch:
    case Leading::symbol:
        return 14;
    case Leading::iconColumn:
        return 20;
    case Leading::none:
        break;
    }
    return 0;
}

double rowHeight(const MenuEntry& entry, const QFontMetricsF& metrics)
{
    switch (entry.kind()) {
    case MenuEntry::Kind::tags:
        return MenuRows::kTagsHeight;
    case MenuEntry::Kind::separator:
        return MenuRows::kSeparatorHeight;
    case MenuEntry::Kind::pending:
        return 0;
    default:
        // A title font taller than the standard row makes the row grow: a font height of 25.2
        // gives 26, one of 16 leaves 23.
        return std::max(MenuRows::kItemHeight, std::ceil(metrics.height()));
    }
}

// A glyph in a square of `side` centred on (x + column / 2, middle).
void paintGlyph(QPainter& painter, const QString& symbol, double x, double column, double middle, double side,
                const QColor& ink, double opacity, bool selected)
{
    // Callers pass 0 to leave a glyph out while still keeping its column free.
    if (opacity <= 0)
        return;
    painter.save();
    // Multiplied with the painter's present opacity, so an outer fade is kept.
    painter.setOpacity(painter.opacity() * opacity);
    const QRectF box(x + (column - side) / 2, middle - side / 2, side, side);
    GlyphImage::paint(painter, box, symbol, ink, selected);
    painter.restore();
}

} // namespace

MenuRows::MenuRows(std::shared_ptr<MenuModel> model, std::shared_ptr<MenuLevelState> state, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), state_(std::move(state))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    relayout();
}

// Used for measuring in `relayout` and for drawing in `paintItem`; the letter spacing changes the
// advance of a title, so both need this same font.
QFont MenuRows::titleFont()
{
    QFont font = Typography::contentFont(13);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

double MenuRows::highlightRadius()
{
    return Theme::isInstrument() ? 9 : Theme::isTeenage() ? 3 : 5;
}

double MenuRows::swatchRadius()
{
    return Theme::isInstrument() ? 5 : Theme::isTeenage() ? 2 : 3;
}

// The row width at which the title fits uncut, without the outer padding. A plain action with a
// title 100 wide takes 4 + 100 + 6 + 18 + 8 = 136, and 18 more for the check column and its gap,
// so 154; as a submenu it takes another 15 for the chevron, so 169.
double MenuRows::idealWidth(const MenuEntry& entry, const QFontMetricsF& metrics) const
{
    switch (entry.kind()) {
    case MenuEntry::Kind::tags:
        return TagCircles::kRowWidth;
    case MenuEntry::Kind::separator:
    case MenuEntry::Kind::pending:
        return 0;
    default:
        break;
    }
    double width = kLead + metrics.horizontalAdvance(entry.title) + kSpacing + kSpacer + kTrail;
    // An icon column replaces the check column, since it can show the checkmark itself.
    if (!entry.iconColumn)
        width += kCheckColumn + kSpacing;
    if (const double leading = leadingWidth(entry); leading > 0)
        width += leading + kSpacing;
    if (entry.kind() == MenuEntry::Kind::submenu)
        width += kSpacing + kChevron;
    return width;
}

void MenuRows::relayout()
{
    const QFontMetricsF metrics(titleFont());
    const MenuModel::EntryList shown = model_->visibleEntries();
    double widest = 0;
    for (const std::shared_ptr<MenuEntry>& entry : shown)
        widest = std::max(widest, idealWidth(*entry, metrics));
    const double least = model_->minWidth();
    // The upper bound is raised to the least width because `std::clamp` needs its bounds in order.
    // With a least width of 210 the result lies in 210 to 380; with 400 it is 400. The 154 row
    // above gives 164 with padding, and so 210.
    const double width = std::clamp(std::ceil(widest) + 2 * kPadding, least, std::max(least, kWidestLimit));
    rows_.clear();
    double y = kPadding;
    for (const std::shared_ptr<MenuEntry>& entry : shown) {
        const double height = rowHeight(*entry, metrics);
        const double rowWidth =
            entry->kind() == MenuEntry::Kind::tags ? TagCircles::kRowWidth : width - 2 * kPadding;
        // Rows touch each other: an item, a separator and an item of standard height start at 5,
        // 28 and 37, and the widget ends up 65 tall. The row shares ownership of its entry, which
        // therefore outlives its removal from the model until the next layout.
        rows_.append(Row{entry, QRectF(kPadding, y, rowWidth, height)});
        y += height;
    }
    ideal_ = QSize(int(std::ceil(width)), int(std::ceil(y + kPadding)));
    // The resize alone is not enough: `updateGeometry` tells a surrounding layout of the new hint,
    // and `update` repaints when the rows changed but the size did not.
    resize(ideal_);
    updateGeometry();
    update();
}

void MenuRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Row& row : std::as_const(rows_)) {
        switch (row.entry->kind()) {
        case MenuEntry::Kind::tags:
            TagMenuRow::paint(painter, row.frame.topLeft(), row.entry->activeTags(), state_->tagHover());
            break;
        case MenuEntry::Kind::separator:
            paintSeparator(painter, row);
            break;
        case MenuEntry::Kind::pending:
            break;
        default:
            paintItem(painter, row);
        }
    }
}

void MenuRows::paintSeparator(QPainter& painter, const Row& row) const
{
    painter.fillRect(QRectF(row.frame.left() + 8, row.frame.top() + 4, row.frame.width() - 16, 1),
                     Theme::stroke().resolve());
}

void MenuRows::paintItem(QPainter& painter, const Row& row) const
{
    const MenuEntry& entry = *row.entry;
    const QRectF frame = row.frame;
    // Matched by id and not by position, so the highlight stays with its entry when a new layout
    // moves the row.
    const bool highlighted = state_->highlighted() == entry.id;
    QColor ink;
    double inkOpacity = 1;
    if (highlighted) {
        ink = rgbColor(Theme::onAccentRGB());
    } else if (entry.isEnabled) {
        ink = Theme::text().resolve();
    } else {
        ink = Theme::textDim().resolve();
        // Dims every part of a disabled row, on top of the part's own opacity: a symbol in the
        // icon column ends at 0.55 × 0.85, about 0.47.
        inkOpacity = 0.55;
    }
    if (highlighted) {
        QPainterPath shape;
        shape.addRoundedRect(frame, highlightRadius(), highlightRadius());
        painter.fillPath(shape, Theme::accent());
    }

    const double middle = frame.center().y();
    double x = frame.left() + kLead;
    if (!entry.iconColumn) {
        paintGlyph(painter, QStringLiteral("checkmark"), x, kCheckColumn, middle, 10, ink,
                   inkOpacity * (entry.state == Qt::Checked ? 1 : 0), highlighted);
        // The column is skipped whether or not the mark was drawn, so checked and unchecked titles
        // start at the same x.
        x += kCheckColumn + kSpacing;
    }
    const double leading = leadingWidth(entry);
    switch (leadingOf(entry)) {
    case Leading::image:
        // The picture is 16 wide whatever its slot: centred in the 20-wide column it has 2 free on
        // both sides, in the 14-wide slot it reaches 1 beyond each.
        entry.image.paint(&painter, QRect(int(x + (leading - 16) / 2), int(middle - 8), 16, 16));
        break;
    case Leading::swatch: {
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(x + (leading - 11) / 2, middle - 5.5, 11, 11), swatchRadius(), swatchRadius());
        painter.fillPath(swatch, *entry.swatch);
        break;
    }
    case Leading::iconColumn: {
        const bool checked = entry.state == Qt::Checked;
        const QString symbol = checked ? QStringLiteral("checkmark") : entry.symbol.value_or(QString());
        // An entry without a symbol keeps the column but draws nothing in it.
        const double opacity = symbol.isEmpty() ? 0 : highlighted ? 1 : 0.85;
        paintGlyph(painter, symbol, x, leading, middle, 12, ink, inkOpacity * opacity, highlighted);
        break;
    }
    case Leading::symbol:
        paintGlyph(painter, *entry.symbol, x, leading, middle, 11, ink, inkOpacity, highlighted);
        break;
    case Leading::none:
        break;
    }
    if (leading > 0)
        x += leading + kSpacing;

    // The title ends 32 before the right edge and, with just a check column, starts 22 after the
    // left one. A 154-wide row thus leaves exactly the 100 it was measured for.
    double titleEnd = frame.right() - kTrail - kSpacer - kSpacing;
    if (entry.kind() == MenuEntry::Kind::submenu) {
        const double chevron = frame.right() - kTrail - kChevron;
        paintGlyph(painter, QStringLiteral("chevron.right"), chevron, kChevron, middle, kChevron, ink,
                   inkOpacity * (highlighted ? 1 : 0.6), highlighted);
        titleEnd = chevron - kSpacing - kSpacer - kSpacing;
    }
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    QColor textColor = ink;
    textColor.setAlphaF(float(inkOpacity));
    painter.setFont(font);
    painter.setPen(textColor);
    // The box never gets a negative width; a title longer than the box loses its middle, so its
    // beginning and end, such as a file extension, stay readable.
    const QRectF titleBox(x, frame.top(), std::max(0.0, titleEnd - x), frame.height());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(entry.title, Qt::ElideMiddle, titleBox.width()));
}

} // namespace tarnwick
