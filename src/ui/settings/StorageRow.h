#pragma once

#include "remote/sharing/ShareDestination.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class SettingsRow;
class SettingsWindow;
class SheetButton;
class SheetTextField;
class SmallCheck;
class ThemedPicker;

// One storage of the share shelf in the settings: its title and a note on
// how it works and in what state it is, the sign-in buttons of a browser
// sign-in storage, the shelf check box, and for a shown rclone storage the
// Account row (when there is a choice) and the Folder row (when rclone has
// a remote of its type). Built from the state as it is; the page builds it
// again when the state changes. Main thread.
class StorageRow : public QWidget {
    Q_OBJECT
public:
    StorageRow(ShareDestination destination, SettingsWindow& model, QWidget* parent = nullptr);

    // The note the head shows.
    static QString note(ShareDestination destination, const SettingsWindow& model);

    ShareDestination destination() const { return destination_; }
    SettingsRow& head() const { return *head_; }
    SmallCheck& shelfCheck() const { return *check_; }
    // "Sign In…" or "Add Account…"; none while this storage signs in, or
    // for a storage without browser sign-in or without rclone.
    SheetButton* signInButton() const { return signIn_; }
    SheetButton* openPageButton() const { return openPage_; }
    SheetButton* cancelButton() const { return cancel_; }
    SettingsRow* accountRow() const { return account_; }
    ThemedPicker* accountPicker() const { return picker_; }
    SettingsRow* folderRow() const { return folder_; }
    SheetTextField* folderField() const { return folderField_; }

private:
    QWidget* controls();
    void addRcloneRows(const QString& type);
    void startSignIn(const QString& type);

    ShareDestination destination_;
    SettingsWindow& model_;
    AppState& app_;
    SettingsRow* head_ = nullptr;
    SmallCheck* check_ = nullptr;
    SheetButton* signIn_ = nullptr;
    SheetButton* openPage_ = nullptr;
    SheetButton* cancel_ = nullptr;
    SettingsRow* account_ = nullptr;
    ThemedPicker* picker_ = nullptr;
    SettingsRow* folder_ = nullptr;
    SheetTextField* folderField_ = nullptr;
};

} // namespace tarnwick
