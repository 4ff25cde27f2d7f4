#include "ui/tools/ShowInPane.h"

#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

void showInPane(PaneModel& pane, const QUrl& item)
{
    pane.setTool(std::nullopt);
    if (TabModel* tab = pane.activeTab())
        tab->navigate(fileURL(parentPath(item)), true);
    // Navigating may have replaced the active tab's listing: ask again.
    if (TabModel* tab = pane.activeTab())
        tab->selectWhenLoaded(lastPathComponent(item));
}

} // namespace tarnwick
