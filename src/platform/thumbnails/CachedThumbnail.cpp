#include "platform/thumbnails/CachedThumbnail.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "platform/formats/PictureReadLimit.h"

#include <QCryptographicHash>
#include <QImageReader>

#include <sys/stat.h>

namespace tarnwick::CachedThumbnail {
namespace {

// The cache holds thumbnails of at most 1024 pixels; anything that would
// take more memory is no thumbnail.
constexpr int kAllocationLimit = 16;

std::optional<QImage> readThumbnail(const QByteArray& thumbnail, const std::optional<qint64>& mtime, int side)
{
    QFile file;
    if (openRegularFile(file, thumbnail) != ContentOpen::opened)
        return std::nullopt;
    QImageReader reader(&file, "png");
    QImage picture;
    if (!PictureReadLimit::allows(reader, kAllocationLimit) || !reader.read(&picture) || picture.isNull())
        return std::nullopt;
    // A thumbnail made before the file last changed shows what it was.
    if (const QString recorded = picture.text(QStringLiteral("Thumb::MTime")); !recorded.isEmpty() && mtime) {
        bool number = false;
        if (recorded.toLongLong(&number) != *mtime || !number)
            return std::nullopt;
    }
    if (picture.width() > side || picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

QByteArray thumbnailURI(const QByteArray& path)
{
    return "file://" + path.toPercentEncoding("/!$&'()*+,-.:=@_~");
}

std::optional<QImage> lookUp(const QUrl& file, int side)
{
    const QByteArray path = nativePath(file);
    if (path.isEmpty() || side < 1)
        return std::nullopt;
    // Only the entry's status: its content stays where it is.
    std::optional<qint64> mtime;
    if (struct stat status {}; ::stat(path.constData(), &status) == 0)
        mtime = qint64(status.st_mtim.tv_sec);
    const QByteArray name =
        QCryptographicHash::hash(thumbnailURI(path), QCryptographicHash::Md5).toHex() + ".png";
    const QByteArray cache = nativePath(XdgFolders::cacheHome());
    for (const char* size : {"x-large", "large", "normal"}) {
        if (std::optional<QImage> found = readThumbnail(cache + "/thumbnails/" + size + "/" + name, mtime, side))
            return found;
    }
    return std::nullopt;
}

} // namespace tarnwick::CachedThumbnail
