/*
 * Draws family cards with a painter and turns mouse and help events on them back into actions,
 * with no widget per card. Painting, clicks and tips take their geometry from the same static
 * rectangle functions, fed with the cell's rectangle, so the switch answers where it is drawn. The
 * row number leads to the family through the model, and the selection, inks and library are read
 * from the model's state at each call. The only value kept between calls is the cell size, which
 * is set from outside.
 */
#include "ui/fonts/FamilyCardDelegate.h"

#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyPainting.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontManagerState.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

namespace Paint = FamilyPainting;

constexpr double kSwitch = 16;
constexpr double kSpacing = 6;

QFont nameFont() { return Paint::trackedFont(12, QFont::DemiBold, true); }
QFont countFont() { return Paint::trackedFont(11); }

} // namespace

// The width is 272 until setCellSize replaces the size. The height is a card plus its two insets:
// with a preview box of 44, 2 * 10 + 16 + 6 + 44 = 86, and 86 + 12 = 98. It is rounded up because
// QSize holds whole numbers and a smaller cell would be too short for the card.
FamilyCardDelegate::FamilyCardDelegate(FontFamilyModel& model, FamilyActions& actions, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
    , actions_(actions)
    , cellSize_(272, int(std::ceil(cardHeight() + 2 * kInset)))
{
}

QSize FamilyCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return cellSize_; }

double FamilyCardDelegate::previewBoxHeight() { return std::max(kPreviewBox, Paint::lineHeight(kPreviewMost)); }

double FamilyCardDelegate::cardHeight() { return 2 * kPadding + kHeader + kSpacing + previewBoxHeight(); }

QRectF FamilyCardDelegate::cardRect(const QRectF& cell) { return cell.adjusted(kInset, kInset, -kInset, -kInset); }

QRectF FamilyCardDelegate::switchRect(const QRectF& cell)
{
    const QRectF card = cardRect(cell);
    // In a cell at 0, 0 the card starts at 6, 6, so the switch starts at 16 and is centred on 6 +
    // 10 + 8 = 24: it reaches from 16 to 32 down and is 28 wide.
    return Paint::switchRect(card.left() + kPadding, card.top() + kPadding + kHeader / 2, kSwitch);
}

QRectF FamilyCardDelegate::previewBox(const QRectF& cell)
{
    const QRectF card = cardRect(cell);
    return {card.left() + kPadding, card.top() + kPadding + kHeader + kSpacing, card.width() - 2 * kPadding,
            previewBoxHeight()};
}

double FamilyCardDelegate::previewSize() const
{
    return std::min(model_.state().library().state().previewSize, kPreviewMost);
}

QColor FamilyCardDelegate::cardFill(int row) const
{
    const FontManagerState& state = model_.state();
    // Families are compared by name. This test comes first, so the selection tint wins over the
    // light preview's fill; it keeps 35% of whatever alpha the theme gives it.
    if (state.selected() && state.selected()->name == model_.familyOf(row).name) {
        QColor tint = Theme::accentTint();
        tint.setAlphaF(float(tint.alphaF() * 0.35));
        return tint;
    }
    return state.lightPreview() ? QColor::fromRgbF(0.96f, 0.96f, 0.96f) : Theme::elevated().resolve();
}

FamilyCardDelegate::Hit FamilyCardDelegate::hitAt(const QRectF& cell, QPointF point) const
{
    // The inset around the card answers none. The switch lies inside the card, so it has to be
    // told apart from the card afterwards.
    if (!cardRect(cell).contains(point))
        return Hit::none;
    return switchRect(cell).contains(point) ? Hit::familySwitch : Hit::card;
}

void FamilyCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FontManagerState& state = model_.state();
    FontLibrary& library = state.library();
    const FontFamily& family = model_.familyOf(index.row());
    const QRectF cell = option.rect;
    const QRectF card = cardRect(cell);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    painter->setPen(Qt::NoPen);
    painter->setBrush(cardFill(index.row()));
    painter->drawRoundedRect(card, radius, radius);

    const QRectF toggle = switchRect(cell);
    Paint::paintSwitch(*painter, toggle, FamilyActions::level(library, family.faces));
    const QFont count = countFont();
    const QString countText = localizedNumbers(QStringLiteral("%lld"), {qint64(family.faces.size())});
    const double countWidth = std::ceil(QFontMetricsF(count).horizontalAdvance(countText));
    const QRectF countBox(card.right() - kPadding - countWidth, card.top() + kPadding, countWidth, kHeader);
    painter->setFont(count);
    painter->setPen(state.dimInk());
    painter->drawText(countBox, Qt::AlignRight | Qt::AlignVCenter, countText);
    const QFont name = nameFont();
    // The name gets what the switch and the count leave. In a cell 272 wide at 0 with a count 7
    // wide, the switch ends at 44 and the count starts at 249, so the name starts at 50 and is 193
    // wide. The floor of 0 keeps a narrow cell from giving a negative width.
    const QRectF nameBox(toggle.right() + kSpacing, card.top() + kPadding,
                         std::max(0.0, countBox.left() - kSpacing - toggle.right() - kSpacing), kHeader);
    painter->setFont(name);
    painter->setPen(state.previewInk());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(name).elidedText(family.name, Qt::ElideRight, nameBox.width()));

    const FontFace& face = family.representative();
    Paint::paintPreview(*painter, previewBox(cell), library, face, previewSize(), Paint::previewText(library, face),
                        state.previewInk(), state.centered());
    painter->restore();
}

bool FamilyCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    const Paint::Click click = Paint::leftClick(*event, index);
    if (click.release) {
        // A copy, so the family stays valid through an action that changes what the model holds.
        const FontFamily family = model_.familyOf(index.row());
        switch (hitAt(option.rect, *click.release)) {
        case Hit::none: break;
        case Hit::familySwitch: actions_.toggleFamily(family.faces); break;
        case Hit::card: model_.state().chooseFamily(family); break;
        }
    }
    // A left click on the inset is taken too, though nothing acts on it.
    return click.taken;
}

bool FamilyCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // Away from the switch an open tip is hidden, and a valid row still counts as answered; only
    // an invalid index is reported as unhandled.
    if (!index.isValid() || hitAt(option.rect, event->pos()) != Hit::familySwitch) {
        QToolTip::hideText();
        return index.isValid();
    }
    QToolTip::showText(event->globalPos(),
                       Paint::switchHelp(FamilyActions::level(model_.state().library(), model_.familyOf(index.row()).faces)),
                       view->viewport());
    return true;
}

} // namespace tarnwick
