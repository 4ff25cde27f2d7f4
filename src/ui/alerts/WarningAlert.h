#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace tarnwick {

// Shows a warning with `message` and the informative `details` and one OK
// button, window-modal over `window`'s window (open(), never exec()), and
// returns at once; the alert deletes itself when it closes. Without a
// window it is shown on its own. Texts are shown as plain text.
QMessageBox* showWarning(QWidget* window, const QString& message, const QString& details);

} // namespace tarnwick
