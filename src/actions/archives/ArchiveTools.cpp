#include "actions/archives/ArchiveTools.h"

#include "actions/archives/ArchiveEngines.h"
#include "actions/archives/ArchiveError.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QProcessEnvironment>

namespace tarnwick::Archive {
namespace {

ProcessRunner::Result launch(const QString& tool, const QStringList& arguments,
                             const ProcessRunner::Options& options)
{
    try {
        return ProcessRunner::run(tool, arguments, options);
    } catch (const ProcessRunner::LaunchError& error) {
        throw ArchiveError::toolFailed(error.message());
    }
}

} // namespace

QString run(const QString& tool, const QStringList& arguments,
            const std::optional<QString>& directory)
{
    const ProcessRunner::Result result = launch(tool, arguments, {.directory = directory});
    if (result.status == 0)
        return result.outputText();
    const QString error = result.errorText();
    throw ArchiveError::toolFailed(error.isEmpty()
                                       ? displayName(fileURL(tool)) + QStringLiteral(" failed")
                                       : error);
}

QString tar(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), ArchiveEngines::searchPath());
    // English month names for the listing, and UTF-8 names: under plain C,
    // bsdtar fails on every archive that records its names as UTF-8.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const ProcessRunner::Result result = launch(QStringLiteral("/usr/bin/bsdtar"), arguments,
                                                {.environment = environment});
    if (result.status == 0)
        return result.outputText();
    const QString error = result.errorText();
    throw ArchiveError::toolFailed(error.isEmpty()
                                       ? QStringLiteral("tar exited with code %1").arg(result.status)
                                       : error);
}

} // namespace tarnwick::Archive
