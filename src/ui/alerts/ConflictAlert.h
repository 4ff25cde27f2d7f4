#pragma once

#include "core/fileops/ConflictQuestion.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

// The plain alert panels that ask about a name clash until the themed
// conflict dialog exists. Each opens window-modal over `window` (none: over
// the whole application), resumes its caller once answered, and has an
// "Apply to all" box whose state comes back with the choice.
namespace tarnwick::ConflictAlert {

// The folder alert for a folder question, else the file alert.
QCoro::Task<ConflictAnswer> present(ConflictQuestion question, QWidget* window);

// "A folder named “name” already exists": add missing files (merge), update
// with newer files, replace whole folder, keep both, skip or stop.
QCoro::Task<ConflictAnswer> askFolderConflict(QUrl dst, QWidget* window);

// "“name” already exists", with the size and date of both files: keep both,
// replace, skip or stop.
QCoro::Task<ConflictAnswer> askFileConflict(QUrl src, QUrl dst, QWidget* window);

} // namespace tarnwick::ConflictAlert
