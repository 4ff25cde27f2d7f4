#pragma once

#include "core/fileops/ChoiceQuestion.h"

#include <QCoro/QCoroTask>
#include <QWidget>

// A question of several answers, window-modal over `window` (none: over the
// whole application); it resumes its caller once answered.
namespace tarnwick::ChoiceAlert {

// A warning alert with the question's texts and its buttons in order; the
// index of the button chosen, the cancel button's when closed.
QCoro::Task<int> present(FileOps::ChoiceQuestion question, QWidget* window);

} // namespace tarnwick::ChoiceAlert
