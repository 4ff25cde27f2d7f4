/*
 * Paints the rows of the list beside the size map. A row's texts and share come from the list
 * model by row number, one static function turns them into rectangles and an elided name, and
 * painting draws what that function returned. Hover and selection are read from the map model on
 * each paint, so a repaint is enough to move the highlight. The row height is worked out apart
 * from the layout with the same font and constants, so the two formulas have to change together.
 */
#include "ui/sizemap/SizeMapListDelegate.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileFormatting.h"
#include "core/files/FileItem.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "ui/sizemap/SizeMapListModel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tarnwick {

SizeMapListDelegate::SizeMapListDelegate(SizeMapListModel& rows, bool inTab, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), inTab_(inTab)
{
}

QFont SizeMapListDelegate::nameFont(bool inTab)
{
    return inTab ? Typography::contentFont(13) : Typography::font(12);
}

QFont SizeMapListDelegate::sizeFont(bool inTab)
{
    return inTab ? Typography::contentFont(11) : Typography::font(11);
}

SizeMapListDelegate::RowLayout SizeMapListDelegate::rowLayout(const QRect& rect, const QString& name,
                                                              const QString& sizeText, double share, bool inTab)
{
    const QFontMetrics names(nameFont(inTab));
    const QFontMetrics sizes(sizeFont(inTab));
    const QRect inner = rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    // The first line is as tall as the taller of the name font and the icon, and the smaller of
    // the two is centred in it.
    const int line = std::max(names.height(), kIcon);
    RowLayout layout;
    layout.icon = QRect(inner.left(), inner.top() + (line - kIcon) / 2, kIcon, kIcon);
    const int sizeWidth = sizes.horizontalAdvance(sizeText);
    // QRect::right() is the last pixel inside, hence the + 1. In a row 200 wide at x 0 the inner
    // part covers 8 to 191, so a 40-wide size starts at 152 and ends flush with the padding.
    layout.size = QRect(inner.right() + 1 - sizeWidth, inner.top(), sizeWidth, line);
    layout.sizeText = sizeText;
    const int nameLeft = layout.icon.right() + 1 + 6;
    // In that same row the icon ends at 21, the name starts at 28 and gets 152 - 4 - 28 = 120
    // pixels. A row too narrow for both texts gives a width of 0 instead of a negative one.
    layout.name = QRect(nameLeft, inner.top(), std::max(0, layout.size.left() - 4 - nameLeft), line);
    layout.nameText = names.elidedText(name, Qt::ElideMiddle, layout.name.width());
    const double available = inner.width();
    layout.bar = QRectF(inner.left(), inner.top() + line + 3, std::max(1.0, available * share), kBar);
    return layout;
}

SizeMapListDelegate::RowLayout SizeMapListDelegate::layoutFor(const QRect& rect, int row) const
{
    const SizeMapModel::ListItem& item = rows_.item(row);
    return rowLayout(rect, item.node->name, formatBytes(item.node->size), item.share, inTab_);
}

void SizeMapListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SizeMapModel::ListItem& item = rows_.item(index.row());
    const SizeMapModel& map = rows_.map();
    // The hover is kept as a tile id, which for an item is its local path, while the selection is
    // kept as a URL. With no hover or selection the empty optional equals no row.
    const bool hovered = map.hovered() == localPath(item.node->url);
    const bool selected = map.selected() == item.node->url;
    painter->save();
    if (hovered || selected) {
        const bool glass = Theme::resolved().glass;
        painter->fillRect(option.rect, (glass ? Theme::glassHover() : Theme::elevated()).resolve());
    }
    const RowLayout layout = layoutFor(option.rect, index.row());
    // From what the scan knew: the icon by URL would look at the disk on
    // every paint.
    FileItem shown;
    shown.url = item.node->url;
    shown.isDirectory = item.node->isFolder;
    shown.ext = pathExtension(item.node->name).toLower();
    const QIcon icon = IconCache::shared().icon(shown, false, kIcon);
    icon.paint(painter, layout.icon);
    painter->setFont(nameFont(inTab_));
    painter->setPen(Theme::text().resolve());
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter, layout.nameText);
    painter->setFont(sizeFont(inTab_));
    painter->setPen(Theme::textDim().resolve());
    painter->drawText(layout.size, Qt::AlignRight | Qt::AlignVCenter, layout.sizeText);
    painter->fillRect(layout.bar, Theme::accent());
    painter->restore();
}

QSize SizeMapListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const int line = std::max(QFontMetrics(nameFont(inTab_)).height(), int(kIcon));
    // Must add up to what rowLayout uses from top to bottom: a 16-pixel line gives 4 + 16 + 3 + 3
    // + 4 = 30.
    return {0, kPadY + line + 3 + kBar + kPadY};
}

} // namespace tarnwick
