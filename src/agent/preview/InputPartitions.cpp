#include "agent/preview/InputPartitions.h"

#include "agent/formats/ConvertTarget.h"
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
                           [](const QUrl& url) { return ArchiveEngines::isArchiveName(url.fileName()); });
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

// The engines judge by name and read only a regular file's first bytes (a
// ".ts" for its sync bytes), so they are asked first: a file they refuse by
// name costs no folder test, and a folder costs no read.
bool isConvertible(const QUrl& file, const QString& target, const Simulation& simulation, const Context& context)
{
    return convertTarget(file, target, context.dataless).has_value() && !simulation.isFolder(file);
}

bool isCompressible(const QUrl& file, const Simulation& simulation, const Context& context)
{
    return Compressor::group(file, context.dataless).has_value() && !simulation.isFolder(file);
}

bool isVideoInput(const QUrl& file, const Simulation& simulation, const Context& context)
{
    return MediaConvert::isVideo(file, context.dataless) && !simulation.isFolder(file);
}

} // namespace tarnwick::Agent
