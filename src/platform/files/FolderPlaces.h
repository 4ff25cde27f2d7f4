#pragma once

#include "platform/files/PathKey.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The places in one folder a caller would put items in, asked of thousands
// of names (a preview numbering the names its items would take): whether
// each is taken, by anything at all (a dangling link too), and its key.
//
// Contract:
// - Each answer is the one looking at the name (lookAt) and keying it
//   (FolderKeys) would give.
// - The folder's entries are listed once, when the object is made, where
//   that listing tells exactly what looking at a name would: the volume
//   finds names by their bytes alone (ext4, btrfs or tmpfs, in a folder that
//   does not fold case), and no test's fault object is in force. A link,
//   an entry something is mounted on and an entry of unknown type are still
//   looked at, for the volume they lead to.
// - A folder that is not there (nor a folder at all) holds no names, on any
//   volume, unless a test's fault object is in force.
// - Elsewhere (a volume or folder that folds case, a network or FUSE volume,
//   a folder that cannot be read) every name is looked at.
// - Blocking reads of the disk; any thread.
namespace tarnwick {

class FolderPlaces {
public:
    // The places in the folder at the path text `folder` (cleaned as
    // pathKey cleans it).
    explicit FolderPlaces(const QString& folder);

    struct Place {
        QString path;       // path text
        QByteArray native;  // its bytes
        bool taken = false; // an entry is there
        QString key;        // its pathKey
    };
    // The folder's entry `name`: one component, no "/", not "." or "..".
    Place place(const QString& name) const;

    const FolderKeys& keys() const { return keys_; }

private:
    FolderKeys keys_;
    QByteArray native_;           // the folder's bytes, ended by "/"
    bool listed_ = false;         // the names below answer
    QHash<QByteArray, bool> names_; // each entry's name → whether it is still looked at
};

} // namespace tarnwick
