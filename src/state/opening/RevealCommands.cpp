// Show in Enclosing Folder and the reveal of files that came from outside a
// pane.

#include "state/opening/RevealCommands.h"

#include "state/AppState.h"

#include "actions/opening/EnclosingFolder.h"
#include "actions/opening/OpeningPlan.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"

#include <sys/stat.h>

namespace tarnwick {
namespace {

// Whether any directory entry holds the path (a dangling link too).
bool entryExists(const QUrl& url)
{
    struct stat status{};
    return ::lstat(nativePath(url).constData(), &status) == 0;
}

} // namespace

RevealCommands::RevealCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void RevealCommands::showInEnclosingFolder(TabModel& tab, const QList<QUrl>& urls)
{
    for (const PaneSide::Value side : PaneSide::allCases) {
        PaneModel& holder = state_.pane(side);
        const qsizetype index = holder.tabs().indexOf(&tab);
        if (index < 0)
            continue;
        QList<QUrl> displayed;
        for (const FileItem& item : tab.displayItems())
            displayed.append(item.url);
        const std::optional<Opening::EnclosingFolder> choice = Opening::enclosingFolderSelection(urls, displayed);
        if (!choice) {
            systemBeep();
            return;
        }
        if (holder.activeTab() != &tab)
            holder.setActiveIndex(int(index));
        holder.activeTab()->navigate(choice->folder, true);
        // A locked tab may have sent the folder to a new tab: the pane's
        // active one is where the items are shown.
        TabModel& showing = *holder.activeTab();
        if (!showing.filter().isEmpty())
            showing.setFilter(QString());
        showing.selectNamesWhenListed(choice->names);
        return;
    }
    systemBeep();
}

bool RevealCommands::reveal(const QList<QUrl>& urls, PaneModel& pane)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && entryExists(url))
            kept.append(standardizedFileURL(url));
    }
    if (kept.isEmpty()) {
        systemBeep();
        return false;
    }
    const QUrl& anchor = kept.first();
    const bool enterAnchor = kept.size() == 1 && Opening::isFolderURL(anchor);
    const QUrl target = enterAnchor ? anchor : fileURL(parentPath(anchor));
    pane.activeTab()->navigate(target, true);
    TabModel& tab = *pane.activeTab();
    if (!tab.filter().isEmpty())
        tab.setFilter(QString());
    if (enterAnchor)
        return true;
    const QString folder = localPath(target);
    QSet<QString> names;
    for (const QUrl& url : kept) {
        if (parentPath(url) == folder)
            names.insert(lastPathComponent(url));
    }
    tab.selectNamesWhenListed(names);
    return true;
}

} // namespace tarnwick
