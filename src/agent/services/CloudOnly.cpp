#include "agent/services/CloudOnly.h"

#include "agent/planner/AgentContext.h"
#include "agent/preview/AgentPreview.h"
#include "agent/services/Counted.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/listing/CloudDisks.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "platform/text/Localization.h"
#include "remote/cloud/CloudSync.h"
#include "remote/sharing/DriveLinks.h"

#include <QDir>
#include <QList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Agent::Tool;

// A file the step reads or moves, and where it goes. Where it lies on disk
// now is worked out when first asked: the scan stops at its limit, most
// often long before the last of thousands of files.
struct Pair {
    QUrl file; // as the step names it
    std::optional<QUrl> destination;
    std::optional<QUrl> source;
};

bool isScanned(Tool tool)
{
    return tool == Tool::move || tool == Tool::organize || tool.readsContents();
}

// Where the file lies on disk now. A key is the path or the path in lower
// case, so a file whose path is in the map in neither needs no key, which
// asks the volume.
QUrl originOf(const QUrl& file, const QHash<QString, QUrl>& origins)
{
    if (origins.isEmpty())
        return file;
    const QString path = QDir::cleanPath(localPath(file));
    if (!origins.contains(path) && !origins.contains(path.toLower()))
        return file;
    return origins.value(pathKey(file), file);
}

const QUrl& sourceOf(Pair& pair, const QHash<QString, QUrl>& origins)
{
    if (!pair.source)
        pair.source = originOf(pair.file, origins);
    return *pair.source;
}

QList<Pair> pairsOf(const Agent::Preview& preview)
{
    QList<Pair> pairs;
    if (preview.step.tool == Tool::organize) {
        for (const Agent::Group& group : preview.groups) {
            for (const QUrl& file : group.files)
                pairs.append({file, group.folder, std::nullopt});
        }
        return pairs;
    }
    for (const QUrl& target : preview.targets)
        pairs.append({target, preview.destination, std::nullopt});
    return pairs;
}

// A move inside one cloud disk only renames there: nothing is downloaded.
bool staysOnItsDisk(Pair& pair, const QList<CloudDisks::Disk>& disks, const QHash<QString, QUrl>& origins)
{
    const std::optional<CloudDisks::Disk> from = CloudDisks::disk(sourceOf(pair, origins), disks);
    return from && pair.destination && CloudDisks::disk(*pair.destination, disks) == from;
}

// The file a link given as a source stands for; the source itself when it
// is no link or cannot be read.
QUrl linkResolved(const QUrl& source)
{
    const QByteArray path = nativePath(source);
    const std::optional<EntryStatus> status = entryStatus(path);
    if (!status || status->type != EntryStatus::Type::link)
        return source;
    const QByteArray target = canonicalPath(path);
    return target.isEmpty() ? source : fileURL(target);
}

std::optional<CloudDisks::Disk> diskOf(const QList<CloudSync::Item>& found, QList<Pair>& pairs,
                                       const QList<CloudDisks::Disk>& disks, const QHash<QString, QUrl>& origins)
{
    if (disks.isEmpty())
        return std::nullopt;
    if (!found.isEmpty())
        return CloudDisks::disk(found.first().url, disks);
    for (Pair& pair : pairs) {
        if (auto disk = CloudDisks::disk(sourceOf(pair, origins), disks))
            return disk;
    }
    return std::nullopt;
}

} // namespace

std::optional<CloudOnly> CloudOnly::scan(const Agent::Preview& preview, const Agent::Context& context, int limit,
                                         QSet<QString>& reported, const QHash<QString, QUrl>& origins)
{
    const Tool tool = preview.step.tool;
    if (!isScanned(tool) || preview.problem || preview.doesNothing())
        return std::nullopt;
    QList<Pair> pairs = pairsOf(preview);
    const bool moves = tool == Tool::move || tool == Tool::organize;
    if (moves && !context.cloudDisks.isEmpty())
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](Pair& pair) { return staysOnItsDisk(pair, context.cloudDisks, origins); }),
                    pairs.end());
    if (tool == Tool::share) {
        const std::optional<ShareDestination> destination =
            preview.step.options.share ? preview.step.options.share : context.shelfDestination;
        // A file already in Drive is shared by its link, not uploaded.
        if (destination == ShareDestination::googleDrive && pairs.size() == 1
            && !Agent::driveItemID(sourceOf(pairs.first(), origins), context.driveStorage).isEmpty())
            return std::nullopt;
    }
    // File by file up to the limit, each read only when the scan gets to it.
    QList<CloudSync::Item> files;
    for (Pair& pair : pairs) {
        if (files.size() >= limit)
            break;
        const QUrl& source = sourceOf(pair, origins);
        files.append(CloudSync::collectFiles({moves ? source : linkResolved(source)}, limit - files.size(), true));
    }
    QList<CloudSync::Item> found;
    for (const CloudSync::Item& file : files) {
        if (context.dataless(file.url) && !reported.contains(pathKey(file.url)))
            found.append(file);
    }
    for (const CloudSync::Item& file : found)
        reported.insert(pathKey(file.url));

    const std::optional<CloudDisks::Disk> disk = diskOf(found, pairs, context.cloudDisks, origins);
    const bool capped = files.size() >= limit;
    if (!found.isEmpty()) {
        CloudOnly result;
        result.count = int(found.size());
        for (const CloudSync::Item& file : found)
            result.bytes += file.size;
        result.disk = disk ? disk->title : localized(u"the cloud"_s);
        if (found.size() == 1)
            result.first = displayName(found.first().url);
        result.capped = capped;
        result.scanned = int(files.size());
        return result;
    }
    if (capped && disk)
        return CloudOnly{0, 0, disk->title, std::nullopt, true, int(files.size())};
    return std::nullopt;
}

QString CloudOnly::note() const
{
    if (count == 0) {
        return localized(u"More than %1 in %2 — those only in the cloud will be downloaded to this computer"_s)
            .arg(Agent::counted(scanned, u"file"_s), disk);
    }
    QString size;
    if (bytes >= 1) {
        size = capped ? localized(u" (≈ %1 or more)"_s).arg(formatBytes(bytes))
                      : localized(u" (≈ %1)"_s).arg(formatBytes(bytes));
    }
    if (count == 1 && !capped && first)
        return localized(u"“%1” is only in %2 — it will be downloaded to this computer"_s).arg(*first, disk) + size;
    const QString files = Agent::counted(count, u"file"_s);
    if (count == 1) {
        return (capped ? localized(u"At least %1 is only in %2 — it will be downloaded to this computer"_s)
                       : localized(u"%1 is only in %2 — it will be downloaded to this computer"_s))
                   .arg(files, disk)
            + size;
    }
    return (capped ? localized(u"At least %1 are only in %2 — they will be downloaded to this computer"_s)
                   : localized(u"%1 are only in %2 — they will be downloaded to this computer"_s))
               .arg(files, disk)
        + size;
}

} // namespace tarnwick
