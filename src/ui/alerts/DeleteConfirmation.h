#pragma once

#include "core/fileops/DeletionQuestion.h"

#include <QCoro/QCoroTask>
#include <QWidget>

// The alert that asks before items are deleted for good. Window-modal over
// `window` (none: over the whole application); it resumes its caller once
// answered.
namespace tarnwick::DeleteConfirmation {

// A critical alert with the question's texts, shown as written, and the
// buttons "Delete" and "Cancel". Cancel is the default and answers Escape,
// so a hurried Return deletes nothing; true when "Delete" was chosen.
QCoro::Task<bool> present(FileOps::DeletionQuestion question, QWidget* window);

} // namespace tarnwick::DeleteConfirmation
