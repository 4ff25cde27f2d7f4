#include "agent/preview/LookedAtTargets.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"

#include <QDir>

#include <fcntl.h>

#include <optional>

namespace tarnwick::Agent {

QList<LookedAtTarget> lookedAt(const QList<QUrl>& urls)
{
    QList<LookedAtTarget> targets;
    targets.reserve(urls.size());
    // Each entry is found by its name in its folder, held open while the
    // targets stay in it, not by walking every folder of its path again.
    QByteArray folderPath;
    FileDescriptor folder;
    for (const QUrl& url : urls) {
        const QByteArray native = entryPath(url);
        const QString path = pathText(native);
        QString clean = QDir::cleanPath(path);
        const bool spelledClean = clean == path;
        const qsizetype slash = native.lastIndexOf('/');
        if (slash > 0 && QByteArrayView(native).first(slash) != folderPath) {
            folderPath = native.first(slash);
            folder = FileDescriptor(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        EntryLook look = slash > 0 && folder.isOpen() ? lookAt(folder.get(), native.constData() + slash + 1, native)
                                                      : lookAt(native);
        targets.append({url, std::move(clean), spelledClean, std::move(look), {}, {}});
    }
    return targets;
}

QString targetName(const LookedAtTarget& target)
{
    // A clean path is the URL's own, without its folder flag.
    return target.spelledClean ? target.path.sliced(target.path.lastIndexOf(u'/') + 1) : itemName(target.url);
}

QString cleanedName(const LookedAtTarget& target)
{
    return target.path == u"/" ? target.path : target.path.sliced(target.path.lastIndexOf(u'/') + 1);
}

void keyTargets(QList<LookedAtTarget>& targets)
{
    std::optional<FolderKeys> folder;
    for (LookedAtTarget& target : targets) {
        const qsizetype slash = target.path.lastIndexOf(u'/');
        // A key of a path spelled with "." or "..", or of the root, as
        // pathKey makes it: its look was of the path as spelled.
        if (slash <= 0 || !target.spelledClean) {
            target.key = Simulation::key(target.url);
            target.folderKey = Simulation::key(fileURL(parentOfPath(target.path)));
            continue;
        }
        const QString parent = target.path.first(slash);
        if (!folder || folder->folder() != parent)
            folder.emplace(parent);
        target.key = folder->key(target.path, target.look.target);
        target.folderKey = folder->folderKey();
    }
}

} // namespace tarnwick::Agent
