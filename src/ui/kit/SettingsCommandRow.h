#pragma once

#include "ui/kit/SettingsRow.h"

class QLabel;

namespace tarnwick {

class TerminalCommandField;

// A settings row that can also offer a shell command, such as the one that
// installs an outside tool: under the head, 8 points down and inside the
// same padding, a TerminalCommandField (10 points, settings surface) with
// the command as given, never localized, its copy button and "Open in
// Terminal", which opens the command under the row's terminal title.
// Without a command it is a plain SettingsRow. Main thread.
class SettingsCommandRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsCommandRow(const QString& title, const std::optional<QString>& note,
                       const std::optional<QString>& command, const QString& terminalTitle, QWidget* control,
                       QWidget* parent = nullptr);

    // The command's field and the line that shows it; none without a command.
    TerminalCommandField* commandField() const { return field_; }
    QLabel* commandLine() const;
    const QString& terminalTitle() const { return terminalTitle_; }

private:
    TerminalCommandField* field_ = nullptr;
    QString terminalTitle_;
};

} // namespace tarnwick
