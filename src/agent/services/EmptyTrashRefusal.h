#pragma once

#include <QString>

// The agent only ever moves files to the Trash, where they can be put back;
// a command that asks to empty it is refused before any plan is shown.
namespace tarnwick::Agent {

// Whether the command asks to empty the Trash or to delete from it. Takes
// the command lower-cased with quoted names blanked (intentText). Pure.
bool asksToEmptyTrash(const QString& text);
// The refusal, in the command's language (Russian, Czech or English).
QString emptyTrashRefusal(const QString& command);

} // namespace tarnwick::Agent
