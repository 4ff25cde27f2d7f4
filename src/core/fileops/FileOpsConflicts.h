#pragma once

#include "core/fileops/ConflictQuestion.h"

#include <functional>
#include <optional>

// Asking about a name clash. Asking is modal: it runs on the main thread and
// returns only when the question has been answered.
namespace tarnwick::FileOps {

using ConflictPresenter = std::function<ConflictAnswer(const ConflictQuestion&)>;

// The themed conflict dialog, installed once on the main thread when the
// application has finished launching and never cleared.
extern ConflictPresenter conflictPresenter;

// The plain alerts that ask until the dialog is installed. The engine cannot
// draw, so the program installs them at start-up.
extern ConflictPresenter fallbackConflictPresenter;

// The answer to `question`. A filled `remembered` slot (the one for the
// question's kind) answers without showing anything; otherwise the dialog
// asks, or the alerts when there is no dialog yet, and an answer given with
// "apply to all" is stored in the slot. With nothing installed to ask, the
// answer is `stop`: a clash is never settled by guessing.
ConflictChoice askConflict(const ConflictQuestion& question,
                           std::optional<ConflictChoice>& remembered);

} // namespace tarnwick::FileOps
