#pragma once

#include "core/fileops/FileOpsDelete.h"

// The alert that asks before items are deleted for good. Modal on the main
// thread.
namespace tarnwick::DeleteConfirmation {

// A critical alert with the question's texts, shown as written, and the
// buttons "Delete" and "Cancel". Cancel is the default and answers Escape,
// so a hurried Return deletes nothing; true when "Delete" was chosen.
// Installed at start-up as the engine's deletion presenter.
bool present(const FileOps::DeletionQuestion& question);

} // namespace tarnwick::DeleteConfirmation
