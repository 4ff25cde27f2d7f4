#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a move or copy step: the destination its place and
// `inside` name (to be made when it is no folder as the plan leaves things),
// the targets that go, and the name each arrives under. A target stays, named
// in `skipped`, when the destination lies inside it, is it, or already holds
// it; all three are told by Simulation::key, so a volume that folds case
// folds them all, and for what is on disk also by identity (device and
// inode up the path, FileOps::isSameOrInside), so a link on the way to the
// destination leads nowhere else: a link target itself is placed as a link
// and counts by its path only. A move leaves locked targets in `locked`, unless they are
// known only after the step before runs. A name taken in the destination (as
// the plan leaves it, or by an earlier item of the step) is numbered, never
// replaced, and the warning says how many. The simulation records the new
// places (and, for a move, the old ones gone); a move records each item's
// place on disk in the run's origin map under its new place. Hands on the
// new places, known now; without a destination, or when it is a file, the
// step's problem says so and what came in is handed on. Reads the disk on
// the global thread pool.
QCoro::Task<HandedOn> previewMoveOrCopy(ToolStage& stage);

} // namespace tarnwick::Agent
