#include "ui/pathbar/CrumbFacts.h"

#include "core/files/ArchiveExtensions.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PathCrumbs.h"

namespace tarnwick {

CrumbFacts CrumbFacts::read(const QUrl& location, const QUrl& folder)
{
    CrumbFacts facts;
    facts.location = location;
    facts.folder = folder;
    facts.titles = crumbNames(location);
    facts.current = crumbNames(folder).size() - 1;
    facts.onServer = ServerBrowser::serverLocation(location).has_value();
    const qsizetype count = facts.titles.size();
    facts.archives = QList<bool>(count, false);
    facts.insideArchive = QList<bool>(count, false);
    if (facts.onServer)
        return facts;
    const auto split = ArchiveBrowser::split(location);
    if (!split)
        return facts;
    // Crumb i stands for the first i components, so the archive is the
    // crumb of as many components as its own path has.
    const qsizetype archive = standardizedPath(split->first).split(u'/', Qt::SkipEmptyParts).size();
    for (qsizetype index = archive; index < count; ++index) {
        facts.insideArchive[index] = true;
        facts.archives[index] = ArchiveEngines::isArchiveName(lastPathComponent(crumbURL(index, location)));
    }
    return facts;
}

} // namespace tarnwick
