/*
 * Paints the connect list's rows as cards and decides whether a press hit a row's cross. The
 * geometry comes from cardOf() and crossRect(), and since paint() and editorEvent() both use
 * crossRect(), the drawn cross and the area that reacts cannot drift apart. editorEvent() leaves
 * its answer in pressedCross_, which the owner of the list reads through pressedCross() when it
 * handles a click.
 */
#include "ui/connect/ConnectCardDelegate.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/connect/ConnectListModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// kSide is the inset of tile and cross from the card's edges, kSpacing the gap between tile and
// text.
constexpr int kSide = 16;
constexpr int kSpacing = 14;

// The gap belongs to the bottom of the row: a row of 84 leaves a card of 72.
QRect cardOf(const QRect& row) { return row.adjusted(0, 0, 0, -ConnectCardDelegate::kGap); }

// Applied before the font is measured as well as drawn, so the elided width includes the theme's
// letter spacing.
QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

} // namespace

QRect ConnectCardDelegate::crossRect(const QRect& row)
{
    const QRect card = cardOf(row);
    // QRect::right() is the last pixel inside, hence the + 1. For a card from x 0 to 199 the cross
    // starts at 199 - 16 - 28 + 1 = 156 and ends at 183, which leaves 16 pixels to the edge.
    return QRect(card.right() - kSide - kCross + 1, card.center().y() - kCross / 2, kCross, kCross);
}

QSize ConnectCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(200, kCardHeight + kGap);
}

void ConnectCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses one painter for its rows, so font, pen and render hint are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardOf(option.rect);
    const double radius = Theme::radius(16);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), radius, radius);
    painter->fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());

    const QColor text = Theme::text().resolve();
    const QRectF tile(card.left() + kSide, card.center().y() - kTile / 2.0 + 0.5, kTile, kTile);
    QPainterPath tileShape;
    const double tileRadius = Theme::radius(10);
    tileShape.addRoundedRect(tile, tileRadius, tileRadius);
    painter->fillPath(tileShape, DeckColors::at(text, 0.07));
    GlyphImage::paint(*painter, QRectF(tile.center().x() - 7, tile.center().y() - 7, 14, 14),
                      index.data(ConnectListModel::SymbolRole).toString(), text, false);

    const bool favourite = index.data(ConnectListModel::FavouriteRole).toBool();
    const double left = tile.right() + kSpacing;
    // The text stops 8 before the cross, or 8 before the side inset on rows without one. With the
    // card from 0 to 199 that is 148 on a favourite row and 175 on another.
    const double right = (favourite ? crossRect(option.rect).left() : card.right() - kSide) - 8;
    const QFont titleFont = tracked(Typography::contentFont(13, QFont::Medium));
    const QFont subtitleFont = tracked(Typography::contentFont(11));
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // Title, a gap of 4 and subtitle are centred on the card as one block.
    const double block = titleMetrics.height() + 4 + subtitleMetrics.height();
    const double top = card.center().y() - block / 2;
    painter->setFont(titleFont);
    painter->setPen(text);
    painter->drawText(QRectF(left, top, right - left, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(ConnectListModel::TitleRole).toString(), Qt::ElideMiddle,
                                              right - left));
    painter->setFont(subtitleFont);
    painter->setPen(Theme::textDim().resolve());
    painter->drawText(QRectF(left, top + titleMetrics.height() + 4, right - left, subtitleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      subtitleMetrics.elidedText(index.data(ConnectListModel::SubtitleRole).toString(), Qt::ElideRight,
                                                 right - left));
    // The symbol is 13 wide in the middle of the 28 wide cross area, so presses close to it count
    // too.
    if (favourite) {
        const QRectF cross = crossRect(option.rect);
        GlyphImage::paint(*painter, QRectF(cross.center().x() - 6.5, cross.center().y() - 6.5, 13, 13),
                          QStringLiteral("xmark"), Theme::textDim().resolve(), false);
    }
    painter->restore();
}

bool ConnectCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    // The second press of a quick pair arrives as a double click, so it has to be tested as well
    // or the flag would keep the first press's answer. Other events leave the flag alone, so it
    // still holds after the release. A press on a row that is no favourite clears it, wherever it
    // lands.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        pressedCross_ = index.data(ConnectListModel::FavouriteRole).toBool() && crossRect(option.rect).contains(at);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace tarnwick
