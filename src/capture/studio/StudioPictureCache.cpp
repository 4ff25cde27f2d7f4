/*
 * Answers a path from memory while the file's stamp still matches, else decodes the file again. A
 * stale entry is dropped before the new read, so a path has at most one entry, and `bytes_`
 * follows every insertion and removal.
 */
#include "capture/studio/StudioPictureCache.h"

#include "media/images/PictureReading.h"
#include "platform/files/NativePath.h"

#include <QUrl>

#include <sys/stat.h>

namespace tarnwick::StudioRender {

namespace {

// What tells one state of a file from another without reading it.
std::optional<QByteArray> stampOf(const QString& path)
{
    struct stat facts {};
    if (::stat(nativePath(path).constData(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    // Device and inode count as well, so another file moved onto the path is noticed even with
    // equal size and time.
    return QByteArray::number(qint64(facts.st_dev)) + ':' + QByteArray::number(qint64(facts.st_ino)) + ':' +
           QByteArray::number(qint64(facts.st_size)) + ':' + QByteArray::number(qint64(facts.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(facts.st_mtim.tv_nsec));
}

} // namespace

std::optional<QImage> StudioPictureCache::picture(const QString& path)
{
    // Taken before decoding: a file changed during the read keeps the older stamp and is read
    // again next time.
    const std::optional<QByteArray> stamp = stampOf(path);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->path != path)
            continue;
        if (stamp && entry->stamp == *stamp) {
            entries_.splice(entries_.begin(), entries_, entry);
            return entries_.front().image;
        }
        bytes_ -= entry->image.sizeInBytes();
        entries_.erase(entry);
        break;
    }
    if (!stamp)
        return std::nullopt;
    std::optional<PictureReading::DecodedPicture> decoded =
        PictureReading::decodePicture(QUrl::fromLocalFile(path), kLongestSide);
    if (!decoded)
        return std::nullopt;
    QImage image = decoded->picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    const qsizetype size = image.sizeInBytes();
    // A picture larger than the whole budget is answered but not kept.
    if (size > budget_)
        return image;
    // Ends at the latest with an empty list, as `size` fits the budget. A 4096×4096 picture takes
    // exactly the default 64 MiB and pushes out all others.
    while (!entries_.empty() && bytes_ + size > budget_) {
        bytes_ -= entries_.back().image.sizeInBytes();
        entries_.pop_back();
    }
    entries_.push_front({path, *stamp, image});
    bytes_ += size;
    return image;
}

} // namespace tarnwick::StudioRender
