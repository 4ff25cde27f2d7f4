#include "actions/archives/ArchiveTools.h"

#include "actions/archives/ArchiveError.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/process/ToolFolders.h"
#include "platform/text/Localization.h"

#include <QProcessEnvironment>

#include <cerrno>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Everything written into the in-memory file `output`; none when it
// cannot be read back.
std::optional<QByteArray> written(const FileDescriptor& output)
{
    struct stat status {};
    if (::fstat(output.get(), &status) != 0)
        return std::nullopt;
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pread(output.get(), bytes.data() + done, size_t(bytes.size() - done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        done += count;
    }
    return bytes;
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
    environment.insert(QStringLiteral("PATH"), ToolFolders::searchPath());
    // UTF-8 names: under plain C, bsdtar fails on every archive that
    // records its names as UTF-8.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // bsdtar writes each line of a listing on its own: into a pipe, waking its
    // reader for every one costs as much as the listing itself, so it writes
    // into a file in memory that is read once it has finished.
    const FileDescriptor output(::memfd_create("bsdtar output", MFD_CLOEXEC));
    ProcessRunner::Options options{.environment = environment};
    if (output.isOpen())
        options.output = ProcessRunner::Output::file(output.get());
    ProcessRunner::Result result = launch(QStringLiteral("/usr/bin/bsdtar"), arguments, options);
    if (result.status == 0 && output.isOpen()) {
        std::optional<QByteArray> bytes = written(output);
        if (!bytes)
            throw ArchiveError::toolFailed(localized(QStringLiteral("The output of tar could not be read.")));
        result.stdout = std::move(*bytes);
    }
    if (result.status == 0)
        return result.outputText();
    const QString error = result.errorText();
    throw ArchiveError::toolFailed(error.isEmpty()
                                       ? QStringLiteral("tar exited with code %1").arg(result.status)
                                       : error);
}

} // namespace tarnwick::Archive
