#pragma once

#include "core/panes/PaneSide.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

// The pane commands: going to a folder, matching and swapping the panes,
// the duplicates tool and the size map, and the side after another.
//
// The application state owns one for its whole life and hands it out as
// paneCommands(). Main thread.
class PaneCommands : public QObject {
    Q_OBJECT
public:
    explicit PaneCommands(AppState& state, QObject* parent = nullptr);

    // Pane commands. Each navigation keeps the tab's own rules (a tool tab
    // or a tab on that folder ignores it, a locked tab reports it).
    //
    // Asks for a folder ("Go") and shows it in the active tab, with history;
    // a cancelled chooser changes nothing.
    QCoro::Task<> goToFolder();
    // The other side's active tab goes to the active tab's folder.
    void matchOtherPane();
    // The active tab and the other side's active tab exchange folders; one
    // refusing does not stop the other.
    void swapPanes();
    // The folders among `urls` (none: the active tab's selected folders,
    // the parent row left out) that are folders to enter, packages not;
    // none of them: the tab's own folder. The duplicates tool always opens
    // as a tab, in the other pane of dual-pane mode.
    void findDuplicates(const std::optional<QList<QUrl>>& urls = std::nullopt);
    // The size map of the one folder among the sources (else the tab's own
    // folder) of `tab` (none: the active tab): a tool tab when tools open
    // as tabs, else the pane tool of the next side, which becomes active.
    // Dual-pane mode is on afterwards.
    void showSizeMap(const std::optional<QList<QUrl>>& urls = std::nullopt, TabModel* tab = nullptr);
    // The side after `side` among the sides in use (left and right below
    // three panes), wrapping; a side not in use gives right for left and
    // left otherwise.
    PaneSide nextSide(PaneSide side) const;

private:
    AppState& state_;

};

} // namespace tarnwick
