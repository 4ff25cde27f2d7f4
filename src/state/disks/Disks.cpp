#include "state/disks/Disks.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/fileops/FileOpsHidden.h"
#include "core/fileops/FileOpsNewItems.h"
#include "core/fileops/FileOpsShred.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "platform/PosixError.h"
#include "platform/desktop/DefaultApplication.h"
#include "platform/desktop/Workspace.h"
#include "platform/mounts/VolumeEject.h"
#include "platform/mounts/VolumeReads.h"
#include "platform/sound/SystemBeep.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/threads/WorkPool.h"
#include "remote/mounts/GioMounter.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "core/files/ResolvedPath.h"
#include "core/listing/CloudFolders.h"
#include "core/panes/ObservedField.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/MountWatcher.h"
#include "platform/mounts/Volumes.h"
#include "platform/text/Localization.h"
#include "remote/sharing/ShareServiceVolumes.h"
#include "state/servers/Servers.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>

#include <utility>

namespace tarnwick {
namespace {

// The volume's name as the notice shows it: the last component of the path
// as given, a trailing "/" aside.
QString volumeName(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return displayText(nativePath(trimmed.mid(trimmed.lastIndexOf(u'/') + 1)));
}

// How long an eject waits for the reads still going on in the volume.
constexpr std::chrono::seconds kReadsDeadline{5};

} // namespace

Disks::Disks(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

Disks::VolumeScan Disks::scanVolumes()
{
    VolumeScan scan;
    for (const Volumes::Volume& volume : Volumes::shownVolumes()) {
        const QUrl url = fileURL(volume.mountPoint);
        scan.volumes.append(url);
        if (!volume.local)
            continue;
        const QString path = standardizedPath(url);
        scan.local.insert(path);
        if (volume.ejectable && path != u"/")
            scan.ejectable.insert(path);
    }
    return scan;
}

void Disks::refreshVolumes()
{
    refreshCloudAndServerDisks();
    VolumeScan scan = scanVolumes();
    storeObserved(this, volumes_, std::move(scan.volumes), &Disks::volumesChanged);
    localVolumePaths_ = std::move(scan.local);
    storeObserved(this, ejectableVolumes_, std::move(scan.ejectable), &Disks::ejectableVolumesChanged);
    refreshVolumeFreeSpace();
}

void Disks::refreshCloudAndServerDisks()
{
    readCloudDisks();
    readNetworkShares();
    QList<ServerRow> rows;
    for (auto& [disk, file] : ServerDisk::savedServers())
        rows.append({std::move(disk), file});
    storeObserved(this, serverDisks_, std::move(rows), &Disks::serverDisksChanged);
}

void Disks::readCloudDisks()
{
    // One round at a time: a sync folder on a dead mount holds one thread,
    // however often the program is activated meanwhile.
    if (std::exchange(cloudRound_.running, true)) {
        cloudRound_.again = true;
        return;
    }
    const QUrl home = fileURL(QDir::homePath());
    const QUrl mounts = fileURL(gvfsMountsFolder());
    const QStringList places = CloudDisks::places(home, mounts);
    DiskQuestions::ask<QString, QList<CloudDisks::Disk>>(
        places, [home, mounts](const QString& place) { return CloudDisks::disksAt(place, home, mounts); }, this,
        [this, places](const QHash<QString, QList<CloudDisks::Disk>>& answers, bool complete) {
            // A place that has not answered yet shows no disk until it does.
            QList<CloudDisks::Disk> disks;
            for (const QString& place : places)
                disks.append(answers.value(place));
            storeObserved(this, cloudDisks_, std::move(disks), &Disks::cloudDisksChanged);
            if (complete)
                finishRound(cloudRound_, &Disks::readCloudDisks);
        });
}

void Disks::readNetworkShares()
{
    // GVfs's FUSE folder answers through its daemons: one reading at a time,
    // off the main thread, however often the disks are refreshed meanwhile.
    if (std::exchange(shareRound_.running, true)) {
        shareRound_.again = true;
        return;
    }
    const QString mounts = standardizedPath(fileURL(gvfsMountsFolder()));
    DiskQuestions::ask<QString, QList<NetworkShares::Share>>(
        {mounts}, [](const QString& place) { return NetworkShares::sharesAt(fileURL(place)); }, this,
        [this, mounts](const QHash<QString, QList<NetworkShares::Share>>& answers, bool complete) {
            if (!complete)
                return;
            storeObserved(this, networkShares_, answers.value(mounts), &Disks::networkSharesChanged);
            finishRound(shareRound_, &Disks::readNetworkShares);
        });
}

void Disks::refreshVolumeFreeSpace()
{
    // What is known stays until the answers come, for the volumes still shown.
    QHash<QString, qint64> known = volumeFreeSpace_;
    known.removeIf([this](QHash<QString, qint64>::iterator entry) { return !localVolumePaths_.contains(entry.key()); });
    storeObserved(this, volumeFreeSpace_, std::move(known), &Disks::volumeFreeSpaceChanged);
    if (std::exchange(freeSpaceRound_.running, true)) {
        freeSpaceRound_.again = true;
        return;
    }
    QStringList local;
    for (const QUrl& volume : std::as_const(volumes_)) {
        if (const QString path = standardizedPath(volume); localVolumePaths_.contains(path))
            local.append(path);
    }
    DiskQuestions::ask<QString, std::optional<qint64>>(
        local,
        [](const QString& path) -> std::optional<qint64> {
            if (!Volumes::isDiskDevice(ShareService::mountSource(fileURL(path)).toUtf8()))
                return std::nullopt;
            return Volumes::availableCapacity(nativePath(path));
        },
        this,
        [this](const QHash<QString, std::optional<qint64>>& answers, bool complete) {
            // Only volumes still shown keep an entry: one unmounted while it
            // was read has none. A volume not answering has none until it does.
            QHash<QString, qint64> space;
            for (const QUrl& volume : std::as_const(volumes_)) {
                const std::optional<qint64> bytes = answers.value(standardizedPath(volume));
                if (bytes && localVolumePaths_.contains(standardizedPath(volume)))
                    space.insert(standardizedPath(volume), *bytes);
            }
            storeObserved(this, volumeFreeSpace_, std::move(space), &Disks::volumeFreeSpaceChanged);
            if (complete)
                finishRound(freeSpaceRound_, &Disks::refreshVolumeFreeSpace);
        });
}

void Disks::finishRound(DiskRound& round, void (Disks::*next)())
{
    round.running = false;
    if (std::exchange(round.again, false))
        (this->*next)();
}

void Disks::refreshOnActivation()
{
    refreshCloudAndServerDisks();
    refreshVolumeFreeSpace();
}

int Disks::moveTabsHome(const QString& path, bool notify)
{
    const QUrl home = fileURL(QDir::homePath());
    const QString root = standardizedPath(fileURL(path));
    // An empty root would hold every tab.
    if (root.isEmpty() || root == u"/")
        return 0;
    int moved = 0;
    for (TabModel* tab : state_.allTabs()) {
        if (tab->toolTab())
            continue;
        const QString folder = standardizedPath(tab->url());
        if (folder == root || folder.startsWith(root + u'/')) {
            tab->relocate(home);
            ++moved;
        }
    }
    if (!notify || moved == 0)
        return moved;
    AppNotice notice;
    notice.title = localized(QStringLiteral("Disk"));
    notice.text = moved == 1
        ? localized(QStringLiteral("%1 is no longer connected — its tab moved to your home folder."))
              .arg(volumeName(path))
        : localized(QStringLiteral("%1 is no longer connected — %2 tabs moved to your home folder."))
              .arg(volumeName(path))
              .arg(moved);
    state_.showNotice(notice, AppState::kFolderGoneSeconds);
    return moved;
}

void Disks::watchDisks()
{
    mountWatcher_ = new MountWatcher(this);
    connect(mountWatcher_, &MountWatcher::unmounted, this,
            [this](const QByteArray& mountPoint) { moveTabsHome(pathText(mountPoint), true); });
    connect(mountWatcher_, &MountWatcher::changed, this, &Disks::refreshVolumes);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshOnActivation();
        });
    }
}

QCoro::Task<> Disks::eject(QUrl volume)
{
    const QString path = localPath(volume.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash));
    // The tabs leave first, so none holds the volume busy; they stay home
    // even when the eject then fails.
    moveTabsHome(path, false);
    const QPointer<AppState> self(&state_);
    const auto share = std::ranges::find_if(networkShares_, [&](const NetworkShares::Share& each) {
        return localPath(each.url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash)) == path;
    });
    if (ServerBrowser::isServerFile(volume)) {
        state_.servers().serverActions().disconnect(state_, volume);
    } else if (share != networkShares_.cend()) {
        // A share GIO mounted goes the way it came, through GIO.
        const QString title = share->title;
        const auto unmount = [path] { return GioMounter().unmount(path); };
        const int failure = co_await onWorkPool(unmount);
        if (!self)
            co_return;
        if (failure != 0)
            state_.setAlertText(localized(QStringLiteral("Could not eject %1: %2")).arg(title, errorReason(failure)));
    } else {
        const QString root = standardizedPath(fileURL(path));
        const auto ejecting = [path, root]() -> std::optional<QString> {
            // The tabs just left may still be listed or have their fields
            // read there, which keeps the volume busy: those reads end first.
            // A disk that stopped answering is ejected at the deadline all
            // the same, and udisks then says why it could not.
            VolumeReads::waitUntilNoneIn(root, kReadsDeadline);
            const std::optional<QString> udisksctl = ArchiveEngines::find(QStringLiteral("udisksctl"));
            try {
                VolumeEject::eject(path, udisksctl.value_or(QStringLiteral("/usr/bin/udisksctl")));
            } catch (const VolumeEject::EjectError& failure) {
                return failure.message();
            }
            return std::nullopt;
        };
        const std::optional<QString> failure = co_await QtConcurrent::run(&workPool(), ejecting);
        if (!self)
            co_return;
        if (failure)
            state_.setAlertText(*failure);
    }
    refreshVolumes();
}

} // namespace tarnwick
