/*
 * Small helpers for sorting files into groups: they choose the items that may be filed, turn
 * clusters of positions back into files, and word size ranges or find those that got no folder.
 * They keep no state between calls, and the lists they return follow the order of their input.
 * Folder and group names are compared lower-cased, so both sides of a comparison need the same
 * treatment.
 */
#include "agent/preview/GroupingServices.h"

#include "agent/planner/SizeWording.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/FolderNames.h"
#include "core/files/FileFormatting.h"
#include "core/files/FileKind.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "search/visual/VisionFiles.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString curlyQuoted(const QString& name)
{
    return u"“"_s + name + u"”"_s;
}

} // namespace

QList<QUrl> organizableItems(const Simulation& simulation, const QList<QUrl>& items)
{
    QList<QUrl> kept;
    for (const LookedAtTarget& item : organizableTargets(simulation, items))
        kept.append(item.url);
    return kept;
}

QList<LookedAtTarget> organizableTargets(const Simulation& simulation, const QList<QUrl>& items)
{
    QList<LookedAtTarget> targets = lookedAt(items);
    // The filter below asks the simulated state by `item.key`, so the keys must be set first.
    keyTargets(targets);
    targets.removeIf([&](const LookedAtTarget& item) {
        // Package documents are folders on disk but are filed like single files. Testing the name
        // first keeps them without asking whether they are folders.
        return !isPackageDocumentName(targetName(item)) && simulation.isFolder(item.key, item.look);
    });
    return targets;
}

QList<QUrl> describablePictures(const QList<QUrl>& files)
{
    QList<QUrl> pictures;
    for (const QUrl& file : files) {
        // A PDF is left out even where canDescribe accepts it; the extension is lower-cased, so
        // "A.PDF" goes too.
        if (VisionLM::canDescribe(file)
            && FileKind::fromExtension(pathExtension(itemName(file)).toLower()) != FileKind::pdf)
            pictures.append(file);
    }
    return pictures;
}

QList<QList<int>> multiFileClusters(const QList<QList<int>>& clusters)
{
    QList<QList<int>> kept;
    for (const QList<int>& cluster : clusters) {
        // A cluster of one file makes no group: [[0, 3], [2]] leaves [[0, 3]].
        if (cluster.size() >= 2)
            kept.append(cluster);
    }
    return kept;
}

// Positions index `pictures`, which must be the list the clusters were built from, in the same
// order; [2, 0] gives its third file, then its first. A position outside the list breaks the
// precondition of at().
QList<QUrl> filesAt(const QList<int>& cluster, const QList<QUrl>& pictures)
{
    QList<QUrl> files;
    files.reserve(cluster.size());
    for (const int position : cluster)
        files.append(pictures.at(position));
    return files;
}

bool nameInUse(const QString& name, const QHash<QUrl, QString>& given)
{
    // "Receipts" counts as in use once any file was given "receipts".
    const QString key = name.toLower();
    for (const QString& other : given) {
        if (other.toLower() == key)
            return true;
    }
    return false;
}

QStringList sizeBucketLabels(const QList<SizeBucket>& buckets)
{
    QStringList labels;
    for (const SizeBucket& bucket : buckets) {
        QString bounds;
        // The case with both bounds has to come first, or such a range would be worded by its
        // upper bound alone.
        if (bucket.min && bucket.max)
            bounds = sizeRangeText(*bucket.min, *bucket.max);
        else if (bucket.max)
            bounds = localized(u"up to %1"_s).arg(formatBytes(*bucket.max));
        else if (bucket.min)
            bounds = localized(u"over %1"_s).arg(formatBytes(*bucket.min));
        labels.append(curlyQuoted(bucket.name) + u' ' + bounds);
    }
    return labels;
}

QStringList lowercasedFolderNames(const QList<Group>& groups)
{
    QStringList names;
    // A group's folder may carry the spelling found on disk, such as "large" for "Large", so
    // letter case is dropped before names are compared.
    for (const Group& group : groups)
        names.append(itemName(group.folder).toLower());
    return names;
}

QList<SizeBucket> unfilledBuckets(const QList<SizeBucket>& buckets, const QSet<QString>& folderNames)
{
    QList<SizeBucket> unfilled;
    for (const SizeBucket& bucket : buckets) {
        const std::optional<QString> folder = VoiceCommand::safeFolderName(bucket.name);
        // The bucket name takes the same route as a group name, safeFolderName and then lower
        // case, so it can equal an entry of `folderNames`. A bucket that gives no folder name
        // can't have been filled and is kept.
        if (!folder || !folderNames.contains(folder->toLower()))
            unfilled.append(bucket);
    }
    return unfilled;
}

QStringList quotedNames(const QList<SizeBucket>& buckets)
{
    QStringList names;
    for (const SizeBucket& bucket : buckets)
        names.append(curlyQuoted(bucket.name));
    return names;
}

} // namespace tarnwick::Agent
