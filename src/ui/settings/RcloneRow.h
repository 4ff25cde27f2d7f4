#pragma once

#include "ui/kit/SettingsRow.h"

#include <QString>

#include <optional>

namespace tarnwick {

class RcloneCheck;
class SheetButton;
class TerminalCommandField;

// The "rclone" row under the storages: what the last look found (checking,
// not installed, the accounts), the command that installs or sets rclone
// up in a terminal field under the head once a look has finished, and
// "Check Again". Built from the check as it is; the page builds it again
// when the check changes. Main thread.
class RcloneRow : public SettingsRow {
    Q_OBJECT
public:
    static constexpr const char* kInstallCommand = "sudo apt install rclone";

    explicit RcloneRow(RcloneCheck& rclone, QWidget* parent = nullptr);

    static QString status(const RcloneCheck& rclone);
    static std::optional<QString> command(const RcloneCheck& rclone);
    static QString terminalTitle(const RcloneCheck& rclone);

    // None before the first look has finished.
    TerminalCommandField* commandField() const { return field_; }
    SheetButton& checkAgain() const { return *checkAgain_; }

private:
    TerminalCommandField* field_ = nullptr;
    SheetButton* checkAgain_ = nullptr;
};

} // namespace tarnwick
