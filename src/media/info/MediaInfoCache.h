#pragma once

#include "core/files/FileItem.h"
#include "media/info/DocInfo.h"
#include "media/info/ImageInfo.h"
#include "media/info/VideoInfo.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace tarnwick {

// The facts the file lists show of pictures, videos and documents, read
// once per file version and kept for the life of the process.
//
// Contract:
// - Main thread only: the lookups and the stores run there; the reads run
//   on a pool of the cache's own (MediaInfoReaders), never on the main
//   thread.
// - An item counts by its path and modification date (seconds since 1970),
//   so a changed file is read again; the entry of its old date stays.
// - A file that gave no facts is remembered as such and not read again
//   under that key; a document always gives a record, maybe empty.
// - Reads in flight are not tracked: two misses of one key read twice, the
//   later store winning. Callers that must not read twice track their own.
// - Entries are never removed; nothing is written to disk.
class MediaInfoCache {
public:
    static MediaInfoCache& shared();

    // The stored facts; never reads the file.
    std::optional<ImageInfo> cachedImage(const FileItem& item) const;
    std::optional<VideoInfo> cachedVideo(const FileItem& item) const;
    std::optional<DocInfo> cachedDoc(const FileItem& item) const;

    // The stored facts, or those read now.
    QCoro::Task<std::optional<ImageInfo>> image(FileItem item);
    QCoro::Task<std::optional<VideoInfo>> video(FileItem item);
    QCoro::Task<DocInfo> doc(FileItem item);

    // How many files the cache has begun to read, so far.
    qint64 reads() const { return reads_; }

    // The key an item's facts are kept under: its path text (NativePath.h:
    // names apart only by bytes that are no UTF-8 stay apart), "|" and its
    // modification date in seconds since 1970.
    static QString key(const FileItem& item);

private:
    MediaInfoCache() = default;

    QHash<QString, std::optional<ImageInfo>> images_;
    QHash<QString, std::optional<VideoInfo>> videos_;
    QHash<QString, DocInfo> docs_;
    qint64 reads_ = 0;
};

} // namespace tarnwick
