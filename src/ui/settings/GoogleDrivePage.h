#pragma once

#include "remote/google/GoogleDrive.h"

#include <QList>
#include <QWidget>

namespace tarnwick {

class SettingsRow;
class SettingsWindow;
class SheetButton;
class ThemeText;

// The Google Drive page. With the Drive client or its folders: the
// accounts it keeps in step and which one shares links, with the client
// whether it runs and the way to it for signing in and out, and the
// Transfers folder shared files are copied into. Without them (Linux, where
// Google makes no client): how sharing goes through an rclone remote of
// type drive, the remotes rclone holds and the rclone row. It shows the
// window's Drive snapshot (taken as the page is shown and by "Refresh") and
// rclone's last look (started as the page is made), and is built again
// when either changes; whether the client is installed is asked as the
// page is built. Main thread.
class GoogleDrivePage : public QWidget {
    Q_OBJECT
public:
    explicit GoogleDrivePage(SettingsWindow& model, QWidget* parent = nullptr);

    // "~/GoogleDrive-a@b.c · My Drive · 2 shared drives".
    static QString accountSubtitle(const GoogleDrive::Account& account);

private:
    void build();
    QWidget* accountsGroup(bool installed);
    QWidget* clientGroup();
    QWidget* rcloneGroup();
    QWidget* sharingGroup();
    QWidget* accountControl(const GoogleDrive::Account& account, const std::optional<GoogleDrive::Account>& sharing);
    void reveal(const QUrl& url);

    SettingsWindow& model_;
    QWidget* content_ = nullptr;
    bool showsRclone_ = false;
};

} // namespace tarnwick
