#include "core/fileops/FileOpsZip.h"

#include "core/fileops/ArchiveStaging.h"
#include "core/fileops/FileCopier.h"
#include "core/fileops/ZipMembers.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QSet>
#include <QScopeGuard>
#include <QtConcurrent>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

namespace tarnwick::FileOps {
namespace {

using namespace std::chrono_literals;

// zip is told to write one dot per mebibyte it reads.
constexpr qint64 kBytesPerDot = 1024 * 1024;
constexpr auto kPollInterval = 300ms;

// zip's standard output, where its dots arrive. The progress loop collects
// them between its pauses on the main thread; one byte per mebibyte read
// fills a pipe only after tens of gigabytes, so zip never waits for it.
class ZipDots {
public:
    ZipDots()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        read_ = ends[0];
        write_ = ends[1];
        // Only our end: zip's standard output shares the write end's flags.
        ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    }
    ~ZipDots()
    {
        if (read_ >= 0) {
            ::close(read_);
            ::close(write_);
        }
    }
    ZipDots(const ZipDots&) = delete;
    ZipDots& operator=(const ZipDots&) = delete;

    bool isOpen() const { return read_ >= 0; }
    // For the child's standard output; open until this object goes.
    int writeEnd() const { return write_; }
    qint64 dots() const { return dots_; }

    // Counts what has arrived since the last call.
    void collect()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(read_, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return;
            dots_ += std::count(buffer, buffer + count, '.');
        }
    }

private:
    int read_ = -1;
    int write_ = -1;
    qint64 dots_ = 0;
};

QString archiveBaseName(const QList<QUrl>& items)
{
    if (items.size() > 1)
        return QStringLiteral("Archive");
    const QString name = lastPathComponent(items.first());
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? name : name.chopped(extension.size() + 1);
}

QString failedSentence(const QUrl& archive, const QString& reason)
{
    return localized("The archive “%1” could not be made: %2").arg(displayName(archive), reason);
}

// The staging, or the sentence saying why the items could not be gathered.
struct Staged {
    std::optional<Archive::Staging> staging;
    QString problem;
};

Staged stageCopies(const QList<QUrl>& items)
{
    try {
        return {Archive::stage(items, false), {}};
    } catch (const Error& error) {
        return {std::nullopt, error.message()};
    }
}

// What went wrong in a zip run, in words for the user; nothing when it
// succeeded.
std::optional<QString> runZip(const QStringList& arguments, const QString& directory, int output,
                              const std::shared_ptr<CancelFlag>& cancel)
{
    ProcessRunner::Options options;
    options.directory = directory;
    options.output = ProcessRunner::Output::file(output);
    options.shouldStop = [cancel] { return cancel->isCancelled(); };
    try {
        const ProcessRunner::Result result = ProcessRunner::run(QStringLiteral("/usr/bin/zip"), arguments, options);
        const QString said = result.errorText();
        if (result.status == 0 && !said.contains(QStringLiteral("zip warning")))
            return std::nullopt;
        return said.isEmpty() ? localized("zip stopped with status %1.").arg(result.status) : said;
    } catch (const ProcessRunner::LaunchError& error) {
        return error.message();
    }
}

// The items zip left out of the archive at `made`: each staged name must be
// a member of its own, as a file or link, or as a folder with a final "/".
std::optional<QString> leftOut(const QString& made, const QStringList& names)
{
    const std::optional<QList<QByteArray>> members = Archive::zipMemberNames(made);
    if (!members)
        return localized("zip wrote no readable archive.");
    const QSet<QByteArray> present(members->cbegin(), members->cend());
    QStringList missing;
    for (const QString& name : names) {
        const QByteArray member = nativePath(name);
        if (!present.contains(member) && !present.contains(member + '/'))
            missing.append(u'“' + name + u'”');
    }
    if (missing.isEmpty())
        return std::nullopt;
    return localized("zip left out %1.").arg(missing.join(QStringLiteral(", ")));
}

// The compressed size of a single item would under-count it, so the bar
// follows the bytes zip has read and never shows completion before the end.
void showRead(OperationProgress& progress, qint64 done, qint64 denominator)
{
    progress.setDetail(formatBytes(std::min(denominator, done)) + localized(QStringLiteral(" of "))
                       + formatBytes(denominator));
    progress.setFraction(std::min(double(done) / double(denominator), 0.99));
}

// Gives the finished archive its name with a rename that fails rather than
// replace what may have taken the name while zip ran; the reason when it
// could not.
std::optional<QString> moveIntoPlace(const QString& made, const QUrl& archive)
{
    try {
        FileCopier::move(fileURL(made), archive, {}, {});
        return std::nullopt;
    } catch (const Error& error) {
        return error.message();
    }
}

} // namespace

QCoro::Task<std::optional<QUrl>> compress(QList<QUrl> items, QUrl destination,
                                          OperationProgress& progress)
{
    if (items.isEmpty())
        co_return std::nullopt;
    const QString folder = standardizedPath(destination);
    const QString archiveName = archiveBaseName(items) + QStringLiteral(".zip");
    QUrl archive;
    try {
        archive = duplicateURL(fileURL(QDir(folder).filePath(archiveName)));
    } catch (const NoFreeName& none) {
        throw CompressError(none.message());
    }

    // Futures are named locals: g++ 12 frees a temporary one inside the
    // co_await expression while the coroutine still waits on it.
    QFuture<qint64> sizing = QtConcurrent::run(&workPool(), [items] { return totalSize(items); });
    const qint64 total = co_await sizing;
    const qint64 denominator = total >= 2 ? total : 1;

    QFuture<Staged> staging = QtConcurrent::run(&workPool(), [items] { return stageCopies(items); });
    const Staged stagedItems = co_await staging;
    if (!stagedItems.staging)
        throw CompressError(failedSentence(archive, stagedItems.problem));
    const Archive::Staging* staged = &*stagedItems.staging;

    progress.start(localized(QStringLiteral("Compressing %1")).arg(displayName(archive)));
    // zip writes its archive, and its own temporary file, in a private
    // folder beside the destination; whatever a failed or stopped run leaves
    // there goes with the folder. It is made from the destination's bytes,
    // which Qt's temporary folders would not reach when they are not UTF-8.
    const QByteArray work = makeTemporaryFolder(nativePath(folder) + "/.Tarnwick-zip-XXXXXX");
    const auto removeWork = qScopeGuard([&work] {
        if (!work.isEmpty())
            removeTree(work);
    });
    ZipDots dots;
    const QString made = pathText(work) + u'/' + lastPathComponent(archive);
    std::optional<QString> failure = localized("no private folder could be made beside it.");
    if (!work.isEmpty() && dots.isOpen()) {
        // -y packs links as links; -MM fails on an item zip cannot read
        // instead of passing over it.
        QStringList arguments{QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-y"),
                              QStringLiteral("-MM"), QStringLiteral("-dg"), QStringLiteral("-ds"),
                              QStringLiteral("1m"), made};
        for (const QString& name : staged->names)
            arguments.append(QStringLiteral("./") + name);
        const std::shared_ptr<CancelFlag> cancel = progress.cancelFlag();
        QFuture<std::optional<QString>> running =
            QtConcurrent::run(&workPool(), [arguments, cwd = localPath(staged->cwd), output = dots.writeEnd(),
                               cancel] { return runZip(arguments, cwd, output, cancel); });
        // Reports once before looking whether zip is still running, so even
        // the shortest run shows what it counts against.
        while (!cancel->isCancelled()) {
            dots.collect();
            showRead(progress, dots.dots() * kBytesPerDot, denominator);
            if (running.isFinished())
                break;
            co_await QCoro::sleepFor(kPollInterval);
        }
        failure = co_await running;
        if (!failure)
            failure = leftOut(made, staged->names);
    }

    const bool cancelled = progress.cancelFlag()->isCancelled();
    if (!failure && !cancelled)
        failure = moveIntoPlace(made, archive);
    if (!failure && !cancelled) {
        progress.setDetail(localized(QStringLiteral("Done")));
        progress.setFraction(1.0);
    }
    progress.finish();
    staged->cleanUp();
    if (cancelled)
        co_return std::nullopt;
    if (failure)
        throw CompressError(failedSentence(archive, *failure));
    co_return archive;
}

qint64 totalSize(const QList<QUrl>& urls)
{
    qint64 sum = 0;
    for (const QUrl& url : urls) {
        // No disk holds 2^63 bytes; a sum that says otherwise stops growing.
        if (qAddOverflow(sum, FileCopier::itemSize(url), &sum))
            sum = std::numeric_limits<qint64>::max();
    }
    return sum;
}

} // namespace tarnwick::FileOps
