/*
 * Shows the sheet model's plan as list rows and paints them. The list keeps no copy: each count
 * and each cell is read from previewRows, which makes the plan anew when it is out of date. The
 * delegate gets the texts and the changed flag back through the list's roles, so the two belong
 * together.
 */
#include "ui/rename/RenamePreviewList.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/rename/BatchRenameSheetModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tarnwick {
namespace {

// Scales the alpha the colour already has: 0.5 at opacity 0.4 becomes 0.2.
QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

} // namespace

RenamePreviewList::RenamePreviewList(const BatchRenameSheetModel& sheet, QObject* parent)
    : QAbstractListModel(parent), sheet_(sheet)
{
    connect(&sheet_, &BatchRenameSheetModel::changed, this, [this] {
        // Nothing stands between the two calls because the rows live in the sheet's model. A full
        // reset also drops the view's selection and current index.
        beginResetModel();
        endResetModel();
    });
}

int RenamePreviewList::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(sheet_.previewRows().size());
}

QVariant RenamePreviewList::data(const QModelIndex& index, int role) const
{
    const auto& rows = sheet_.previewRows();
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const BatchRenameSheetModel::PreviewRow& row = rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.old;
    case newNameRole:
        return row.name;
    case changedRole:
        return row.changed;
    default:
        return {};
    }
}

RenamePreviewDelegate::RenamePreviewDelegate(double textSize, std::function<QColor()> arrowInk, QObject* parent)
    : QStyledItemDelegate(parent), textSize_(textSize), arrowInk_(std::move(arrowInk))
{
}

QColor RenamePreviewDelegate::stripeFor(int row)
{
    // Rows 1, 3, 5 get the stripe, counted from 0.
    return row % 2 == 1 ? faded(Theme::rowHover().resolve(), 0.5) : QColor(Qt::transparent);
}

void RenamePreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = option.rect;
    painter->fillRect(row, stripeFor(index.row()));
    const bool changed = index.data(RenamePreviewList::changedRole).toBool();
    const QRectF inner = row.adjusted(10, 0, -10, 0);
    const double arrowWidth = 12;
    // In a row 400 wide, inner is 380 and each text gets (380 - 12 - 16) / 2 = 176: old from 10 to
    // 186, arrow 194 to 206, new 214 to 390. The 16 is the two gaps of 8, and the maximum keeps a
    // very narrow row from negative widths.
    const double half = std::max(0.0, (inner.width() - arrowWidth - 16) / 2);
    const QRectF oldRect(inner.left(), inner.top(), half, inner.height());
    const QRectF arrowRect(oldRect.right() + 8, inner.top(), arrowWidth, inner.height());
    const QRectF newRect(arrowRect.right() + 8, inner.top(), half, inner.height());

    const QFont oldFont = tracked(Typography::contentFont(textSize_));
    painter->setFont(oldFont);
    painter->setPen(Theme::textDim().resolve());
    painter->drawText(oldRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(oldFont).elidedText(index.data().toString(), Qt::ElideMiddle, oldRect.width()));

    QFont arrowFont = Typography::font(9, QFont::DemiBold);
    painter->setFont(arrowFont);
    painter->setPen(changed ? arrowInk_() : faded(Theme::textDim().resolve(), 0.4));
    painter->drawText(arrowRect, Qt::AlignCenter, QStringLiteral("\u2192"));

    // Elided with its own metrics, since the medium weight can run wider than the normal one.
    const QFont newFont = tracked(Typography::contentFont(textSize_, changed ? QFont::Medium : QFont::Normal));
    painter->setFont(newFont);
    painter->setPen(changed ? Theme::text().resolve() : Theme::textDim().resolve());
    painter->drawText(newRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(newFont).elidedText(index.data(RenamePreviewList::newNameRole).toString(),
                                                        Qt::ElideMiddle, newRect.width()));
    painter->restore();
}

QSize RenamePreviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

} // namespace tarnwick
