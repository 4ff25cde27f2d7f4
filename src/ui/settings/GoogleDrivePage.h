#pragma once

#include "remote/google/GoogleDrive.h"

#include <QList>
#include <QWidget>

namespace tarnwick {

class SettingsRow;
class SettingsWindow;
class SheetButton;
class ThemeText;

// The Google Drive page: the accounts the Drive client keeps in step and
// which one shares links, whether the client is installed and runs, the way
// to it for signing in and out, and the Transfers folder shared files are
// copied into. It shows the window's Drive snapshot (taken as the page is
// shown and by "Refresh") and is built again when it changes; whether the
// client is installed is asked as the page is built. Main thread.
class GoogleDrivePage : public QWidget {
    Q_OBJECT
public:
    explicit GoogleDrivePage(SettingsWindow& model, QWidget* parent = nullptr);

    // "~/GoogleDrive-a@b.c · My Drive · 2 shared drives".
    static QString accountSubtitle(const GoogleDrive::Account& account);

private:
    void build();
    QWidget* accountsGroup(bool installed);
    QWidget* clientGroup(bool installed);
    QWidget* sharingGroup();
    QWidget* accountControl(const GoogleDrive::Account& account, const std::optional<GoogleDrive::Account>& sharing);
    void reveal(const QUrl& url);

    SettingsWindow& model_;
    QWidget* content_ = nullptr;
};

} // namespace tarnwick
