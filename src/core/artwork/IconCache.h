#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileKind.h"
#include "core/theme/ThemeColor.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The small picture of every file, folder and URL in the current theme
// style: drawn artwork in the instrument, mono, bauhaus and teenage styles,
// the desktop's icons in the classic style and for applications and
// packages in every style, folders tinted with the theme's folder colour
// (a lighter tint on a selected row). Each icon has the size of its bucket
// (ThumbnailCache::bucket: 32 ... 512) and is kept per item key, bucket and
// theme look (Theme::artworkKey) for the life of the process; a new
// appearance or theme gives new keys. Ordinary files share one icon per
// extension; applications and packages are keyed by their path. Drawn icons
// resolve their colours when painted. Main thread only.
class IconCache {
public:
    static IconCache& shared();

    QIcon icon(const FileItem& item, bool selected, double size);
    // A folder URL gets the unselected folder icon.
    QIcon icon(const QUrl& url, double size);
    QIcon folderIcon(qint64 bucket, bool selected);

    // The folder colour; on a selected row the bauhaus yellow, else the
    // folder colour (flat themes) or the accent lightened a tenth toward
    // white, halves rounded away from zero.
    static ThemeColor folderTint(bool selected);
    // The current style's drawing of a kind; none in the classic style.
    static std::optional<QIcon> themedArtwork(FileKind kind, const std::optional<QColor>& folderColor, qint64 bucket);
    // A named symbol tinted; none, as this desktop has no symbol set yet.
    static std::optional<QIcon> symbolIcon(const QString& name, ThemeColor tint, qint64 bucket);

private:
    IconCache();
    QIcon stored(const QString& key, const QIcon& icon);

    QHash<QString, QIcon> byKey_;
};

} // namespace tarnwick
