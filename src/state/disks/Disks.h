#pragma once

#include "core/files/ServerDisk.h"
#include "core/listing/CloudDisks.h"
#include "core/listing/NetworkShares.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

namespace tarnwick {

class AppState;
class MountWatcher;

// The sidebar's disks. Keys and paths are standardized volume paths.
// A mount or unmount of the process's mount table refreshes them; an
// unmount first moves the tabs on that volume home with a notice, and
// the application becoming active refreshes the cloud and server disks
// and the free space. The state reads them once at creation.
// The cloud disks and the free space are read on the disk pool
// (DiskQuestions), since a sync folder or a disk may sit on a mount that
// stopped answering: a refresh returns at once, and the fields change
// when the answers come. A place or volume that has not answered within
// DiskQuestions::kDeadline shows no disk or free space until it does.
// One reading of each runs at a time; a refresh asked meanwhile reads
// again once it is over.
//
// The application state owns one for its whole life and hands it out as
// disks(). Main thread.
class Disks : public QObject {
    Q_OBJECT
public:
    explicit Disks(AppState& state, QObject* parent = nullptr);

    struct ServerRow {
        ServerDisk disk;
        QUrl anchor; // the saved-server file the record was read from

        friend bool operator==(const ServerRow&, const ServerRow&) = default;
    };
    struct VolumeScan {
        QList<QUrl> volumes;
        QSet<QString> local;
        QSet<QString> ejectable;
    };
    // Every shown volume (Volumes::shownVolumes), local or not.
    const QList<QUrl>& volumes() const { return volumes_; }
    const QSet<QString>& localVolumePaths() const { return localVolumePaths_; }
    // Local volumes that can be ejected; never "/".
    const QSet<QString>& ejectableVolumes() const { return ejectableVolumes_; }
    // The bytes free on each local volume mounted from a disk device that
    // can tell them.
    const QHash<QString, qint64>& volumeFreeSpace() const { return volumeFreeSpace_; }
    const QList<CloudDisks::Disk>& cloudDisks() const { return cloudDisks_; }
    // The network shares GIO mounted, read with the cloud disks.
    const QList<NetworkShares::Share>& networkShares() const { return networkShares_; }
    // One row per saved server, in the order of ServerDisk::savedServers.
    const QList<ServerRow>& serverDisks() const { return serverDisks_; }

    // The volumes of this process's mount table; touches no state.
    static VolumeScan scanVolumes();
    // Cloud and server disks, then the volume scan, then the free space
    // (the cloud disks and the free space come later, as said above).
    void refreshVolumes();
    void refreshCloudAndServerDisks();
    void refreshVolumeFreeSpace();
    // What the application's becoming active refreshes: the cloud and
    // server disks and the free space, not the volume list.
    void refreshOnActivation();
    // Moves every folder tab on the volume at `path` (tool tabs stay), in
    // all four panes, to the home folder without history; with `notify`,
    // says in a notice how many moved. "/" moves nothing. Answers the count.
    int moveTabsHome(const QString& path, bool notify);
    // Follows the mount table and the application's activation from now on;
    // the state calls it once, after its first reading.
    void watchDisks();

    // Moves every tab on the volume home without a notice, then
    // disconnects a saved-server file through the server actions, or lets
    // the reads still going on in the volume end (VolumeReads, five seconds
    // at most) and ejects it with udisksctl (the tool folders first); a failure
    // becomes the alert text. The disks are read again in every case.
    QCoro::Task<> eject(QUrl volume);

Q_SIGNALS:
    void volumesChanged();
    void ejectableVolumesChanged();
    void volumeFreeSpaceChanged();
    void cloudDisksChanged();
    void networkSharesChanged();
    void serverDisksChanged();

private:
    void readCloudDisks();
    void readNetworkShares();
    // A reading of the disks on the disk pool, and whether another was asked
    // for while it ran.
    struct DiskRound {
        bool running = false;
        bool again = false;
    };
    // The reading is over: the next one starts when one was asked for.
    void finishRound(DiskRound& round, void (Disks::*next)());

    AppState& state_;
    DiskRound cloudRound_;
    DiskRound shareRound_;
    DiskRound freeSpaceRound_;
    MountWatcher* mountWatcher_ = nullptr;
    QList<QUrl> volumes_;
    QSet<QString> localVolumePaths_;
    QSet<QString> ejectableVolumes_;
    QHash<QString, qint64> volumeFreeSpace_;
    QList<CloudDisks::Disk> cloudDisks_;
    QList<NetworkShares::Share> networkShares_;
    QList<ServerRow> serverDisks_;
};

} // namespace tarnwick
