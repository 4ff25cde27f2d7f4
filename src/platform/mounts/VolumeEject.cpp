#include "platform/mounts/VolumeEject.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/MountTable.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QStringList>

namespace tarnwick::VolumeEject {
namespace {

[[noreturn]] void fail(const QString& mountPoint, const QString& reason)
{
    const QString name = mountPoint.section(u'/', -1, -1, QString::SectionSkipEmpty);
    throw EjectError(localized(QStringLiteral("Could not eject %1: %2")).arg(name.isEmpty() ? mountPoint : name, reason));
}

void runStep(const QString& mountPoint, const QString& udisksctl, const QString& verb, const QString& device)
{
    ProcessRunner::Result result;
    try {
        // --no-user-interaction: an authentication prompt has nobody to
        // answer it here, so udisks refuses instead of waiting.
        result = ProcessRunner::run(udisksctl, {verb, QStringLiteral("--no-user-interaction"),
                                                QStringLiteral("-b"), device});
    } catch (const ProcessRunner::LaunchError& failure) {
        fail(mountPoint, failure.message());
    }
    if (result.status != 0) {
        const QString said = result.errorText();
        fail(mountPoint, said.isEmpty() ? localized("udisksctl %1 failed.").arg(verb) : said);
    }
}

} // namespace

void eject(const QString& mountPoint, const QString& udisksctl)
{
    const QByteArray place = nativePath(mountPoint);
    const std::optional<MountEntry> mount = mountHolding(place, readMountTable());
    // A place that is no longer a mount point (unmounted by an eject a moment
    // ago) lies on the disk that holds it: that disk is not the one meant.
    if (mount && mount->mountPoint != canonicalPath(place))
        fail(mountPoint, localized("It is no longer mounted."));
    if (!mount || !mount->source.startsWith("/dev/"))
        fail(mountPoint, localized("It is not a disk that can be ejected."));
    const QString device = pathText(mount->source);
    runStep(mountPoint, udisksctl, QStringLiteral("unmount"), device);
    const bool diskImage = mount->source.startsWith("/dev/loop");
    runStep(mountPoint, udisksctl, diskImage ? QStringLiteral("loop-delete") : QStringLiteral("power-off"), device);
}

} // namespace tarnwick::VolumeEject
