#include "agent/preview/InputPartitions.h"

#include "agent/formats/ConvertTarget.h"
#include "agent/services/AgentFolderItems.h"
#include "core/files/ArchiveExtensions.h"
#include "core/recordings/MediaVideoCheck.h"
#include "media/compressor/CompressGroup.h"
#include "media/documents/DocumentIndex.h"
#include "media/images/PictureFiles.h"
#include "search/visual/VisionFiles.h"

namespace tarnwick::Agent {
namespace {

// Taken when the name passes and the item is no folder; the name is asked
// first, so a name refused costs no disk read.
Partition partitionByName(const Simulation& simulation, const QList<QUrl>& urls,
                          const std::function<bool(const QUrl&)>& nameTakes)
{
    return partitionURLs(urls, [&](const QUrl& url) { return nameTakes(url) && !simulation.isFolder(url); });
}

} // namespace

Partition partitionURLs(const QList<QUrl>& urls, const std::function<bool(const QUrl&)>& accepts)
{
    Partition partition;
    for (const QUrl& url : urls)
        (accepts(url) ? partition.taken : partition.skipped).append(url);
    return partition;
}

Partition partitionFiles(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionURLs(urls, [&](const QUrl& url) { return !simulation.isFolder(url); });
}

Partition partitionKnownKinds(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionByName(simulation, urls, [](const QUrl& url) { return isPicture(url); });
}

Partition partitionConvertInputs(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionKnownKinds(simulation, urls);
}

Partition partitionArchives(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionByName(simulation, urls,
                           [](const QUrl& url) { return ArchiveEngines::isArchiveName(itemName(url)); });
}

Partition partitionPicturesAndDocuments(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionByName(simulation, urls, [](const QUrl& url) {
        return VisionLM::canDescribe(url) || DocumentIndex::canIndex(url);
    });
}

Partition partitionPictures(const Simulation& simulation, const QList<QUrl>& urls)
{
    return partitionByName(simulation, urls, [](const QUrl& url) { return VisionLM::canDescribe(url); });
}

// The engines' tests may read a file's first bytes, so the folder test
// comes first: a folder is never handed to them.
bool isConvertible(const QUrl& file, const QString& target, const Simulation& simulation, const Context& context)
{
    return !simulation.isFolder(file) && convertTarget(file, target, context.dataless).has_value();
}

bool isCompressible(const QUrl& file, const Simulation& simulation, const Context& context)
{
    return !simulation.isFolder(file) && Compressor::group(file, context.dataless).has_value();
}

bool isVideoInput(const QUrl& file, const Simulation& simulation, const Context& context)
{
    return !simulation.isFolder(file) && MediaConvert::isVideo(file, context.dataless);
}

} // namespace tarnwick::Agent
