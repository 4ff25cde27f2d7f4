#pragma once

#include "actions/archives/ArchiveFormat.h"
#include "agent/run/StepResult.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Agent {

class StepBranches;

// The background work of an archive step: packs the inputs into one new
// archive in the folder of `first` (Archive::create: the free name, nothing
// replaced) and gives its URL, or the engine's message as it is. Blocking;
// never throws.
StepResult<QUrl> archiveTask(const QList<QUrl>& inputs, ArchiveFormat format, const QUrl& first);

// The background work of one archive of an extract step: unpacks it into
// `folder` (Archive::extract, which refuses members that would leave it).
// None on success, else the engine's message. Blocking; never throws.
std::optional<QString> extractTask(const QUrl& archive, const QUrl& folder);

// How a run's archive and extract steps reach the archive engine (RunEngines).
struct ArchiveEngine {
    std::function<StepResult<QUrl>(const QList<QUrl>&, ArchiveFormat, const QUrl&)> create;
    std::function<std::optional<QString>(const QUrl&, const QUrl&)> extract;

    static ArchiveEngine standard() { return {archiveTask, extractTask}; }
};

// The run's branches of archive and extract, one background task at a time.
//
// - archive packs every input into one archive beside the first, in the
//   step's format (the exact raw value; anything else is ZIP), and journals
//   it as copied once something is at its path: "Packed 3 items into
//   “Archive.zip”". The archive alone becomes the result and is handed on;
//   a failure is the engine's message alone and hands on an empty list.
// - extract makes the step's destination when missing (journaled once,
//   first), then unpacks each planned archive still there into its planned
//   folder, or that folder's first free numbered name when something is
//   there now ("a 2"): never into anything that exists. A folder that
//   received something is journaled as copied; an error or an empty folder
//   is a failure line. "Extracted 2 archives"; the folders are the result
//   and handed on.
void addArchiveBranches(StepBranches& table);

} // namespace tarnwick::Agent
