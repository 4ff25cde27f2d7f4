/*
 * Turns a file item, a URL or a folder request into an icon and remembers it in one hash. A lookup
 * works out the bucket, sends plain folders to folderIcon(), builds a key and returns the stored
 * icon if there is one. On a miss it tries the style's own drawing and then the desktop's icon,
 * and stores the result. Drawn icons hold a closure rather than pixels: the kind and folder tint
 * are fixed when the icon is made, the other colours when it is painted.
 */
#include "core/artwork/IconCache.h"

#include "core/artwork/BucketIconEngine.h"
#include "core/artwork/FileKindGlyphs.h"
#include "core/artwork/InstrumentFileIcon.h"
#include "core/artwork/MonoFileIcon.h"
#include "core/artwork/TeenageArtwork.h"
#include "core/files/ThumbnailCache.h"
#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/WorkspaceIcons.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

namespace tarnwick {
namespace {

// A workspace icon made to report the bucket size like every other entry.
QIcon atBucket(const QIcon& icon, qint64 bucket)
{
    // QIcon takes ownership of the engine. The closure holds its own copy of the icon, since it
    // runs long after this call has returned; the rectangle is rounded because QIcon paints into
    // whole pixels.
    return QIcon(new BucketIconEngine(int(bucket), [icon](QPainter& painter, const QRectF& rect) {
        icon.paint(&painter, rect.toRect());
    }));
}

QString look()
{
    return Theme::artworkKey();
}

} // namespace

IconCache& IconCache::shared()
{
    static IconCache cache;
    return cache;
}

IconCache::IconCache()
{
    // Runs once, when shared() is first called, and so before this cache asks for any desktop
    // icon.
    WorkspaceIcons::useIconTheme();
}

QIcon IconCache::stored(const QString& key, const QIcon& icon)
{
    byKey_.insert(key, icon);
    return icon;
}

QIcon IconCache::icon(const FileItem& item, bool selected, double size)
{
    const qint64 bucket = ThumbnailCache::bucket(size);
    // A package is a directory on disk but is shown as a single item, so it goes on to the file
    // path below.
    if (item.isDirectory && !item.isPackage)
        return folderIcon(bucket, selected);
    // With extension txt at bucket 32 the key starts ".txt@32#"; a file without an extension uses
    // "*file".
    const QString itemKey = item.isPackage || item.isApplication ? item.path()
                          : item.ext.isEmpty()                    ? QStringLiteral("*file")
                                                                  : u'.' + item.ext;
    const QString key = itemKey + u'@' + QString::number(bucket) + u'#' + look();
    if (const auto found = byKey_.constFind(key); found != byKey_.constEnd())
        return *found;
    // Applications and packages skip the drawing and keep their own desktop icon. In the classic
    // style there is no drawing, so other files fall through as well.
    if (!item.isPackage && !item.isApplication)
        if (const std::optional<QIcon> artwork = themedArtwork(FileKind::fromExtension(item.ext), std::nullopt, bucket))
            return stored(key, *artwork);
    return stored(key, atBucket(WorkspaceIcons::forFile(item.path(), item.isDirectory, item.isPackage), bucket));
}

QIcon IconCache::icon(const QUrl& url, double size)
{
    const qint64 bucket = ThumbnailCache::bucket(size);
    const QString path = localPath(url);
    // The file's values are read before the cache is consulted, since they decide between folder
    // and file. If nothing can be read, both flags are false and the extension alone picks the
    // icon.
    const std::optional<FileResources::Values> values = FileResources().read(path);
    const bool isFolder = values && values->isDirectory.value_or(false);
    const bool isPackage = values && values->isPackage.value_or(false);
    if (isFolder && !isPackage)
        return folderIcon(bucket, false);
    // The prefix keeps these entries apart from those of file items; here the whole path is the
    // key, not the extension.
    const QString key = QStringLiteral("url:") + path + u'@' + QString::number(bucket) + u'#' + look();
    if (const auto found = byKey_.constFind(key); found != byKey_.constEnd())
        return *found;
    const QString ext = pathExtension(path.section(u'/', -1)).toLower();
    // A URL carries no application flag, so the lower-cased extension "app" stands in for it.
    if (!isPackage && ext != QLatin1String("app"))
        if (const std::optional<QIcon> artwork = themedArtwork(FileKind::fromExtension(ext), std::nullopt, bucket))
            return stored(key, *artwork);
    return stored(key, atBucket(WorkspaceIcons::forFile(path, isFolder, isPackage), bucket));
}

QIcon IconCache::folderIcon(qint64 bucket, bool selected)
{
    const ThemeColor tint = folderTint(selected);
    // The tint is in the key, so selected and unselected folders get separate entries unless their
    // colours are equal. The look goes in last, so a percent sign in it cannot be taken for a
    // placeholder.
    const QString key = QStringLiteral("*folder@%1#%2#%3").arg(bucket).arg(tint).arg(look());
    if (const auto found = byKey_.constFind(key); found != byKey_.constEnd())
        return *found;
    if (const std::optional<QIcon> artwork = themedArtwork(FileKind::folder, QColor::fromRgb(tint), bucket))
        return stored(key, *artwork);
    // Reached when the style has no drawing; symbolIcon() returns none, so the desktop's folder
    // icon below is used.
    if (const std::optional<QIcon> symbol = symbolIcon(QStringLiteral("folder.fill"), tint, bucket))
        return stored(key, *symbol);
    return stored(key, atBucket(WorkspaceIcons::folder(), bucket));
}

ThemeColor IconCache::folderTint(bool selected)
{
    if (!selected)
        return Theme::folderTintRGB();
    const ThemeSpec theme = Theme::resolved();
    // Tested before the flat and accent rules, so bauhaus keeps its yellow whatever those settings
    // are.
    if (theme.style == ThemeStyle::bauhaus)
        return theme.glass ? 0xD9B45A : 0xF2C230;
    // A tenth of the way to white keeps the folder visible on the selection.
    return Theme::mix(0xFFFFFF, theme.flat ? Theme::folderTintRGB() : theme.accent, 0.1);
}

std::optional<QIcon> IconCache::themedArtwork(FileKind kind, const std::optional<QColor>& folderColor, qint64 bucket)
{
    // The style is chosen now and the closure runs later, so kind and colour are captured by
    // value. A change of style takes effect through a new cache key, not through an existing icon.
    BucketIconEngine::Painter paint;
    switch (Theme::resolved().style) {
    case ThemeStyle::classic:
        return std::nullopt;
    case ThemeStyle::bauhaus:
        paint = [kind, folderColor](QPainter& painter, const QRectF& rect) {
            FileKindGlyphs::draw(painter, kind, folderColor, rect);
        };
        break;
    case ThemeStyle::mono:
        paint = [kind](QPainter& painter, const QRectF& rect) { MonoFileIcon::draw(painter, kind, rect); };
        break;
    case ThemeStyle::instrument:
        paint = [kind, folderColor](QPainter& painter, const QRectF& rect) {
            InstrumentFileIcon::draw(painter, kind, folderColor, rect);
        };
        break;
    case ThemeStyle::teenage:
        // The appearance is asked inside the closure, at each painting, so one stored icon can
        // serve both light and dark.
        paint = [kind, folderColor](QPainter& painter, const QRectF& rect) {
            TeenageArtwork::drawKind(painter, kind, !Theme::isDark(), folderColor, rect);
        };
        break;
    }
    return QIcon(new BucketIconEngine(int(bucket), std::move(paint)));
}

std::optional<QIcon> IconCache::symbolIcon(const QString&, ThemeColor, qint64)
{
    return std::nullopt;
}

} // namespace tarnwick
