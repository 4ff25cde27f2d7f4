#include "platform/desktop/ApplicationLaunch.h"

#include "platform/desktop/TrustedLauncher.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QStringList>

#include <thread>

namespace tarnwick::ApplicationLaunch {

bool start(const QUrl& application, const QList<QUrl>& files)
{
    const QString path = localPath(application);
    if (!TrustedLauncher::mayStart(path))
        return false;
    if (TrustedLauncher::kind(path) == TrustedLauncher::Kind::desktopEntry) {
        Workspace::openWith(application, files);
        return true;
    }
    // Paths are absolute, so none can be taken for an option.
    QStringList arguments;
    for (const QUrl& file : files)
        arguments.append(localPath(file));
    // The program may run for as long as the user works with it; a thread
    // of its own waits for it, so no pool thread is held meanwhile.
    std::thread([path, arguments] {
        ProcessRunner::Options options;
        options.output = ProcessRunner::Output::discard();
        try {
            ProcessRunner::run(path, arguments, options);
        } catch (const ProcessRunner::LaunchError&) {
            // Like gio's, a launch that cannot start has nobody to tell.
        }
    }).detach();
    return true;
}

} // namespace tarnwick::ApplicationLaunch
