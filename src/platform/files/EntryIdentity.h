#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <compare>
#include <optional>

// Which entry of which volume a path names. Two paths name one entry when
// their identities are equal: another spelling of the name on a volume that
// folds letter case, or a second hard link. Paths are native byte strings
// (nativePath); nothing throws and nothing keeps state.
namespace tarnwick {

struct EntryIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    auto operator<=>(const EntryIdentity&) const = default;
};

// The identity of the entry at `path` itself (a final symbolic link is the
// entry, not its target); none when nothing is there.
std::optional<EntryIdentity> entryIdentity(const QByteArray& path);

// The identity of the place `path` leads to, links followed: one folder
// mounted at two paths has one identity. None when the path leads nowhere.
std::optional<EntryIdentity> placeIdentity(const QByteArray& path);

// The volume that the place `path` leads to lies on (links followed); none
// when the path leads nowhere.
std::optional<dev_t> volumeOf(const QByteArray& path);

} // namespace tarnwick
