#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnwick::Agent {

// The preview of an organize step: into which subfolder of the step's
// destination each file goes, grouped by the step's `by` (by extension
// without one). The items sorted are the files and package documents
// (organizableTargets). Each file is named in turn: by its size bucket when
// the step has buckets, by the document type the context's summarizer
// reads (after the progress line "Reading i of n: name"; none for a file
// the document index cannot read or without a summarizer), by the content
// groups (contentGroups; without an embedder the step's problem), else by
// groupName, a cloud-only file never read. The groups become folders
// (GroupFiling, the destination listed once from disk); the files that move
// are the targets, the unnamed ones and the folders a file holds are
// listed as skipped, and the warning says why files stay, how many names
// were numbered and which size buckets get no folder. Records the folders
// and moves in the simulated state and the origin map and hands on where
// the files go, with the after-check mark it received. Without a
// destination (the problem is kept when one is set) or an embedder the step
// hands on what it received. Never writes to the disk; reads it off the
// main thread and awaits the services one request at a time.
QCoro::Task<HandedOn> previewOrganize(ToolStage& stage);

// The names of the folder's entries on disk, hidden ones included, sorted
// by name with case told apart ("JPG" before "jpg"); empty when it cannot
// be listed. Blocking.
QStringList destinationListing(const QUrl& folder);

} // namespace tarnwick::Agent
