/*
 * Measures and paints one cell of the icon grid without keeping anything between calls. `layout`
 * turns an item, a width and an icon size into rectangles and ready-cut lines of text, and `paint`
 * calls it afresh, moves the painter to the cell and draws those parts from back to front.
 * `height` adds up the same paddings and line counts without seeing an item, so that all cells of
 * one icon size are equally high. A change to the spacing, the line limits or the 96 and 128 point
 * steps therefore has to reach both `height` and `layout`.
 */
#include "ui/fileviews/GridCell.h"

#include "core/files/FileFormatting.h"
#include "core/files/NameDisplay.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/fileviews/TagDots.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/IconShadow.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/RowStyle.h"
#include "ui/kit/ThemedInk.h"
#include "ui/strips/StripText.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Taken off on both sides of the name, inside the cell's own padding.
constexpr double kNamePadding = 3;
constexpr double kDotsSpacing = 4;
constexpr double kParentSymbolSize = 16;
constexpr int kNameLines = 2;
constexpr int kCommentLines = 2;
const QString kParentSymbol = QStringLiteral("arrowshape.turn.up.left.fill");

// The lines `text` takes in `width`, wrapped at words or anywhere.
QStringList wrapped(const QString& text, const QFont& font, double width)
{
    // Lines have to be created between `beginLayout` and `endLayout`. The loop ends when
    // `createLine` returns an invalid line, which means the text is used up.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the line's
        // start and length are read. It is kept at 1 or more for cells too narrow for text.
        line.setLineWidth(std::max(width, 1.0));
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// At most `most` lines: a text that takes more is cut in the middle (a
// name keeps its end) or at the end (a comment) until it fits.
QStringList fitted(const QString& text, const QFont& font, double width, int most, Qt::TextElideMode mode)
{
    // Text that already fits is returned uncut, so the eliding below only touches text that needs
    // it.
    QStringList lines = wrapped(text, font, width);
    if (lines.size() <= most)
        return lines;
    const QFontMetricsF metrics(font);
    if (mode == Qt::ElideRight) {
        QStringList kept = lines.mid(0, most - 1);
        kept.append(metrics.elidedText(lines.mid(most - 1).join(QString()), Qt::ElideRight, width));
        return kept;
    }
    // The lines of a wrapped text are never quite full, so the room shrinks
    // until the shortened name takes no more lines.
    for (double room = most * width; room > width / 2; room *= 0.9) {
        // With a width of 100 and two lines, the room goes 200, 180, 162 and so on while it is
        // above 50, which is at most 14 tries.
        lines = wrapped(metrics.elidedText(text, Qt::ElideMiddle, room), font, width);
        if (lines.size() <= most)
            return lines;
    }
    // If no try fitted, the name becomes a single line cut to the width, so the result never
    // exceeds `most` lines.
    return {metrics.elidedText(text, Qt::ElideMiddle, width)};
}

double lineHeight(const QFont& font)
{
    // Rounded up to whole points, and used by `height`, `layout` and `paint` alike so that their
    // rows agree.
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

bool GridCell::showsComment(const FileItem& item, double iconSize)
{
    // `height` repeats the 96 without looking at the item, so room is reserved even in cells that
    // have no comment.
    return !item.comment.isEmpty() && iconSize >= 96;
}

bool GridCell::showsSize(const FileItem& item, double iconSize)
{
    return iconSize >= 128 && (!item.isDirectory || item.isSymlink);
}

QFont GridCell::nameFont(double iconSize)
{
    return StripText::tracked(Typography::contentFont(fontSize(iconSize)));
}

QFont GridCell::smallFont()
{
    return StripText::tracked(Typography::font(10));
}

QString GridCell::shownName(const FileItem& item, int nameLimit)
{
    return nameLimit >= 1 ? middleTruncated(item.name, nameLimit) : item.name;
}

QString GridCell::toolTip(const FileItem& item)
{
    return plainToolTip(item.name);
}

// At 128 points both extras apply: 6 + 128 + 5 + 6 for picture and paddings, two name lines, then
// 5 plus two small lines and 5 plus one small line.
double GridCell::height(double iconSize)
{
    double height = kPadding + iconSize + kSpacing + kNameLines * lineHeight(nameFont(iconSize)) + kPadding;
    if (iconSize >= 96)
        height += kSpacing + kCommentLines * lineHeight(smallFont());
    if (iconSize >= 128)
        height += kSpacing + lineHeight(smallFont());
    return std::ceil(height);
}

GridCell::Layout GridCell::layout(const FileItem& item, double width, double iconSize, int nameLimit)
{
    Layout parts;
    const double inner = std::max(width - 2 * kPadding, 1.0);
    // Centred in the inner width: a cell 100 wide leaves 88, so a 64 point icon starts at 6 + 12 =
    // 18.
    parts.picture = QRectF(kPadding + (inner - iconSize) / 2, kPadding, iconSize, iconSize);
    double y = parts.picture.bottom() + kSpacing;

    const QFont font = nameFont(iconSize);
    const QFontMetricsF metrics(font);
    const double row = std::max(inner - 2 * kNamePadding, 1.0);
    // Measured at the origin just for its size. The real place needs the first baseline, which is
    // known further down.
    const QRectF dotsShape = TagDots::frame(item.tags, QPointF(0, 0));
    const double dotsRoom = dotsShape.isEmpty() ? 0 : dotsShape.width() + kDotsSpacing;
    const double textRoom = std::max(row - dotsRoom, 1.0);
    // Every line is wrapped to the room beside the dots, so a second line does not run under them.
    const QStringList lines = fitted(shownName(item, nameLimit), font, textRoom, kNameLines, Qt::ElideMiddle);
    const double textWidth = [&] {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // A wrapped line can keep the space it was broken at, which may push its advance past the
        // room.
        return std::min(widest, textRoom);
    }();
    const double group = dotsRoom + textWidth;
    // Dots and text are centred as one group. With a row of 82, 14 for the dots and 40 for the
    // text, the group of 54 starts at 9 + 14 = 23 and the text at 37.
    const double left = kPadding + kNamePadding + (row - group) / 2;
    const double height = lineHeight(font);
    for (qsizetype at = 0; at < lines.size(); ++at) {
        // Shorter lines are centred under the widest one, not in the whole cell.
        const double lineWidth = std::min(metrics.horizontalAdvance(lines[at]), textRoom);
        parts.nameLines.append(
            QRectF(left + dotsRoom + (textWidth - lineWidth) / 2, y + double(at) * height, lineWidth, height));
        parts.nameTexts.append(lines[at]);
    }
    parts.firstBaseline = y + metrics.ascent();
    if (!dotsShape.isEmpty())
        parts.dots = TagDots::frame(item.tags, QPointF(left, parts.firstBaseline - dotsShape.height()));
    // One line high plus 4, however many lines the name takes.
    parts.nameFrame = QRectF(kPadding, y, inner, height + 4);
    // The lines follow each other from the top; a cell with fewer lines
    // than its row has room for leaves the room below them.
    y += double(std::max<qsizetype>(lines.size(), 1)) * height;

    const double small = lineHeight(smallFont());
    if (showsComment(item, iconSize)) {
        parts.commentTexts = fitted(item.comment, smallFont(), row, kCommentLines, Qt::ElideRight);
        parts.comment = QRectF(kPadding + kNamePadding, y + kSpacing, row, double(parts.commentTexts.size()) * small);
        // The size line follows whatever came last: the comment if there is one, otherwise the
        // name.
        y = parts.comment.bottom();
    }
    if (showsSize(item, iconSize))
        parts.size = QRectF(kPadding, y + kSpacing, inner, small);
    return parts;
}

void GridCell::paint(QPainter& painter, const QRectF& cell, const FileItem& item, const ThumbView* thumb,
                     double iconSize, int nameLimit, const State& state)
{
    const Layout parts = layout(item, cell.width(), iconSize, nameLimit);
    const bool active = state.row.active();
    painter.save();
    // From here on everything is in the cell's coordinates, as `layout` returns them.
    painter.translate(cell.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied so that an opacity set by the caller still counts. It is set before the
    // background, and a name that is also cut ends at 0.6 × 0.7 = 0.42.
    if (item.isHidden)
        painter.setOpacity(painter.opacity() * 0.6);

    const QRectF frame(QPointF(0, 0), cell.size());
    const double radius = Theme::cornerRadius();
    if (state.row.selected) {
        QPainterPath background;
        background.addRoundedRect(frame, radius, radius);
        painter.fillPath(background, active ? Theme::accentTint() : Theme::inactiveSelection().resolve());
    }
    if (state.dropTarget) {
        QColor outline = Theme::accent();
        painter.setPen(QPen(outline, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 point pen is centred on its path, so moving the path in by 1 keeps the outline
        // inside the cell.
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), radius, radius);
    }

    if (item.isParentLink) {
        const QRectF symbol(parts.picture.center() - QPointF(kParentSymbolSize, kParentSymbolSize) / 2,
                            QSizeF(kParentSymbolSize, kParentSymbolSize));
        SymbolCatalog::paint(painter, symbol, kParentSymbol, state.row.textInk(true));
    } else if (thumb) {
        // Shadow, halo and the picture itself use this one function, so the blurred shapes match
        // what is drawn over them.
        const auto drawPicture = [&](QPainter& on, const QRectF& square) { thumb->paint(on, square, state.row); };
        // A grid draws the same pictures frame after frame: their blurred
        // shapes are kept under what the picture shows.
        const QImage shown = thumb->picture();
        // A picture is told apart by its image's cache key, so a new thumbnail gets a new shape.
        // An icon is told apart by the active state and the theme's artwork.
        const QString shape = thumb->key() + u'|'
                              + (shown.isNull() ? QStringLiteral("icon") + (active ? u'a' : u'-') + Theme::artworkKey()
                                                : QString::number(shown.cacheKey()));
        // The shadow lies 1 point lower. Its own save and restore keep that shift away from the
        // halo and the picture, which are painted over it.
        if (showsShadow(iconSize)) {
            painter.save();
            painter.translate(0, 1);
            IconShadow::paintCached(painter, parts.picture, shape, drawPicture, Qt::black, 3, 0.22);
            painter.restore();
        }
        if (const double glow = SelectionHalo::strength(active); glow > 0)
            IconShadow::paintCached(painter, parts.picture, shape, drawPicture, SelectionHalo::color(), 1.6 * glow,
                                    0.7 * glow);
        drawPicture(painter, parts.picture);
    }

    if (!parts.dots.isEmpty())
        TagDots::paint(painter, parts.dots.topLeft(), item.tags);
    // Only the name is left out while renaming; the tag dots above are still drawn.
    if (!state.renaming) {
        // Confines the cut opacity to the name, so the comment and size keep their strength.
        painter.save();
        if (state.cut)
            painter.setOpacity(painter.opacity() * 0.7);
        painter.setFont(nameFont(iconSize));
        painter.setPen(themedInk(&ThemePalette::fileText, Theme::text().resolve()));
        for (qsizetype at = 0; at < parts.nameLines.size(); ++at)
            painter.drawText(parts.nameLines[at], int(Qt::AlignCenter) | Qt::TextSingleLine, parts.nameTexts[at]);
        painter.restore();
    }
    if (!parts.comment.isEmpty()) {
        const QFont font = smallFont();
        painter.setFont(font);
        painter.setPen(Theme::accent());
        const double height = lineHeight(font);
        for (qsizetype at = 0; at < parts.commentTexts.size(); ++at)
            painter.drawText(QRectF(parts.comment.left(), parts.comment.top() + double(at) * height,
                                    parts.comment.width(), height),
                             int(Qt::AlignCenter) | Qt::TextSingleLine, parts.commentTexts[at]);
    }
    if (!parts.size.isEmpty()) {
        painter.setFont(smallFont());
        painter.setPen(RowContext{false, state.row.focus, state.row.scale}.textInk(true));
        painter.drawText(parts.size, int(Qt::AlignCenter) | Qt::TextSingleLine, formatBytes(item.size));
    }
    painter.restore();
}

} // namespace tarnwick
