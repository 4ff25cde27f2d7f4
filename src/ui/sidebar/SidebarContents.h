#pragma once

#include "core/layout/SidebarSection.h"

#include <QHash>

#include <functional>

class QWidget;

namespace tarnwick {

class AppState;

// What each sidebar section shows under its header, and what its header
// carries at its trailing end (the share section's destination switch).
// A section without a content maker shows its header only; one without an
// accessory maker has a plain header. The sidebar makes each once, when
// the section first comes on a page, and keeps it while the section moves
// between areas and pages.
//
// `standard()` is the program's table: the favourites, volumes, system
// places, pockets, the share shelf with its destination switch, the brand
// card and the day calendar. The views of later sections add their makers
// there, one call each; tests hand the sidebar a table of their own.
class SidebarContents {
public:
    using Make = std::function<QWidget*(AppState&, QWidget* parent)>;

    struct Entry {
        Make content;
        Make headerAccessory;
    };

    static SidebarContents standard();

    void set(SidebarSection section, Entry entry) { entries_.insert(section, std::move(entry)); }
    // The section's makers; empty ones for a section not in the table.
    Entry entry(SidebarSection section) const { return entries_.value(section); }

private:
    QHash<SidebarSection, Entry> entries_;
};

} // namespace tarnwick
