/*
 * Turns the files of a share into the single file to send. pack checks on the work pool that the
 * files exist, hands back a lone non-folder as it is, and otherwise makes a fresh folder, gives it
 * to a SharePackage and has zip write the archive there. From then on the package owns the folder:
 * an exception that unwinds past it deletes the folder, while returning it passes that duty to the
 * caller. zip gathers the files under one working directory and polls a callback that ties it to
 * the cancel flag.
 */
#include "remote/sharing/SharePacking.h"

#include "core/fileops/ArchiveStaging.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/sharing/ShareError.h"

#include <QScopeGuard>
#include <QUuid>

#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick::ShareService {
namespace {

// A URL that is not a local file counts as missing without the disk being asked.
bool exists(const QUrl& url) { return url.isLocalFile() && targetStatus(nativePath(url)).has_value(); }

} // namespace

QStringList missingNames(const QList<QUrl>& files)
{
    QStringList names;
    for (const QUrl& file : files)
        if (!exists(file))
            names.append(lastPathComponent(file));
    return names;
}

QString nameList(const QStringList& names)
{
    QStringList quoted;
    // Only the first three names are quoted; the rest become a number. Five names a to e give “a”,
    // “b”, “c” +2.
    for (const QString& name : names.first(std::min<qsizetype>(names.size(), 3)))
        quoted.append(u'“' + name + u'”');
    QString list = quoted.join(u", "_s);
    if (names.size() > 3)
        list += u" +"_s + QString::number(names.size() - 3);
    return list;
}

// The exchange leaves other with an empty folder_, so its destructor removes nothing and the
// folder keeps exactly one owner.
SharePackage::SharePackage(SharePackage&& other) noexcept
    : file_(std::move(other.file_)), folder_(std::exchange(other.folder_, {}))
{
}

SharePackage& SharePackage::operator=(SharePackage&& other) noexcept
{
    // The old folder is deleted before the new one is taken over. Without this test, assigning a
    // package to itself would delete the folder it still points to.
    if (this != &other) {
        removeFolder();
        file_ = std::move(other.file_);
        folder_ = std::exchange(other.folder_, {});
    }
    return *this;
}

SharePackage::~SharePackage() { removeFolder(); }

std::optional<QUrl> SharePackage::folder() const
{
    return folder_.isEmpty() ? std::nullopt : std::optional(fileURL(folder_));
}

void SharePackage::removeFolder()
{
    if (!folder_.isEmpty())
        removeTree(folder_);
    folder_.clear();
}

QString archiveName(const QDateTime& moment) { return u"Transfer "_s + Clipboard::pasteTimestamp(moment) + u".zip"_s; }

QCoro::Task<SharePackage> pack(QList<QUrl> files, QUrl parent, std::function<void(const QString&)> status,
                               std::shared_ptr<CancelFlag> cancel, QDateTime moment)
{
    // The steps on the pool capture by reference and answer nothing: g++ 12
    // destroys a coroutine argument's captures twice when they are copied.
    QStringList missing;
    co_await onWorkPool([&] { missing = missingNames(files); });
    if (!missing.isEmpty())
        throw ShareError::missing(nameList(missing));
    // The count alone does not decide: a lone folder still has to be packed, since what is sent
    // must be one file.
    if (files.size() == 1) {
        std::optional<EntryStatus> single;
        co_await onWorkPool([&] { single = targetStatus(nativePath(files.first())); });
        if (!single || !single->isFolder())
            co_return SharePackage(files.first());
        if (status)
            status(localizedFilled(u"Packing %@…"_s, {lastPathComponent(files.first())}));
    } else if (status) {
        status(localizedFilled(u"Packing %@ items…"_s, {QString::number(files.size())}));
    }

    const QByteArray folder =
        nativePath(localPath(parent)) + "/Tarnwick-share-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    // Exclusive and for this user alone: the archive holds copies of the
    // user's files, and the folder is removed whole afterwards, so it must
    // be one that this run made.
    if (const int failed = makeFolder(folder, 0700); failed != 0)
        throw ShareError::packFailed(errorReason(failed));
    // Built before zip starts, so that each throw below destroys it and takes the folder and any
    // half-written archive along.
    SharePackage package(fileURL(folder + '/' + nativePath(archiveName(moment))), folder);
    try {
        co_await onWorkPool([&] {
            zip(files, package.file(), [cancel] { return cancel && cancel->isCancelled(); });
        });
    } catch (const ShareError& error) {
        // A zip run that was stopped fails too; the stop is what happened.
        if (cancel && cancel->isCancelled())
            throw ShareError::cancelled();
        // Keeps the kind of error zip chose, such as missing; the next handler turns other errors
        // into packFailed with their message.
        throw;
    } catch (const Error& error) {
        if (cancel && cancel->isCancelled())
            throw ShareError::cancelled();
        throw ShareError::packFailed(error.message());
    }
    // Covers a stop that came too late to end zip: the archive may be complete, but the share is
    // still given up.
    if (cancel && cancel->isCancelled())
        throw ShareError::cancelled();
    // Status zero from zip is not enough; the archive must be found on disk before the package
    // goes out.
    bool made = false;
    co_await onWorkPool([&] { made = exists(package.file()); });
    if (!made)
        throw ShareError::packFailed(localized(u"The archive was not created."_s));
    co_return package;
}

void zip(const QList<QUrl>& urls, const QUrl& archive, const std::function<bool()>& shouldStop)
{
    const Archive::Staging staging = Archive::stage(urls, false);
    // Runs on every way out of this function, including the throws below and those of the process
    // runner.
    const auto cleanUp = qScopeGuard([&staging] { staging.cleanUp(); });
    QStringList gone;
    for (const QString& name : staging.names)
        if (!entryStatus(nativePath(localPath(staging.cwd)) + '/' + nativePath(name)))
            gone.append(name);
    if (!gone.isEmpty())
        throw ShareError::missing(nameList(gone));

    // The names are relative to staging.cwd, the directory zip runs in. The "--" ends the options,
    // so a file called "-x" is packed rather than read as a switch.
    QStringList arguments{u"-r"_s, u"-q"_s, u"-y"_s, localPath(archive), u"--"_s};
    arguments += staging.names;
    // The steady clock keeps the deadline right when the system time is changed during a long run.
    const auto until = std::chrono::steady_clock::now() + kZipDeadline;
    const ProcessRunner::Result result = ProcessRunner::run(
        u"/usr/bin/zip"_s, arguments,
        {.directory = localPath(staging.cwd),
         .output = ProcessRunner::Output::discard(),
         .shouldStop = [&shouldStop, until] { return shouldStop() || std::chrono::steady_clock::now() > until; },
         .limits = ProcessRunner::ResourceLimits{.addressSpace = quint64(2) << 30}});
    if (result.status == 0)
        return;
    throw ShareError::packFailed(zipFailure(result.status, result.errorText()));
}

QString zipFailure(int status, const QString& said)
{
    // Status 12 gives "zip stopped with code 12." when nothing was said, and "zip stopped with
    // code 12: disk full" when that was the message.
    const QString detail = localizedFilled(u"zip stopped with code %@"_s, {QString::number(status)});
    return detail + (said.isEmpty() ? u"."_s : u": "_s + said);
}

} // namespace tarnwick::ShareService
