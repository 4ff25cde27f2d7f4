/*
 * Turns URLs into the names a preview lists, and takes such names out again.
 */
#include "agent/preview/FileNameLists.h"

#include "agent/planner/WordMatching.h"
#include "agent/services/AgentFolderItems.h"

#include <QSet>

namespace tarnwick::Agent {

QStringList fileNames(const QList<QUrl>& urls)
{
    QStringList names;
    names.reserve(urls.size());
    for (const QUrl& url : urls)
        names.append(itemName(url));
    return names;
}

void removeNames(const QList<QUrl>& files, QStringList& names)
{
    QSet<QString> taken;
    for (const QUrl& file : files)
        taken.insert(canonicalText(itemName(file)));
    // Names carry no path, so removing "/a/x.pdf" also drops an "x.pdf" listed for "/b".
    names.removeIf([&](const QString& name) { return taken.contains(canonicalText(name)); });
}

} // namespace tarnwick::Agent
