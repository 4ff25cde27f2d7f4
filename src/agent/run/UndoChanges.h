#pragma once

#include "agent/run/AgentEntry.h"

#include <QString>

#include <optional>

namespace tarnwick {
class FontLibrary;
}

// Turning back one journal entry. Nothing here checks that an item is
// still the one the run made: a copy edited since goes to the Trash all
// the same, a comment edited since gets the old one back.
namespace tarnwick::Agent {

// The font entries: they change the font library, which lives on the
// main thread.
bool isFontChange(const Entry& entry);

// Any other entry; blocks on the disk, any thread. The line of a change
// that had to stay, none when it was turned back or needs nothing any
// more. Only moved, copied, renamed, trashed and a fieldCreated whose
// field list cannot be read give lines; every other error is passed over.
// A place counts as taken when anything is there, a dangling link too.
std::optional<QString> undoChange(const Entry& entry);

// A font entry, on the main thread: activatedFont deactivates the file,
// deactivatedFont activates it again, addedFont takes it out of the
// library's single files. Never a line: a refusal is the library's
// lastError.
void undoFontChange(const Entry& entry, FontLibrary& library);

} // namespace tarnwick::Agent
