/*
 * Keeps the lists of volumes, cloud folders and saved servers and the free space figures up to
 * date, and sends tabs home when their disk goes away. After watchDisks has run, a mount change
 * triggers the full refreshVolumes, an unmount also moves the tabs, and a return to the
 * application refreshes everything except the volume list. The free space step reads the volume
 * list and the set of local paths that refreshVolumes stores, so it has to come after them.
 * Results are stored through storeObserved together with the change signal that belongs to them.
 */
#include "state/AppState.h"

#include "core/files/ResolvedPath.h"
#include "core/listing/CloudFolders.h"
#include "core/panes/ObservedField.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/MountWatcher.h"
#include "platform/mounts/Volumes.h"
#include "platform/text/Localization.h"
#include "remote/sharing/ShareServiceVolumes.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>

namespace tarnwick {
namespace {

// The volume's name as the notice shows it: the last component of the path
// as given, a trailing "/" aside.
QString volumeName(const QString& path)
{
    QString trimmed = path;
    // Stops at one character so that "/" is not emptied here. "/media/u/USB/" becomes
    // "/media/u/USB", from which "USB" is taken.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return displayText(nativePath(trimmed.mid(trimmed.lastIndexOf(u'/') + 1)));
}

} // namespace

AppState::VolumeScan AppState::scanVolumes()
{
    VolumeScan scan;
    for (const Volumes::Volume& volume : Volumes::shownVolumes()) {
        const QUrl url = fileURL(volume.mountPoint);
        scan.volumes.append(url);
        if (!volume.local)
            continue;
        const QString path = standardizedPath(url);
        scan.local.insert(path);
        // Volumes that are not local have already been skipped, so they are listed but never reach
        // this set. The root is left out even if it is reported as ejectable.
        if (volume.ejectable && path != u"/")
            scan.ejectable.insert(path);
    }
    return scan;
}

void AppState::refreshVolumes()
{
    refreshCloudAndServerDisks();
    VolumeScan scan = scanVolumes();
    storeObserved(this, volumes_, std::move(scan.volumes), &AppState::volumesChanged);
    localVolumePaths_ = std::move(scan.local);
    storeObserved(this, ejectableVolumes_, std::move(scan.ejectable), &AppState::ejectableVolumesChanged);
    refreshVolumeFreeSpace();
}

void AppState::refreshCloudAndServerDisks()
{
    storeObserved(this, cloudDisks_, CloudDisks::scan(fileURL(QDir::homePath()), fileURL(gvfsMountsFolder())),
                  &AppState::cloudDisksChanged);
    QList<ServerRow> rows;
    for (auto& [disk, file] : ServerDisk::savedServers())
        rows.append({std::move(disk), file});
    storeObserved(this, serverDisks_, std::move(rows), &AppState::serverDisksChanged);
}

void AppState::refreshVolumeFreeSpace()
{
    QHash<QString, qint64> space;
    for (const QUrl& volume : std::as_const(volumes_)) {
        const QString path = standardizedPath(volume);
        if (!localVolumePaths_.contains(path)
            || !Volumes::isDiskDevice(ShareService::mountSource(volume).toUtf8()))
            continue;
        // A volume whose capacity cannot be read gets no entry, so a missing key means unknown,
        // not 0 bytes. The map is built afresh each time, which drops volumes that are gone.
        if (const auto bytes = Volumes::availableCapacity(nativePath(path)))
            space.insert(path, *bytes);
    }
    storeObserved(this, volumeFreeSpace_, std::move(space), &AppState::volumeFreeSpaceChanged);
}

void AppState::refreshOnActivation()
{
    refreshCloudAndServerDisks();
    refreshVolumeFreeSpace();
}

int AppState::moveTabsHome(const QString& path, bool notify)
{
    const QUrl home = fileURL(QDir::homePath());
    const QString root = standardizedPath(fileURL(path));
    // An empty root would hold every tab.
    if (root.isEmpty() || root == u"/")
        return 0;
    int moved = 0;
    for (TabModel* tab : allTabs()) {
        if (tab->toolTab())
            continue;
        const QString folder = standardizedPath(tab->url());
        // The added slash keeps the match on whole components: for the root /media/usb,
        // /media/usb/x belongs to it and /media/usb2 does not.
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
    showNotice(notice, kFolderGoneSeconds);
    return moved;
}

void AppState::watchDisks()
{
    mountWatcher_ = new MountWatcher(this);
    connect(mountWatcher_, &MountWatcher::unmounted, this,
            [this](const QByteArray& mountPoint) { moveTabsHome(pathText(mountPoint), true); });
    connect(mountWatcher_, &MountWatcher::changed, this, &AppState::refreshVolumes);
    // The cast gives null under an application object without a GUI. Activation is then not
    // watched, while the mount signals above still work.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshOnActivation();
        });
    }
}

} // namespace tarnwick
