#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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
// folders give no disks. Blocking: it reads each place's disk.
QList<Disk> scan(const QUrl& home, const QUrl& gvfsMounts);

// The places the scan reads, in its order: the GVfs mounts folder, then
// each sync client's folder in `home` (by path). Each may lie on a mount of
// its own that stops answering, so a caller that must not wait asks each
// place on its own (disksAt) and puts the answers in this order.
QStringList places(const QUrl& home, const QUrl& gvfsMounts);
// The disks the scan finds at one of its places. Blocking.
QList<Disk> disksAt(const QString& place, const QUrl& home, const QUrl& gvfsMounts);

// The title and account a provider folder's name stands for: the name
// splits at its first "-" into the provider and the account ("OneDrive",
// "Personal-Old"); a provider the table does not know is spelt out at its
// word breaks ("LucidLink" gives "Lucid Link").
std::pair<QString, std::optional<QString>> providerTitle(const QString& folderName);

// The first disk of `disks` whose folder is the file or holds it.
std::optional<Disk> disk(const QUrl& containing, const QList<Disk>& disks);

} // namespace tarnwick::CloudDisks
