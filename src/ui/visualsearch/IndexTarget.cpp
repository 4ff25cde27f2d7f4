/*
 * Finds the folder the index commands act on, describes it and decides whether it may be indexed.
 * The description comes from the tab alone and leaves canIndex false; the decision is a separate
 * step because it may need the disk.
 */
#include "ui/visualsearch/IndexTarget.h"

#include "core/files/ArchiveSplit.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "state/AppState.h"

namespace tarnwick {

TabModel* IndexTarget::currentTab(AppState& app, const ToolTab* tool)
{
    if (tool && tool->sourceTab())
        return tool->sourceTab();
    return app.pane(app.activeSide()).activeTab();
}

IndexTarget IndexTarget::of(const TabModel& tab)
{
    IndexTarget target;
    target.folder = tab.url();
    target.title = tab.title();
    target.name = lastComponent(tab.url());
    target.virtualListing = tab.virtualTitle().has_value();
    return target;
}

bool IndexTarget::indexable(const IndexTarget& target)
{
    // The checks on the target itself come first, so a folder they rule out never reaches the disk
    // check at the end.
    if (target.virtualListing || target.folder.isEmpty())
        return false;
    if (ServerBrowser::serverLocation(target.folder) || ArchiveBrowser::split(target.folder))
        return false;
    return !VisualIndex::isRefusedRoot(target.folder);
}

QString IndexTarget::lastComponent(const QUrl& url)
{
    QByteArray path = nativePath(url);
    // "/a/b/" loses its last slash and gives "b". The size check keeps "/" whole, and it is
    // returned as its own name.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    return displayText(slash >= 0 && path.size() > 1 ? path.mid(slash + 1) : path);
}

} // namespace tarnwick
