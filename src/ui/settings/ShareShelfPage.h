#pragma once

#include "remote/sharing/ShareDestination.h"

#include <QList>
#include <QWidget>

namespace tarnwick {

class AppState;
class RcloneRow;
class SettingsWindow;
class SheetButton;
class SheetTextField;
class StorageRow;
class ThemedPicker;

// The Share Shelf page: where the shelf sends to, every storage it can send
// to with the rclone row under them, how many sent files it lists, where
// Google Drive transfers go, and the Úschovna sender. Being shown starts a
// look at rclone, and so does the program coming to the front; the storage
// rows follow the share settings, the look and the sign-in. Main thread.
class ShareShelfPage : public QWidget {
    Q_OBJECT
public:
    explicit ShareShelfPage(SettingsWindow& model, QWidget* parent = nullptr);

    ThemedPicker& sendsTo() const { return *sendsTo_; }
    ThemedPicker& recentLinks() const { return *recent_; }
    SheetTextField& senderField() const { return *sender_; }
    SheetButton& driveSettingsButton() const { return *driveSettings_; }
    StorageRow* storageRow(ShareDestination destination) const;
    const QList<StorageRow*>& storageRows() const { return storages_; }
    RcloneRow& rcloneRow() const { return *rcloneRow_; }

private:
    QWidget* destinationGroup();
    QWidget* storagesGroup();
    QWidget* historyGroup();
    QWidget* driveGroup();
    QWidget* reduvadaGroup();
    void refreshDestinations();
    // Builds the storage rows and the rclone row again; the old ones go
    // later, as one of them may be inside the click that changed the state.
    void rebuildStorages();

    SettingsWindow& model_;
    AppState& app_;
    ThemedPicker* sendsTo_ = nullptr;
    ThemedPicker* recent_ = nullptr;
    SheetTextField* sender_ = nullptr;
    SheetButton* driveSettings_ = nullptr;
    QWidget* storagesCard_ = nullptr;
    QList<StorageRow*> storages_;
    RcloneRow* rcloneRow_ = nullptr;
};

} // namespace tarnwick
