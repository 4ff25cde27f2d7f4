/*
 * Gathers the files a tool works on, either from its tool tab or, when there is none, from the
 * current selection in the active pane. Both functions read the state afresh at each call.
 */
#include "ui/tools/ToolSources.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"

#include <QSet>

namespace tarnwick {
namespace {

const TabModel* activeTab(const AppState& app)
{
    return app.pane(app.activeSide()).activeTab();
}

} // namespace

QList<QUrl> toolSources(const AppState& app, const ToolTab* tool)
{
    if (tool)
        return tool->sources();
    const TabModel* tab = activeTab(app);
    if (!tab)
        return {};
    QList<QUrl> urls;
    for (const FileItem& item : tab->selectedItems())
        urls.append(item.url);
    return urls;
}

QList<FileItem> toolSourceItems(const AppState& app, const ToolTab* tool)
{
    if (!tool) {
        const TabModel* tab = activeTab(app);
        return tab ? tab->selectedItems() : QList<FileItem>{};
    }
    const TabModel* source = tool->sourceTab();
    if (!source)
        return {};
    // The set only answers membership; walking the listing sets the order. Sources c, a against a
    // listing of a, b, c give a, c, and a source no longer listed drops out.
    const QSet<QUrl> wanted(tool->sources().cbegin(), tool->sources().cend());
    QList<FileItem> items;
    for (const FileItem& item : source->fileItems()) {
        if (wanted.contains(item.url))
            items.append(item);
    }
    return items;
}

} // namespace tarnwick
