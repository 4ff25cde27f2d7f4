#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/preview/AgentPreview.h"

#include <QString>

#include <optional>

// The line under a previewed step that says what its files are and what
// becomes of them, for the user to read before confirming: why the list
// may need a look, that "them" means the previous command's files, that
// the folder is reached through a link, that many items go at once, where a
// share goes, and how many files must first come down from the cloud.
namespace tarnwick::Agent {

// The notes and then the cloud-only sentence of the preview, joined with
// "; "; none when neither has anything to say. Reads the status of the
// targets' folders.
std::optional<QString> targetDescription(const Preview& preview, const Context& context);

// The notes alone. A share step without a problem, with targets or taking
// the previous step's files, is one sentence on how many items leave this
// computer, for which storage and who can open them. A trash, move, rename
// or organize step without a problem that does something gets what applies
// of: the files are known only after the step before runs; no condition
// chose them; what the pictures show chose them; "them" are the previous
// command's files; versions were told apart by name; their folder is a link
// (where it leads, "~" for home); many items at once (more than 20 for the
// Trash, 100 otherwise). A trash step with notes starts with what goes to
// the Trash. Every other step: none.
std::optional<QString> targetNotes(const Preview& preview, const Context& context);

} // namespace tarnwick::Agent
