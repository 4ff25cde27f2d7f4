#pragma once

#include "core/fileops/ConfirmationQuestion.h"

#include <QCoro/QCoroTask>
#include <QWidget>

// The warning asked before an operation goes past something the user may
// not want. Window-modal over `window` (none: over the whole application);
// it resumes its caller once answered.
namespace tarnwick::ConfirmationAlert {

// A warning alert with the question's texts, the confirming button first
// and the default, and the cancelling button ("Cancel" unless the question
// names another), which Escape presses; true only when the
// confirming button was chosen.
QCoro::Task<bool> present(FileOps::ConfirmationQuestion question, QWidget* window);

} // namespace tarnwick::ConfirmationAlert
