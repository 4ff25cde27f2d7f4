#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// How a tool that takes only some kinds of file splits a step's targets
// into the items it takes and those it leaves alone. The preview keeps the
// taken ones as the step's targets and lists the names of the others as
// skipped (fileNames, FileNameLists.h).
//
// Contract: every input lands in exactly one list and both keep the input
// order. The folder test is the simulated state's (a folder an earlier step
// plans is one, an item it removed is none, an item neither on disk nor
// planned is none), so it reads the disk (stat): run the partitions off
// the main thread. The name, or the engine's test, is asked before the
// folder test, so a file refused by name costs no disk question; the
// engines read only a regular file's first bytes (a ".ts" for its sync
// bytes), never a folder or a named pipe. They get the context's
// placeholder test (`dataless`), so a cloud-only file is judged by its name
// and never read. Nothing fails.
namespace tarnwick::Agent {

struct Partition {
    QList<QUrl> taken;
    QList<QUrl> skipped;

    friend bool operator==(const Partition&, const Partition&) = default;
};

// Taken when `accepts` says so: the split of convert (isConvertible),
// compress (isCompressible), split_video, storyboard and best_parts
// (isVideoInput), preflight and brand_check (Context::isCheckableFile).
Partition partitionURLs(const QList<QUrl>& urls, const std::function<bool(const QUrl&)>& accepts);

// Taken when no folder, whether or not it exists: checksum.
Partition partitionFiles(const Simulation& simulation, const QList<QUrl>& urls);
// Taken when no folder and a picture image conversion reads (isPicture:
// an ImageFormat extension or a further picture extension, any letter
// case): resize, and upscale (partitionConvertInputs, the same rule).
Partition partitionKnownKinds(const Simulation& simulation, const QList<QUrl>& urls);
Partition partitionConvertInputs(const Simulation& simulation, const QList<QUrl>& urls);
// Taken when no folder and an archive the engines open by its name (a
// known extension, or a compound tar suffix such as ".tar.lzo"): extract.
Partition partitionArchives(const Simulation& simulation, const QList<QUrl>& urls);
// Taken when no folder and the vision model can describe it or the
// document index can read it: describe.
Partition partitionPicturesAndDocuments(const Simulation& simulation, const QList<QUrl>& urls);
// Taken when no folder and the vision model can describe it: auto_tag.
Partition partitionPictures(const Simulation& simulation, const QList<QUrl>& urls);

// No folder, and a converter turns the file into `target` (convertTarget).
bool isConvertible(const QUrl& file, const QString& target, const Simulation& simulation, const Context& context);
// No folder, and the compression tool reduces it (Compressor::group).
bool isCompressible(const QUrl& file, const Simulation& simulation, const Context& context);
// No folder, and a video by the media conversion's test.
bool isVideoInput(const QUrl& file, const Simulation& simulation, const Context& context);

} // namespace tarnwick::Agent
