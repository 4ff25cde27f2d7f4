#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a create-folders step. With source "none" the step's
// `folders` go into the folder its place and `inside` name (made first when
// it is no folder as the plan leaves things); the run remembers them as its
// new folders. With another source each name goes into each target that is
// a folder; a step taking "previous" right after a create-folders step takes
// that step's remembered folders, which exist only in the plan. A name
// already taken there, by anything, is named in `skipped` and never
// replaced. The new folders are recorded in the simulation. Hands on what
// came in unchanged, so "them" in a later step still means the files before
// this one. Reads the disk on the global thread pool.
QCoro::Task<HandedOn> previewCreateFolders(ToolStage& stage);

} // namespace tarnwick::Agent
