#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The Google accounts the Drive client keeps in step on this computer, as
// folders "GoogleDrive-<address>" in the cloud-storage folder (the home
// folder here, where the desktop's sync clients keep theirs), and the Drive
// client itself. Nothing signs in to Google; every answer is read afresh
// from the disk and nothing fails: what cannot be read is none or empty.
// Blocking reads of the home folder; any thread.
namespace tarnwick::GoogleDrive {

inline constexpr QLatin1StringView kFolderPrefix{"GoogleDrive-"};
inline constexpr QLatin1StringView kDownloadPage{"https://www.google.com/drive/download/"};

struct Account {
    QString email;
    QUrl root;

    // What exists at the name directly under the root (a file or a folder).
    std::optional<QUrl> folder(const QString& name) const;
    std::optional<QUrl> myDrive() const;
    std::optional<QUrl> sharedDrives() const;
    // "Transfers" in My Drive, where shared files are copied; never made here.
    std::optional<QUrl> transfersFolder() const;
    // The entries of "Shared drives" whose names do not begin with "."; none
    // when the folder is missing or cannot be listed.
    std::optional<qsizetype> sharedDriveCount() const;

    friend bool operator==(const Account& a, const Account& b) { return a.email == b.email && a.root == b.root; }
};

// The folder the Drive client mounts its accounts in.
QUrl cloudStorage();
// Every "GoogleDrive-" entry of `storage` (the prefix in exactly that case;
// a file counts too), by address in code-point order.
QList<Account> accounts(const QUrl& storage = cloudStorage());
// The account sharing uses: the one whose address is `stored` exactly,
// else the first; none without accounts.
std::optional<Account> current(const QList<Account>& accounts, const std::optional<QString>& stored);

// Finding the Drive client: its desktop entry and whether it runs. Both
// questions are answered afresh on every call.
struct Client {
    // The client's desktop entry; none when it is not installed.
    std::function<std::optional<QString>()> desktopEntry;
    std::function<bool()> isRunning;

    bool isInstalled() const { return desktopEntry().has_value(); }
    // Starts the client through its desktop entry, or opens the download
    // page in the browser when it is not installed; waits for neither.
    void openOrDownload() const;

    // The desktop entry "com.google.drivefs.desktop" in the XDG application
    // folders; running when a process of this user is called "drivefs".
    static Client standard();
};

} // namespace tarnwick::GoogleDrive
