/*
 * Turns an item's tags into coloured stripes for the eye and into joined names for the tooltip and
 * accessibility.
 */
#include "ui/fileviews/TagColorCell.h"

#include "core/files/FinderTags.h"
#include "core/theme/ThemeRoles.h"
#include "ui/filelist/FileListCell.h"
#include "ui/kit/PlainToolTip.h"

namespace tarnwick::TagColorCell {

void paint(QPainter& painter, const QRectF& rect, const FileItem& item)
{
    QList<QColor> colors;
    colors.reserve(item.tags.size());
    // Nothing is merged or skipped, so four tags give four colours even when two share one.
    for (const QString& tag : item.tags)
        colors.append(tagColor(tag));
    FileListCell::paintTagStrip(painter, rect, colors, Theme::cornerRadius());
}

QString toolTip(const FileItem& item)
{
    return plainToolTip(item.tagText());
}

QString accessibleName(const FileItem& item)
{
    return item.tagText();
}

} // namespace tarnwick::TagColorCell
