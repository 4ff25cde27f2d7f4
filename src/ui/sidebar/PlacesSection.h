#pragma once

#include "ui/sidebar/SidebarRowList.h"

namespace tarnwick {

// The content of the volumes or the system section: PlaceRows of the
// state, placed again whenever the disks or the hidden places change.
// With no rows it is empty (its section keeps only its header).
class PlacesSection : public SidebarRowList {
    Q_OBJECT
public:
    enum class Kind { volumes, system };

    PlacesSection(AppState& app, Kind kind, QWidget* parent = nullptr);

    void refresh();

private:
    Kind kind_;
};

} // namespace tarnwick
