#pragma once

#include "core/files/FileItem.h"
#include "platform/thumbnails/ThumbnailGenerator.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace tarnwick {

// The one cache of file thumbnails for lists, icon grids, tool tiles and
// search results, kept in memory only.
//
// Contract:
// - Main thread only. Sizes are points, rounded up to the ladder 32, 48, 64,
//   96, 128, 192, 256, 384, 512 (512 for anything larger); a picture is
//   made at the bucket × the primary screen's pixel ratio (2 without one).
// - A picture is stored under its file's path, bucket and modification
//   date, so a changed file gets a new picture and old ones age out.
// - At most kLimit pictures and kByteBudget estimated bytes (bucket² × 4
//   each) are kept; the oldest stored go first, reading does not rejuvenate,
//   and the last remaining entry is never dropped.
// - Folders and packages get nothing without asking the generator; a file
//   the generator has no preview for is remembered and not asked again; a
//   failure is not remembered, so a later request tries again.
class ThumbnailCache {
public:
    struct Key {
        QString path;
        qint64 bucket = 0;
        double mtime = 0; // seconds since 1970, as listed
        bool operator==(const Key&) const = default;
    };

    static constexpr qint64 kLimit = 900;
    static constexpr qint64 kByteBudget = 128 * 1024 * 1024;

    explicit ThumbnailCache(std::shared_ptr<const ThumbnailGenerator> generator = ThumbnailGenerator::system());

    // The instance the application shares, made on first use with the
    // system's generator; the program hands it its own source at start.
    static ThumbnailCache& shared();

    // Later requests ask `generator`; those under way finish with the one
    // they asked. Stored pictures stay.
    void setGenerator(std::shared_ptr<const ThumbnailGenerator> generator);

    static qint64 bucket(double size);
    static Key key(const FileItem& item, double size);

    // The stored picture; never starts work and leaves its age alone.
    std::optional<QImage> cachedImage(const FileItem& item, double size) const;
    // The stored picture, or one made now; none: show the file's icon.
    QCoro::Task<std::optional<QImage>> thumbnail(FileItem item, double size);

    // Stores a picture; a key stored already keeps its age and its count.
    void store(const Key& key, QImage image);

    const QHash<Key, QImage>& cache() const { return cache_; }
    const QList<Key>& order() const { return order_; }
    qint64 bytes() const { return bytes_; }
    const QSet<Key>& iconOnly() const { return iconOnly_; }

private:
    std::shared_ptr<const ThumbnailGenerator> generator_;
    QHash<Key, QImage> cache_;
    QList<Key> order_;
    qint64 bytes_ = 0;
    QSet<Key> iconOnly_;
};

size_t qHash(const ThumbnailCache::Key& key, size_t seed = 0);

} // namespace tarnwick
