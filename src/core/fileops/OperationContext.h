#pragma once

#include "core/fileops/Prompter.h"
#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"

namespace tarnwick::FileOps {

// What whoever starts a file operation hands it: where it shows how far it
// is, where it records what it did for undo, and who answers its questions
// (nobody, so every question answers stop or cancel, unless one is given).
// Each object referred to must outlive the operation.
struct OperationContext {
    OperationProgress& progress;
    OperationJournal& journal = OperationJournal::shared();
    Prompter& prompter = Prompter::nobody();
};

} // namespace tarnwick::FileOps
