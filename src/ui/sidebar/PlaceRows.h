#pragma once

#include "core/layout/SystemPlace.h"
#include "core/listing/CloudDisks.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "ui/sidebar/SidebarRowSpec.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace tarnwick {

// The rows of the volumes and system sections, from the state's disks and
// hidden places. Nothing here asks the disk.
namespace PlaceRows {

// What the volumes section shows, as the state holds it (paths are
// standardized volume paths).
struct Disks {
    QList<QUrl> volumes;
    QSet<QString> ejectable;
    QHash<QString, qint64> freeSpace;
    QList<CloudDisks::Disk> clouds;
    QList<NetworkShares::Share> shares;
    QList<tarnwick::Disks::ServerRow> servers;

    static Disks of(const AppState& app);
};

// The mounted volumes ("externaldrive"; ejectable ones with the eject
// button, the others with their free space when it is known), then the
// network shares GIO mounted ("network", titled, ejectable), then the
// cloud disks ("cloud", titled, with the account when another disk has the
// same title), then the saved servers ("server.rack", titled by host,
// ejectable, with the user when another server has the same host).
QList<SidebarRowSpec> volumes(const Disks& disks);

// Applications, shared data, the user's data, tmp and Trash, in that order,
// leaving out the hidden ones; each titled by its label.
QList<SidebarRowSpec> system(const QSet<SystemPlace>& hidden);

} // namespace PlaceRows

} // namespace tarnwick
