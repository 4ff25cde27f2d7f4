#pragma once

#include "core/fileops/ConflictQuestion.h"

#include <QUrl>

// The plain alert panels that ask about a name clash until the themed
// conflict dialog is installed. Each is modal on the main thread and has an
// "Apply to all" box whose state comes back with the choice.
namespace tarnwick::ConflictAlert {

// The folder alert for a folder question, else the file alert. Installed at
// start-up as the engine's fallback conflict presenter.
ConflictAnswer present(const ConflictQuestion& question);

// "A folder named “name” already exists": add missing files (merge), update
// with newer files, replace whole folder, keep both, skip or stop.
ConflictAnswer askFolderConflict(const QUrl& dst);

// "“name” already exists", with the size and date of both files: keep both,
// replace, skip or stop.
ConflictAnswer askFileConflict(const QUrl& src, const QUrl& dst);

} // namespace tarnwick::ConflictAlert
