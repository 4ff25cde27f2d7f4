/*
 * Keeps one section's rows in step with the state by building the whole list anew on each relevant
 * signal and handing it to setRows. The kind, fixed at construction, decides both the signals
 * watched and the rows built.
 */
#include "ui/sidebar/PlacesSection.h"

#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/PlaceRows.h"

namespace tarnwick {

PlacesSection::PlacesSection(AppState& app, Kind kind, QWidget* parent) : SidebarRowList(app, parent), kind_(kind)
{
    if (kind_ == Kind::volumes) {
        // Each signal matches one field of PlaceRows::Disks; a further field needs its signal
        // here, or its rows go stale.
        for (auto changed : {&Disks::volumesChanged, &Disks::ejectableVolumesChanged, &Disks::volumeFreeSpaceChanged,
                             &Disks::cloudDisksChanged, &Disks::networkSharesChanged, &Disks::serverDisksChanged})
            connect(&app.disks(), changed, this, &PlacesSection::refresh);
    } else {
        connect(&app.sidebar(), &SidebarLayout::systemHiddenChanged, this, &PlacesSection::refresh);
    }
    // The signals tell later changes only, so the first rows are placed here.
    refresh();
}

void PlacesSection::refresh()
{
    setRows(kind_ == Kind::volumes ? PlaceRows::volumes(PlaceRows::Disks::of(app()))
                                    : PlaceRows::system(app().sidebar().systemHidden()));
}

} // namespace tarnwick
