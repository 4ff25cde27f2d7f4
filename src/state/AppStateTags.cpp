// The colour tags of the selection and unloading a pocket of the shelf,
// small commands that answer a refusal with the alert sound.

#include "state/AppState.h"

#include "core/files/FinderTags.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "remote/shelf/ShelfStore.h"

#include <algorithm>

namespace tarnwick {
namespace {

QStringList selectedPaths(const TabModel& tab)
{
    QStringList paths;
    for (const QUrl& url : tab.selectedURLs())
        paths.append(localPath(url));
    return paths;
}

} // namespace

void AppState::toggleTag(const QString& tag)
{
    const QStringList paths = selectedPaths(*pane(activeSide_).activeTab());
    if (paths.isEmpty()) {
        systemBeep();
        return;
    }
    if (std::ranges::any_of(paths, [&](const QString& path) { return !finderTags(path).contains(tag); }))
        addFinderTag(tag, paths);
    else
        removeFinderTag(tag, paths);
    refreshAll();
}

void AppState::clearTags()
{
    for (const QString& path : selectedPaths(*pane(activeSide_).activeTab()))
        setFinderTags({}, path);
    refreshAll();
}

void AppState::unloadPocket(int pocket, bool move)
{
    const std::optional<QUrl> folder = pane(activeSide_).activeTab()->plainFolderURL();
    if (!folder) {
        systemBeep();
        return;
    }
    shelf().unload(pocket, *folder, move);
    refreshAll();
}

} // namespace tarnwick
