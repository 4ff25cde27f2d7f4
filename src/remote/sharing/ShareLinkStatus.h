#pragma once

#include "platform/mounts/MountTable.h"

#include <QList>
#include <QString>
#include <QUrl>

// What sharing one file by link would take: the file lies on a LucidLink
// filespace (colleagues open the same path), it is in the Google Drive
// folder with its link ready or still waiting for Drive, or it must first
// be uploaded. Blocking: it examines the file's volume and attributes, so
// it runs off the main thread; any thread. Nothing fails.
namespace tarnwick::ShareService {

struct LinkStatus {
    enum class Kind {
        link,             // in the Drive folder with its Drive link
        onLucidFilespace, // on a mounted filespace
        driveSyncing,     // in the Drive folder, with no link yet
        notOnDrive,
    };
    Kind kind = Kind::notOnDrive;
    QString link; // the Drive link for `link`; empty otherwise

    friend bool operator==(const LinkStatus&, const LinkStatus&) = default;
};

// The status of `file`: a filespace of `mounts` holds it; else it lies in a
// "GoogleDrive-" folder of `cloudStorage` (the Drive client's folders) and
// has a Drive item identifier, or has none yet; else it is not on Drive.
LinkStatus linkStatus(const QUrl& file, const QUrl& cloudStorage, const QList<MountEntry>& mounts);

} // namespace tarnwick::ShareService
