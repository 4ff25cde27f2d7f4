#pragma once

#include "actions/tools/AllTools.h"
#include "agent/planner/AgentTool.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/ToolTab.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/compare/CompareResultsModel.h"
#include "ui/glyphs/MeetingGlyphs.h"

#include <QStringList>

namespace tarnwick::test {

// Every symbol name the program's tables hold: the menus', the tools', the
// drawn glyph tables, and the sidebar's and panes' (whose views name them
// where they are built), sorted, each once.
inline QStringList programSymbols()
{
    QStringList names = menuSymbolNames();
    for (const ToolTab::Kind::Value kind : ToolTab::Kind::allCases)
        names.append(ToolTab::Kind(kind).symbol());
    names += Glyphs::bauhaus().keys();
    names += MeetingGlyphs::table().keys();
    for (const Agent::Tool::Value tool : Agent::Tool::allCases)
        names.append(Agent::Tool(tool).symbol());
    for (const AllTools::Group& group : AllTools::groups()) {
        names.append(group.symbol);
        for (const AllTools::Item& item : group.items)
            names.append(item.symbol);
    }
    // The sidebar: favourite folders, system places, volumes, cloud and
    // server disks, the section fold and the drop row.
    names += QStringList{"menubar.dock.rectangle", "doc.text", "arrow.down.circle", "app.badge", "house",
                         "internaldrive", "folder", "building.columns", "person.crop.square", "clock", "trash",
                         "externaldrive", "cloud", "server.rack", "chevron.down", "plus.circle", "plus.circle.fill",
                         "eject.fill"};
    // The panes' empty states and view switches, and the settings gear.
    names += QStringList{"lock.fill", "magnifyingglass", "list.bullet", "square.grid.2x2", "photo", "film",
                         "rectangle.stack", "sidebar.right", "gearshape"};
    // The pane header: tab chips and their menu, crumbs, the filter field.
    names += QStringList{"plus",          "xmark",        "folder.fill",       "lock.open.fill", "slash.circle",
                         "internaldrive", "server.rack",  "doc.zipper",        "chevron.right",  "chevron.down",
                         "magnifyingglass", "xmark.circle.fill"};
    // Menu rows: the check of the current choice and the submenu arrow.
    names += QStringList{"checkmark", "chevron.right"};
    // The notice strip and the status bar.
    names += QStringList{"checkmark.circle.fill", "exclamationmark.triangle.fill", "arrow.left.square.fill",
                         "arrow.right.square.fill", "1.square.fill", "2.square.fill", "3.square.fill",
                         "4.square.fill", "eye.slash", "tray.full"};
    // The assistant card: its phase icons and its report rows.
    names += QStringList{"text.cursor", "mic.fill", "list.number", "checkmark.circle.fill", "info.circle",
                         "exclamationmark.triangle.fill", "xmark.circle.fill", "checkmark", "xmark"};
    // The font manager: its toolbar, fields, stars and empty states.
    names += QStringList{"rectangle.grid.1x2", "square.grid.2x2", "sun.max", "moon", "text.alignleft",
                         "text.aligncenter", "textformat.size.smaller", "textformat.size.larger",
                         "arrow.counterclockwise", "xmark", "magnifyingglass", "xmark.circle.fill",
                         "character.cursor.ibeam", "chevron.down", "star", "star.fill", "textformat"};
    // The file list's alias badge.
    names += QStringList{"arrowshape.turn.up.left"};
    // A document shown in a pane: its tab's symbol (PanePageView::symbolFor).
    names += QStringList{"doc.richtext", "doc.text.image"};
    // The visual search's "Looking for" chips (QuerySummary).
    names += QStringList{"calendar", "photo.on.rectangle.angled", "arrow.up.right.square", "photo.on.rectangle"};
    // The folder comparison's status column (CompareResultsModel::symbol).
    for (const CompareEntry::Status status : {CompareEntry::Status::onlyLeft, CompareEntry::Status::onlyRight,
                                              CompareEntry::Status::differs, CompareEntry::Status::identical})
        names.append(CompareResultsModel::symbol(status));
    // The download video tool: its format cards, setup badge, messages,
    // signed-in row, Save-to row and download button.
    names += QStringList{"film", "waveform", "powerplug", "exclamationmark.triangle", "xmark.circle.fill",
                         "exclamationmark.triangle.fill", "checkmark.circle.fill",
                         "person.crop.circle.badge.checkmark", "folder", "arrow.down.to.line", "arrow.up.right"};
    // The day calendar: its nodes (DayCalendar::symbol), its header's
    // chevrons and refresh, the place line of its details.
    names += QStringList{"xmark", "sun.max.fill", "video.fill", "mappin", "calendar", "person.2.fill",
                         "chevron.up", "chevron.down", "arrow.clockwise", "mappin.and.ellipse"};
    // The brand guide: its menu button, the marks of its rules, the printer
    // mark of a colour with CMYK values and a colour's remove button.
    names += QStringList{"ellipsis", "checkmark", "xmark", "printer", "xmark.circle.fill"};
    names.sort();
    names.removeDuplicates();
    return names;
}

} // namespace tarnwick::test
