#pragma once

#include "ui/kit/SettingsRow.h"

class QLabel;

namespace tarnwick {

// A settings row that can also offer a shell command, such as the one that
// installs an outside tool: under the head, 8 points down and inside the
// same padding, the command in a selectable monospaced line (10 points),
// as given, never localized. Without a command it is a plain SettingsRow.
// The terminal title names the run when the command is opened in a
// terminal. Main thread.
class SettingsCommandRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsCommandRow(const QString& title, const std::optional<QString>& note,
                       const std::optional<QString>& command, const QString& terminalTitle, QWidget* control,
                       QWidget* parent = nullptr);

    // The command's line; none without a command.
    QLabel* commandLine() const { return command_; }
    const QString& terminalTitle() const { return terminalTitle_; }

private:
    QLabel* command_ = nullptr;
    QString terminalTitle_;
};

} // namespace tarnwick
