#include "platform/desktop/Workspace.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/threads/WorkPool.h"

#include <QProcess>
#include <QThreadPool>
#include <QStringList>

namespace tarnwick::Workspace {

bool open(const QUrl& url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{url.toString(QUrl::FullyEncoded)});
}

void openWith(const QUrl& application, const QList<QUrl>& files)
{
    // Paths are absolute, so none can be taken for an option of gio.
    QStringList arguments{QStringLiteral("launch"), localPath(application)};
    for (const QUrl& file : files)
        arguments.append(localPath(file));
    workPool().start([arguments] {
        ProcessRunner::Options options;
        options.output = ProcessRunner::Output::discard();
        try {
            ProcessRunner::run(QStringLiteral("/usr/bin/gio"), arguments, options);
        } catch (const ProcessRunner::LaunchError&) {
            // Like xdg-open's, a launch that cannot start has nobody to tell.
        }
    });
}

} // namespace tarnwick::Workspace
