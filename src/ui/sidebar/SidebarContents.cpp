/*
 * Builds the table that maps each section to the functions making its widgets. Filling it creates
 * no widget: a maker runs only when called, with the app and the parent for the new widget.
 * Entries live in a hash, so the order of the calls here says nothing about the order of sections
 * on screen.
 */
#include "ui/sidebar/SidebarContents.h"

#include "ui/meetings/DayCalendarCard.h"
#include "ui/shelf/ShareDestinationSwitch.h"
#include "ui/shelf/ShareShelf.h"
#include "ui/shelf/ShelfRow.h"
#include "ui/sidebar/BrandSlot.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/PlacesSection.h"

namespace tarnwick {

SidebarContents SidebarContents::standard()
{
    SidebarContents table;
    // The empty braces leave the accessory maker an empty function, which must be tested before it
    // is called.
    table.set(SidebarSection::favorites,
              {[](AppState& app, QWidget* parent) { return new FavoritesSection(app, parent); }, {}});
    // Volumes and system places share one class, told apart by the kind passed here.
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
    // The only entry with both makers, content first and header accessory second.
    table.set(SidebarSection::share,
              {[](AppState& app, QWidget* parent) { return new ShareShelf(app, parent); },
               [](AppState& app, QWidget* parent) { return new ShareDestinationSwitch(app, parent); }});
    table.set(SidebarSection::brand,
              {[](AppState& app, QWidget* parent) { return new BrandSlot(app, parent); }, {}});
    table.set(SidebarSection::calendar,
              {[](AppState& app, QWidget* parent) { return DayCalendarCard::make(app, parent); }, {}});
    return table;
}

} // namespace tarnwick
