#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The cloud-storage folders shown as disks: the drives GVfs mounts for the
// desktop's online accounts and the sync clients' folders in the home folder
// (the places isCloudFolder knows).
//
// Contract: nothing fails, nothing keeps state; any thread.
namespace tarnwick::CloudDisks {

struct Disk {
    QUrl url;
    QString title;
    std::optional<QString> account;

    friend bool operator==(const Disk&, const Disk&) = default;
};

// The disks found: first every cloud drive mounted in `gvfsMounts`, by
// ascending mount name, titled by its provider with the "user=" of its name
// as the account; then the sync clients' folders that are folders (links
// followed) in `home`, by ascending name, titled by providerTitle. Missing
// folders give no disks.
QList<Disk> scan(const QUrl& home, const QUrl& gvfsMounts);

// The title and account a provider folder's name stands for: the name
// splits at its first "-" into the provider and the account ("OneDrive",
// "Personal-Old"); a provider the table does not know is spelt out at its
// word breaks ("LucidLink" gives "Lucid Link").
std::pair<QString, std::optional<QString>> providerTitle(const QString& folderName);

// The first disk of `disks` whose folder is the file or holds it.
std::optional<Disk> disk(const QUrl& containing, const QList<Disk>& disks);

} // namespace tarnwick::CloudDisks
