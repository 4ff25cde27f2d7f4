#include "agent/run/DiskImageSteps.h"

#include "actions/archives/ArchiveCreation.h"
#include "actions/archives/ArchiveNames.h"
#include "actions/archives/ArchiveTools.h"
#include "agent/run/AgentRun.h"
#include "core/fileops/FileCopier.h"
#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QDir>
#include <QUuid>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

void noProgress(qint64) {}
bool neverCancelled() { return false; }

// The staging folder of one task, removed with everything in it when the
// task ends, however it ends.
class Staging {
public:
    Staging()
    {
        const QString name = u"tarnwick-dmg-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        path_ = nativePath(QDir::tempPath() + u'/' + name);
        if (makeFolder(path_, 0700) != 0) {
            const int code = errno;
            path_.clear();
            throw PosixError(code, localized(u"A staging folder couldn't be made: %1."_s).arg(errorReason(code)));
        }
    }
    ~Staging()
    {
        if (!path_.isEmpty())
            removeTree(path_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    const QByteArray& path() const { return path_; }

private:
    QByteArray path_;
};

bool isFolder(const QUrl& url)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(url));
    return status && status->isFolder();
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
};

std::optional<Identity> identity(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size};
}

// Removes the image file only while it is the one this task made.
void removeOwn(const QByteArray& path, const Identity& made)
{
    const std::optional<Identity> now = identity(path);
    if (now && now->device == made.device && now->inode == made.inode)
        ::unlink(path.constData());
}

StepResult<QUrl> makeImage(const DiskImageRequest& request, const QString& tool)
{
    std::optional<Staging> staging;
    QString source = localPath(request.first);
    if (request.items.size() != 1 || !isFolder(request.first)) {
        staging.emplace();
        for (const QUrl& item : request.items) {
            const QUrl copy = fileURL(staging->path() + '/' + nativePath(lastPathComponent(item)));
            FileCopier::copy(item, copy, true, noProgress, neverCancelled);
        }
        source = pathText(staging->path());
    }
    const QString fileName = request.volumeName + u".iso"_s;
    if (const NameFault fault = nameFault(fileName); fault != NameFault::none)
        return StepResult<QUrl>::failed(
            localized(u"“%1” can't be a file name: %2"_s).arg(fileName, nameFaultReason(fault)));
    const QUrl image = Archive::uniqueURL(childURL(request.folder, fileName));
    const QByteArray imagePath = nativePath(image);
    if (const int code = createFile(imagePath, 0644); code != 0)
        return StepResult<QUrl>::failed(
            localized(u"The disk image couldn't be made: %1."_s).arg(errorReason(code)));
    const std::optional<Identity> made = identity(imagePath);
    try {
        Archive::run(tool, {u"-as"_s, u"mkisofs"_s, u"-quiet"_s, u"-V"_s, Archive::volumeName(request.volumeName),
                            u"-J"_s, u"-R"_s, u"-o"_s, localPath(image), source});
    } catch (...) {
        if (made)
            removeOwn(imagePath, *made);
        throw;
    }
    // A tool that says it succeeded but wrote nothing leaves the empty
    // file made here, which is no image.
    if (const std::optional<Identity> now = identity(imagePath); made && now && now->size == 0)
        removeOwn(imagePath, *made);
    return StepResult<QUrl>::ok(image);
}

QCoro::Task<> runDiskImage(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    if (in.inputs.isEmpty()) {
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    const QUrl first = in.inputs.first();
    const QUrl folder = fileURL(parentPath(first));
    const QString name = in.inputs.size() == 1 ? nameWithoutExtension(first) : lastPathComponent(folder);
    run.progress(localized(u"Making “%1”…"_s).arg(name + u".iso"_s));
    const DiskImageEngine engine = run.engines().get<DiskImageEngine>();
    const DiskImageRequest request{first, in.inputs, name, folder};
    // Named future: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto making = QtConcurrent::run(&workPool(), [=] { return engine.make(request); });
    const StepResult<QUrl> result = co_await making;
    run.carried().previous = QList<QUrl>{};
    run.carried().lastTool = in.step.tool;
    if (const QString* failure = result.failure()) {
        report.failures.append(*failure);
        co_return;
    }
    const QUrl image = *result.value();
    if (!entryStatus(nativePath(image))) {
        report.failures.append(localized(u"The disk image didn't appear."_s));
        co_return;
    }
    report.journal.append(Entry::copied(image));
    report.result = {image};
    run.carried().previous = QList<QUrl>{image};
    report.lines.append(localized(u"Made the disk image “%1”"_s).arg(displayName(image)));
}

} // namespace

StepResult<QUrl> diskImageTask(const DiskImageRequest& request, const QString& tool)
{
    try {
        return makeImage(request, tool);
    } catch (const Error& failure) {
        return StepResult<QUrl>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QUrl>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

void addDiskImageBranches(StepBranches& table) { table.set(Tool::diskImage, runDiskImage); }

} // namespace tarnwick::Agent
