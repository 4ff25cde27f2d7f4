/*
 * Builds the icon-and-name cell of a file row. `show` stores the item, icon size and tab and
 * starts the thumbnail where one is wanted; `cell` then combines that state with the row's colours
 * and scale each time it is asked. The static `describe` does the assembling from its arguments
 * and the shared theme and icon cache, so it needs no NameCell object.
 */
#include "ui/fileviews/NameCell.h"

#include "core/artwork/IconCache.h"
#include "core/files/ThumbnailCache.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/kit/RowStyle.h"
#include "ui/strips/StripText.h"

namespace tarnwick {

NameCell::NameCell(QObject* parent)
    : NameCell(ThumbnailCache::shared(), parent)
{
}

NameCell::NameCell(ThumbnailCache& cache, QObject* parent)
    : QObject(parent)
    , thumb_(cache, this)
{
    // Signal to signal: a change in the thumbnail is passed on as a change of the cell.
    connect(&thumb_, &ThumbView::changed, this, &NameCell::changed);
}

void NameCell::show(const FileItem& item, double iconSize, const TabModel* tab)
{
    item_ = item;
    iconSize_ = iconSize;
    tab_ = tab;
    // The members are set first, because showsThumbnail takes no arguments and has to go by the
    // cell's state.
    if (showsThumbnail())
        thumb_.show(item, iconSize, false);
}

bool NameCell::showsField() const
{
    // False without a tab, and also while the tab renames nothing, since an empty optional equals
    // no URL.
    return tab_ && tab_->renaming() == item_.url;
}

double NameCell::height(const ListScale& scale)
{
    return ListCellSize::of(scale).height;
}

QFont NameCell::font(const ListScale& scale)
{
    return StripText::tracked(Typography::contentFont(scale.font));
}

FileListCell NameCell::describe(const FileItem& item, double iconSize, const RowContext& row, const QFont& font,
                                const QImage& thumbnail, bool editing)
{
    const bool active = row.active();
    FileListCell cell;
    cell.mode = FileListCell::Mode::name;
    cell.scale = row.scale;
    cell.radius = Theme::cornerRadius();
    cell.text = item.name;
    cell.font = font;
    cell.ink = row.nameInk();
    // Cutting in the middle keeps both the start of a long name and its extension readable.
    cell.elide = Qt::ElideMiddle;
    cell.alpha = item.isHidden ? 0.55 : 1;
    cell.editing = editing;
    // The drawn side is the requested size whichever icon is fetched below: at 20 the 16-point
    // icon is asked for, at 32 a 32-point one.
    cell.iconSide = iconSize;
    cell.thumbnail = thumbnail;
    // Small rows scale the 16-point icon; large ones show the icon of their
    // own size until a thumbnail comes.
    if (thumbnail.isNull())
        cell.icon = IconCache::shared().icon(item, active, iconSize > 20 ? iconSize : 16);
    cell.glow = SelectionHalo::strength(active);
    cell.glowColor = SelectionHalo::color();
    cell.badge = item.isSymlink;
    cell.badgeInk = row.textInk(true);
    cell.accessibleName = item.name;
    return cell;
}

FileListCell NameCell::cell(const RowContext& row) const
{
    // `thumb_` is not told about items shown without a thumbnail and may still hold an earlier
    // picture, so an empty image is passed for them.
    return describe(item_, iconSize_, row, font(row.scale), showsThumbnail() ? thumb_.picture() : QImage(),
                    showsField());
}

void NameCell::paint(QPainter& painter, const QRectF& rect, const RowContext& row) const
{
    cell(row).paint(painter, rect);
}

QRectF NameCell::fieldFrame(QSizeF size, const ListScale& scale) const
{
    // Uses the same icon size that `describe` puts in the cell, so the rename field lines up with
    // the drawn name.
    return FileListCell::editorFrame(true, iconSize_, size, scale);
}

} // namespace tarnwick
