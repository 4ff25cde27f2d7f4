#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The per-user cache of scene previews: converted models, camera frames and
// rendered EPS pages, each version of a file made once. Entries are folders
// directly in the root named after the file's key; a file is produced in a
// staging folder of its own run and moved into place only once it proved
// whole, so a cut or half-written result never becomes an entry. Blocking
// file-system calls; any thread.
namespace tarnwick::SceneConverter {

// Entries neither used nor made for this long are pruned (30 days).
inline constexpr double kCacheAge = 2'592'000;

// "$XDG_CACHE_HOME/io.local.moorcrest/ScenePreviews"; computing it makes
// nothing.
QString cacheRoot();

// The key of a file's version: the first 12 bytes of SHA-256 over its path,
// "|", its size in decimal and "|", its modification time in seconds since
// 1970 in the shortest form that reads back, always with a fraction
// (0 and 0.0 when they cannot be read), as 24 lower-case hexadecimal digits.
// The content is never read.
QString cacheKey(const QUrl& file);

// Removes every folder of the root whose last access and last modification
// (the later of the two: a cache hit refreshes the modification, and access
// dates stand still under noatime) lie more than `olderThan` seconds back;
// a folder whose dates cannot be read is removed, plain files never are.
// Errors are ignored.
void pruneCache(double olderThan);

// Sets the modification date of the entry folder `folder` to now, so that
// pruning keeps it; errors are ignored.
void touchEntry(const QString& folder);

// The staging folder of one run producing the entry `name`: a new folder
// "<name>.part-XXXXXX" in the root (the root made first), removed with what
// it holds unless it was placed.
class Staging {
public:
    explicit Staging(const QString& name);
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging();

    // The folder; empty when it could not be made, for the reason error().
    const QString& path() const { return path_; }
    int error() const { return error_; }
    QString file(const QString& name) const { return path_ + u'/' + name; }

    // Makes the staging folder the entry `name` of the root, replacing an
    // older one (removed only after the new one took its place). The error
    // number when that fails; the folder is then still removed at the end.
    int place();
    // Makes the file `name` of the staging folder the entry `name` of the
    // root (a file entry), replacing an older one in one step; the staging
    // folder goes at the end. The error number when that fails.
    int placeFile(const QString& name);

private:
    QString name_;
    QString path_;
    int error_ = 0;
    bool placed_ = false;
};

} // namespace tarnwick::SceneConverter
