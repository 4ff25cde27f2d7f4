#include "ui/sidebar/PlacesSection.h"

#include "state/AppState.h"
#include "ui/sidebar/PlaceRows.h"

namespace tarnwick {

PlacesSection::PlacesSection(AppState& app, Kind kind, QWidget* parent) : SidebarRowList(app, parent), kind_(kind)
{
    if (kind_ == Kind::volumes) {
        for (auto changed : {&AppState::volumesChanged, &AppState::ejectableVolumesChanged,
                             &AppState::volumeFreeSpaceChanged, &AppState::cloudDisksChanged,
                             &AppState::networkSharesChanged, &AppState::serverDisksChanged})
            connect(&app, changed, this, &PlacesSection::refresh);
    } else {
        connect(&app, &AppState::systemHiddenChanged, this, &PlacesSection::refresh);
    }
    refresh();
}

void PlacesSection::refresh()
{
    setRows(kind_ == Kind::volumes ? PlaceRows::volumes(PlaceRows::Disks::of(app()))
                                    : PlaceRows::system(app().systemHidden()));
}

} // namespace tarnwick
