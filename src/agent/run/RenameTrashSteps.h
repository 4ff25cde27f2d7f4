#pragma once

#include "core/fileops/FileOpsTrash.h"

namespace tarnwick::Agent {

// How a run's trash steps move an item to the Trash (RunEngines): the
// freedesktop Trash.
struct TrashEngine {
    FileOps::TrashAction trash;

    static TrashEngine standard()
    {
        return {[](const QUrl& url) { return std::optional(trashItemReturningURL(url)); }};
    }
};

class StepBranches;

// The run's branches of rename and trash: one item at a time, in input
// order, each item's disk work off the main thread and awaited.
//
// - rename gives each input the name the preview planned for it
//   (RenameLookup); an input it planned none for is passed over. After an
//   earlier step of the run handed its items on, the names are planned now
//   from the step's template against the disk alone; when planning stops
//   at a name that is empty or taken, the renames before it are made and
//   the stop is one failure line naming the first file left as it was.
//   Each rename refuses to replace anything (SingleRename); a refusal is a
//   failure line, every success a renamed entry. The renamed items are the
//   result and handed on: "Renamed 3 items".
// - trash moves each input to the Trash (a read-only folder of the user's
//   gets owner write for the move and keeps its mode there) and journals it
//   only once nothing is left at its old path; a locked item says how to
//   unlock it. Neither the operation journal nor the Trash sound hears of
//   it. Nothing is handed on: "Moved 2 items to the Trash".
void addRenameTrashBranches(StepBranches& table);

} // namespace tarnwick::Agent
