#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "core/fileops/Prompter.h"

#include <QCoro/QCoroTask>

#include <optional>

// Asking about a name clash within one operation.
namespace tarnwick::FileOps {

// The answer to `question`. A filled `remembered` slot (the one for the
// question's kind) answers without asking; otherwise `prompter` asks, and an
// answer given with "apply to all" is stored in the slot, which must outlive
// the question. Main thread.
QCoro::Task<ConflictChoice> askConflict(Prompter& prompter, ConflictQuestion question,
                                        std::optional<ConflictChoice>& remembered);

} // namespace tarnwick::FileOps
