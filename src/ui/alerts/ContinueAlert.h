#pragma once

#include <QString>

// The alert that asks whether an operation goes on after one of its items
// failed. Modal on the main thread.
namespace tarnwick::ContinueAlert {

// "Operation failed" with `text` under it and the buttons "Continue" (the
// default) and "Stop"; true when "Continue" was chosen. Installed at
// start-up as the engine's continue presenter.
bool present(const QString& text);

} // namespace tarnwick::ContinueAlert
