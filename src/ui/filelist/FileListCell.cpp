/*
 * Works out the geometry of one list cell and paints it as a name with icon and badge, plain text,
 * a pill or a strip of tag colours. Rectangles are relative to the cell's top left corner, and
 * paint() moves the painter there first. Name and text cells take their places from frames(),
 * while editorFrame() repeats the same offsets so that an editor lies over the label. The modes
 * share one text line, centred in the cell by lineTop(), which keeps neighbouring columns level.
 */
#include "ui/filelist/FileListCell.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/IconShadow.h"
#include "ui/kit/RowStyle.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

const QString kAliasSymbol = QStringLiteral("arrowshape.turn.up.left");

double labelHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// A picture drawn into its square keeping its shape, centred.
QRectF fitted(QSizeF picture, const QRectF& square)
{
    // An empty picture has no shape to keep and gets the whole square. Otherwise a 200 by 100
    // picture in a 32-point square becomes 32 by 16, starting 8 below the top.
    if (picture.isEmpty())
        return square;
    const QSizeF size = picture.scaled(square.size(), Qt::KeepAspectRatio);
    return {square.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

void drawText(QPainter& painter, const QRectF& label, const QString& text, const QFont& font, const QColor& ink,
              Qt::Alignment alignment, Qt::TextElideMode elide)
{
    // Label frames are wider than their text by kLabelInset on both sides; this takes the insets
    // off again, and a frame made of insets alone draws nothing.
    const QRectF room = label.adjusted(FileListCell::kLabelInset, 0, -FileListCell::kLabelInset, 0);
    if (room.width() <= 0 || text.isEmpty())
        return;
    const QString shown = QFontMetricsF(font).elidedText(text, elide, room.width());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(room, int(alignment | Qt::AlignTop) | Qt::TextSingleLine, shown);
}

} // namespace

double FileListCell::lineHeight(const ListScale& scale)
{
    return ListCellSize::of(scale).height;
}

// Rounded to a whole point so that the text does not start between two: a line of 17 in a cell of
// 28 leaves 5.5 and starts at 6.
double FileListCell::lineTop(double cellHeight, const ListScale& scale)
{
    return std::round((cellHeight - lineHeight(scale)) / 2);
}

double FileListCell::textWidth(const QString& text, const QFont& font)
{
    // Rounded up because frames() uses this as the label's width; a fraction too little would make
    // drawText() shorten a name that fits.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

QFont FileListCell::pillFont()
{
    return Typography::contentFont(11, QFont::Medium);
}

// Fills the frames for text and name cells; the other modes get empty ones. The icon and badge
// centre on the whole cell, the label on its text line.
FileListCell::Frames FileListCell::frames(QSizeF size) const
{
    Frames frames;
    const double line = lineHeight(scale);
    const double top = lineTop(size.height(), scale);
    const double height = labelHeight(font);
    const double labelY = std::round((line - height) / 2 + top);
    if (mode == Mode::text) {
        // Reaches past the cell by the inset on both sides, so the text itself starts at 0 and has
        // the full width.
        frames.label = QRectF(-kLabelInset, labelY, size.width() + 2 * kLabelInset, height);
    } else if (mode == Mode::name) {
        frames.icon = QRectF(0, std::round((size.height() - iconSide) / 2), iconSide, iconSide);
        double x = iconSide + kIconGap;
        // Room for the badge is set aside before the name is measured. In a very narrow cell the
        // text's share stops at zero and just the insets remain.
        const double room = std::max(size.width() - x - (badge ? kBadgeRoom : 0), 0.0) + 2 * kLabelInset;
        // The frame hugs a short name, so the badge can follow the text and not the column's edge.
        const double width = std::min(textWidth(text, font) + 2 * kLabelInset, room);
        frames.label = QRectF(x - kLabelInset, labelY, width, height);
        x += width + kLabelInset;
        // Follows the label, but is held back so that it ends at the cell's right edge at the
        // latest.
        if (badge)
            frames.badge = QRectF(std::min(size.width() - kBadgeSide, x), std::round((size.height() - kBadgeSide) / 2),
                                  kBadgeSide, kBadgeSide);
    }
    return frames;
}

QRectF FileListCell::editorFrame(bool name, double iconSide, QSizeF size, const ListScale& scale)
{
    const double line = lineHeight(scale);
    const double top = lineTop(size.height(), scale);
    if (!name)
        return {0, top, size.width(), line};
    const double x = iconSide + kIconGap;
    // Starts where the label's frame starts and runs to the cell's right edge, but stays at least
    // 40 wide, even if that goes beyond a narrow cell.
    return {x - kLabelInset, top, std::max(size.width() - x + kLabelInset, 40.0), line};
}

QRectF FileListCell::tagStrip(const QRectF& box)
{
    // The bar is never taller than the box is wide: a box 10 by 16 gives a bar 10 by 10, starting
    // 3 below the top. Negative sides count as zero.
    const double bar = std::min(std::max(box.height(), 0.0), std::max(box.width(), 0.0));
    return {box.left(), box.top() + (box.height() - bar) / 2, box.width(), bar};
}

void FileListCell::paintTagStrip(QPainter& painter, const QRectF& box, const QList<QColor>& colors, double radius)
{
    const qsizetype count = colors.size();
    if (count == 0)
        return;
    const QRectF strip = tagStrip(box);
    const double corner = std::min(strip.height() / 2, radius);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(strip, corner, corner);
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set; the segments then need no rounding of
    // their own.
    painter.setClipPath(clip, Qt::IntersectClip);
    // Two points are left between neighbours: three colours in a width of 60 get (60 - 4) / 3,
    // about 18.7 each, starting near 0, 20.7 and 41.3.
    const double segment = (strip.width() - 2.0 * double(count - 1)) / double(count);
    for (qsizetype at = 0; at < count; ++at)
        painter.fillRect(QRectF(strip.left() + double(at) * (segment + 2), strip.top(), segment, strip.height()),
                         colors[at]);
    painter.restore();
}

// The cases leave with break and not return, so that the restore at the end always matches this
// save.
void FileListCell::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.translate(rect.topLeft());
    const QSizeF size = rect.size();
    const double line = lineHeight(scale);
    const double top = lineTop(size.height(), scale);

    switch (mode) {
    case Mode::tags:
        paintTagStrip(painter, QRectF(0, top, size.width(), line), tagColors, radius);
        break;
    case Mode::pill: {
        if (!pill)
            break;
        const QFont face = pillFont();
        const QFontMetricsF metrics(face);
        const double textHeight = std::ceil(metrics.height());
        // Eight points of padding on each side, capped because the pill starts at 2. A text of 40
        // in a cell of 100 gives a pill 56 wide; in a cell of 50 it is 48, which leaves 32 for the
        // shortened text.
        const double width = std::min(textWidth(pill->text, face) + 16, size.width() - 2);
        const double height = textHeight + 6;
        const double y = top + (line - height) / 2;
        if (width <= 0)
            break;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pill->fill);
        painter.drawRoundedRect(QRectF(2, y, width, height), radius, radius);
        const QRectF textRoom(10, y + 3, width - 16, textHeight);
        // A pill of 16 points or less is painted without text.
        if (textRoom.width() > 0) {
            painter.setFont(face);
            painter.setPen(pill->ink);
            painter.drawText(textRoom, int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextSingleLine,
                             metrics.elidedText(pill->text, Qt::ElideRight, textRoom.width()));
        }
        break;
    }
    case Mode::name: {
        const Frames parts = frames(size);
        // Takes the painter as an argument so that the glow can draw the same picture as the icon
        // itself. A thumbnail takes precedence over the icon.
        const auto drawIcon = [this](QPainter& on, const QRectF& frame) {
            if (!thumbnail.isNull()) {
                on.setRenderHint(QPainter::SmoothPixmapTransform);
                on.drawImage(fitted(QSizeF(thumbnail.size()) / thumbnail.devicePixelRatio(), frame), thumbnail);
            } else {
                icon.paint(&on, frame.toAlignedRect());
            }
        };
        // The selected rows of a page glow frame after frame: their blurred
        // shapes are kept under what the icon shows.
        if (glow > 0) {
            // The key names the picture but not the glow's strength or colour, so a changing glow
            // can go on using the same shape. Icons add the artwork key, thumbnails do not.
            const QString shape = thumbnail.isNull()
                ? QStringLiteral("list-icon|%1|%2").arg(icon.cacheKey()).arg(Theme::artworkKey())
                : QStringLiteral("list-thumbnail|%1").arg(thumbnail.cacheKey());
            IconShadow::paintCached(painter, parts.icon, shape, drawIcon, glowColor, 1.6 * glow, 0.7 * glow);
        }
        drawIcon(painter, parts.icon);
        // While the name is edited its label is left out, but the icon and badge stay.
        if (!editing) {
            painter.save();
            // Multiplies with the opacity the painter already has: 0.5 on 0.8 gives 0.4. The inner
            // save and restore keep the badge from being dimmed too.
            painter.setOpacity(painter.opacity() * alpha);
            drawText(painter, parts.label, text, font, ink, Qt::AlignLeft, elide);
            painter.restore();
        }
        if (badge)
            SymbolCatalog::paint(painter, parts.badge, kAliasSymbol, badgeInk);
        break;
    }
    case Mode::text: {
        if (editing)
            break;
        // Needs no save of its own, as nothing is painted after the text and the final restore
        // undoes it.
        painter.setOpacity(painter.opacity() * alpha);
        drawText(painter, frames(size).label, text, font, ink, trailing ? Qt::AlignRight : Qt::AlignLeft, elide);
        break;
    }
    }
    painter.restore();
}

} // namespace tarnwick
