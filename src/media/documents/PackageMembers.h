#pragma once

#include <QByteArray>

#include <functional>

// The members of an office package (a zip archive from anywhere), read one
// at a time in the package's own order, each within bounds: a zip bomb or a
// member of gigabytes costs at most the limits below in memory and work.
// Blocking; any thread.
namespace tarnwick::PackageMembers {

struct Limits {
    // A member that unpacks to more is skipped whole.
    qint64 memberBytes = 8ll << 20;
    // Unpacked bytes of the whole package; reading stops there.
    qint64 totalBytes = 64ll << 20;
    // Members looked at; reading stops after them.
    int members = 2000;
    // A member longer than memberBytes is handed over cut there (its head
    // is all the reader wants) instead of skipped.
    bool cutLongMembers = false;
};

// Hands `take` the name and unpacked bytes of every regular member (links
// and folders are none) `wanted` accepts by name, in order, until `take` answers false or a limit is reached; a
// member that breaks off or exceeds its limit is not handed over. False
// when the file at native `path` is no regular file or no zip archive
// (nothing handed over then); true otherwise, also when reading stopped
// early or a later member was damaged.
bool read(const QByteArray& path, const std::function<bool(const QByteArray& name)>& wanted,
          const std::function<bool(const QByteArray& name, const QByteArray& bytes)>& take, const Limits& limits = {});

} // namespace tarnwick::PackageMembers
