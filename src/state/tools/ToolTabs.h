#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/ToolTab.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;
class PaneModel;
class TabModel;
namespace AllTools {
struct Item;
}

// The tools that open as tabs of the panes, and the tool catalogue's entries
// (AllTools) as the state runs them.
//
// The application state owns one for its whole life and hands it out as
// toolTabs(). Main thread.
class ToolTabs : public QObject {
    Q_OBJECT
public:
    explicit ToolTabs(AppState& state, QObject* parent = nullptr);

    // Tool tabs. Its files: the given ones, else the compare pair, the editor's picture, the active
    // tool's sources, or the active tab's selection. An open tab of the kind on a visible side with
    // these files comes forward (else an idle one of the kind takes them and comes forward); else a
    // new tab opens on the target side (the given one, else the other side in dual-pane mode, else
    // the active one) after its active tab, a full pane first closing its oldest idle tool tab; the
    // tab and its side become active. A file tool without files, or a pane full of folder tabs and
    // busy tools (tabLimitReached), opens nothing: the answer is false.
    bool openToolTab(ToolTab::Kind kind, const std::optional<QList<QUrl>>& sources = std::nullopt,
                     std::optional<PaneSide> side = std::nullopt);
    // Shows the tool with the trimmed query: reuses its open tab when there
    // is one on a visible side, else opens a tab, else (tools as sheets)
    // seeds and opens its sheet. False when no tab could be opened.
    bool openTool(ToolTab::Kind kind, const QString& query);
    // The close command of a tool tab: a busy tool is brought forward and
    // asked (confirmClose) instead of closed.
    void requestCloseToolTab(TabModel* tab);
    // Closes the tab at once; the tab active before, else the tool's host,
    // else the neighbour before it becomes active.
    void closeToolTab(TabModel* tab);
    // "Close Others": closes the pane's other folder tabs that may close and
    // asks the other tool tabs to close.
    void closeOtherTabs(PaneModel& pane, TabModel* keeping);
    // Closes the tool's tab and answers the folder tab, now active, that
    // shows the tool's result; none when there is no room for one.
    TabModel* finishToolTab(ToolTab* tool);
    // The folder tab beside a tool, for what the tool shows in a pane: in
    // the pane that holds the tool's tab, the tool's host tab while that
    // pane still holds it, else the pane's first folder tab, else (at most
    // five tabs) a new tab there when the pane then shows a folder tab. The
    // tab found becomes its pane's active one, and the pane the active side
    // when it is on screen (not while the font manager shows). None when
    // no pane holds the tool, or no folder tab could be had.
    TabModel* browsingTab(const ToolTab& tool);

    // The tool catalogue's entries on this state (AllTools). Whether the
    // entry can act on `urls`: always without a test; the compare pair and
    // the recorder's readiness from the state; every other test on the URLs
    // (ToolTests, cloud placeholders judged by the state's provider, folders
    // by what the panes' listings read, so that no disk is waited on).
    bool isToolReady(const AllTools::Item& item, const QList<QUrl>& urls) const;
    // Starts the entry's tool on the active pane's selection: its sheet
    // (a tool tab while tools open as tabs), or its command. The commands
    // of tools that are not part of the program yet do nothing, and the
    // slideshow is the views' own; whoever offers an entry asks whether its
    // tool is built first (ToolLauncher).
    void runTool(const AllTools::Item& item);

private:
    AppState& state_;

};

} // namespace tarnwick
