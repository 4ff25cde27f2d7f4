#pragma once

#include "ui/sidebar/SidebarRowSpec.h"

#include <QList>

namespace tarnwick {

class AppState;

// The rows of the volumes and system sections, from the state's disks and
// hidden places. Nothing here asks the disk.
namespace PlaceRows {

// The mounted volumes ("externaldrive"; ejectable ones with the eject
// button, the others with their free space when it is known), then the
// cloud disks ("cloud", titled, with the account when another disk has the
// same title), then the saved servers ("server.rack", titled by host,
// ejectable, with the user when another server has the same host).
QList<SidebarRowSpec> volumes(const AppState& app);

// Applications, shared data, the user's data, tmp and Trash, in that order,
// leaving out those the user hid.
QList<SidebarRowSpec> system(const AppState& app);

} // namespace PlaceRows

} // namespace tarnwick
