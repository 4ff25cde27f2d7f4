#pragma once

#include "agent/preview/AgentPreview.h"
#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QUrl>

namespace tarnwick::Agent {

// The preview of an extract step: which targets are archives (the others
// are listed as skipped), and the new folder each unpacks into, named after
// it (less its extension and a ".tar" before it) beside it, or in the folder
// the step names (made first when missing). A name taken in the simulated
// state, or by an earlier archive of the step, is numbered ("Photos 2"),
// and the warning says how many were; an archive whose name leaves no
// usable folder name is left aside with the skipped. Records the folders
// made in the simulated state and hands them on. A destination that is
// missing or a file is the step's problem; the step then hands on what it
// received. Never opens an archive; reads the disk off the main thread.
QCoro::Task<HandedOn> previewExtract(ToolStage& stage);

// The folder of each unpack, in order: what an extract step hands on.
QList<QUrl> unpackedFolders(const QList<Unpack>& unpacks);

} // namespace tarnwick::Agent
