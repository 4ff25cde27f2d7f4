#include "ui/sidebar/SidebarContents.h"

#include "ui/shelf/ShelfRow.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/PlacesSection.h"

namespace tarnwick {

SidebarContents SidebarContents::standard()
{
    SidebarContents table;
    table.set(SidebarSection::favorites,
              {[](AppState& app, QWidget* parent) { return new FavoritesSection(app, parent); }, {}});
    table.set(SidebarSection::volumes, {[](AppState& app, QWidget* parent) {
                                            return new PlacesSection(app, PlacesSection::Kind::volumes, parent);
                                        },
                                        {}});
    table.set(SidebarSection::system, {[](AppState& app, QWidget* parent) {
                                           return new PlacesSection(app, PlacesSection::Kind::system, parent);
                                       },
                                       {}});
    table.set(SidebarSection::pockets,
              {[](AppState& app, QWidget* parent) { return new ShelfRow(app, parent); }, {}});
    return table;
}

} // namespace tarnwick
