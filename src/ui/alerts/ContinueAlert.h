#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

// The alert that asks whether an operation goes on after one of its items
// failed. Window-modal over `window` (none: over the whole application); it
// resumes its caller once answered.
namespace tarnwick::ContinueAlert {

// "Operation failed" with `text` under it and the buttons "Continue" (the
// default) and "Stop"; true when "Continue" was chosen.
QCoro::Task<bool> present(QString text, QWidget* window);

} // namespace tarnwick::ContinueAlert
