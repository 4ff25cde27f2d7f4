#include "remote/servers/ServerTransferJob.h"

#include "core/files/FolderPaths.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/RemotePath.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerListing.h"

#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::ServerBrowser {
namespace {

struct Job {
    std::shared_ptr<const RemoteClient> client;
    QString remote;
    QUrl local;
    QList<Walk::File> files;
    QList<QString> folders;
    bool isFolder = false;
};

[[noreturn]] void failLocally(int code, const QByteArray& path, const QString& sentence)
{
    const QString name = displayText(path.mid(path.lastIndexOf('/') + 1));
    throw PosixError(code, sentence.contains(QLatin1String("%2")) ? sentence.arg(name, errorReason(code))
                                                                  : sentence.arg(name));
}

// A relative path a server sent is safe when every piece is a usable name:
// no piece is empty, "." or "..", so it stays below the folder it is put in.
bool isSafeRelative(const QString& rel)
{
    const QStringList pieces = rel.split(u'/');
    return std::all_of(pieces.begin(), pieces.end(), [](const QString& piece) { return isUsableName(piece); });
}

void checkNames(const Job& job)
{
    const auto check = [](const QString& rel) {
        if (!rel.isEmpty() && !isSafeRelative(rel))
            throw RemoteError::failed(localized(QStringLiteral("Server sent an unsafe name: ")) + rel);
    };
    for (const Walk::File& file : job.files)
        check(file.rel);
    for (const QString& folder : job.folders)
        check(folder);
}

QByteArray below(const QUrl& folder, const QString& rel)
{
    const QByteArray base = nativePath(folder);
    return rel.isEmpty() ? base : base + '/' + nativePath(rel);
}

// Makes the folder, or takes one that is there; anything else there, a link
// to a folder included, is refused so nothing is written through it.
void makeLocalFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0755) == 0)
        return;
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return;
    failLocally(error == EEXIST ? ENOTDIR : error, path,
                localized(QStringLiteral("The folder “%1” couldn't be made: %2.")));
}

// The folders from `folder` down to the last piece of `rel`, each made when
// missing.
void makeLocalFolders(const QUrl& folder, const QString& rel)
{
    QString sofar;
    for (const QString& piece : rel.split(u'/')) {
        sofar = sofar.isEmpty() ? piece : sofar + u'/' + piece;
        makeLocalFolder(below(folder, sofar));
    }
}

QByteArray partPath(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    // The part's name stays within what a folder can hold, however long the
    // target's is.
    const QByteArray name = target.mid(slash + 1).left(maximumNameBytes - 60);
    return target.left(slash + 1) + ".tarnwick-part-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)
        + '-' + name;
}

qint64 sizeOf(const QByteArray& path, bool follow)
{
    struct stat status {};
    const int result = follow ? ::stat(path.constData(), &status) : ::lstat(path.constData(), &status);
    return result == 0 ? qint64(status.st_size) : 0;
}

// Takes the name only when it is free, so a file that appeared meanwhile is
// never replaced.
void putInPlace(const QByteArray& part, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    const int error = errno;
    ::unlink(part.constData());
    if (error == EEXIST)
        failLocally(error, target, localized(QStringLiteral("“%1” already exists; the download was not put there.")));
    failLocally(error, target, localized(QStringLiteral("“%1” couldn't be saved: %2.")));
}

// The server file a failed download's part may be kept for.
struct KeptFor {
    QUrl url;
    RemoteEntry entry;
};

// Puts what arrived of a failed download under the target's name, marked,
// when anything arrived and the name is free; whether it did.
bool keepPart(const QByteArray& part, const QByteArray& target, const KeptFor& source)
{
    return sizeOf(part, false) > 0 && markDownloadPart(part, source.url, source.entry)
        && ::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
}

// One file from the server to a part beside `target`, then into place.
void fetchWhole(const RemoteClient& client, const QString& remote, const QByteArray& target,
                const RemoteClient::Progress& progress, const IsCancelled& isCancelled,
                const std::optional<KeptFor>& keep = std::nullopt)
{
    const QByteArray part = partPath(target);
    try {
        client.download(remote, fileURL(part), progress, isCancelled);
    } catch (const RemoteError& error) {
        if (!keep || error.kind() == RemoteError::Kind::cancelled || !keepPart(part, target, *keep))
            ::unlink(part.constData());
        throw;
    } catch (...) {
        ::unlink(part.constData());
        throw;
    }
    putInPlace(part, target);
}

// The per-file progress: bytes before this file plus at most its planned size.
RemoteClient::Progress fileProgress(const Progress& progress, qint64 before, qint64 planned, const Tick& tick)
{
    return [progress, before, planned, tick](qint64 bytes) {
        if (!progress)
            return;
        Tick moving = tick;
        moving.done = before + std::clamp<qint64>(bytes, 0, planned);
        progress(moving);
    };
}

void report(const Progress& progress, const Tick& tick)
{
    if (progress)
        progress(tick);
}

} // namespace

QList<QUrl> download(const QList<QUrl>& urls, const QUrl& to, const Progress& progress, const CancelFlag& cancel,
                     const Connect& connect)
{
    return download(urls, to, progress, [&cancel] { return cancel.isCancelled(); }, connect);
}

QList<QUrl> download(const QList<QUrl>& urls, const QUrl& to, const Progress& progress,
                     const IsCancelled& isCancelled, const Connect& connect)
{
    QList<Job> jobs;
    for (const QUrl& url : urls) {
        const std::optional<Location> location = serverLocation(url);
        if (!location || location->path.isEmpty())
            continue;
        Job job;
        const QString name = lastPathComponent(url);
        if (!isUsableName(name))
            throw RemoteError::failed(localized(QStringLiteral("Server sent an unsafe name: ")) + name);
        job.local = childURL(to, name);
        job.client = connect(location->server).client;
        job.remote = remotePath(*location);
        if (isServerFolder(url)) {
            Walk walked = walk(*job.client, job.remote, kWalkLimit);
            job.files = std::move(walked.files);
            job.folders = std::move(walked.folders);
            job.isFolder = true;
        } else {
            const std::optional<RemoteEntry> entry = cachedEntry(url);
            if (entry)
                refuseUnclear(*entry);
            job.files = {{QString(), entry ? entry->size : 0}};
        }
        jobs.append(std::move(job));
    }

    Tick tick;
    for (const Job& job : std::as_const(jobs)) {
        for (const Walk::File& file : job.files)
            tick.total += file.size;
        tick.files += int(job.files.size());
    }
    for (const Job& job : std::as_const(jobs)) {
        if (job.isFolder)
            checkNames(job);
    }

    const IsCancelled stop = [&isCancelled] { return isCancelled && isCancelled(); };
    QList<QUrl> result;
    for (const Job& job : std::as_const(jobs)) {
        if (job.isFolder) {
            makeLocalFolder(nativePath(job.local));
            for (const QString& folder : job.folders)
                makeLocalFolders(job.local, folder);
        }
        for (const Walk::File& file : job.files) {
            if (stop())
                throw RemoteError::cancelled();
            const QByteArray target = below(job.local, file.rel);
            const QString source = file.rel.isEmpty() ? job.remote : tarnwick::remotePath(job.remote, file.rel);
            if (!file.rel.isEmpty() && file.rel.contains(u'/'))
                makeLocalFolders(job.local, file.rel.left(file.rel.lastIndexOf(u'/')));
            ++tick.file;
            tick.name = pathText(target.mid(target.lastIndexOf('/') + 1));
            report(progress, tick);
            fetchWhole(*job.client, source, target, fileProgress(progress, tick.done, file.size, tick), stop);
            tick.done += file.size;
            report(progress, tick);
        }
        result.append(job.local);
    }
    return result;
}

void downloadFiles(const QList<FileDownload>& requests, const Progress& progress, const CancelFlag& cancel,
                   const Connect& connect)
{
    struct Entry {
        std::shared_ptr<const RemoteClient> client;
        QString remote;
        QByteArray to;
        bool resume = false;
        qint64 size = 0;
        qint64 have = 0;
        std::optional<KeptFor> keep;
    };
    QList<Entry> entries;
    for (const FileDownload& request : requests) {
        const std::optional<Location> location = serverLocation(request.url);
        if (!location || location->path.isEmpty())
            continue;
        Entry entry;
        entry.client = connect(location->server).client;
        entry.to = nativePath(request.to);
        entry.resume = request.resume;
        if (request.resume) {
            struct stat status {};
            if (::lstat(entry.to.constData(), &status) == 0) {
                // Continuing appends to what is there: only to a plain file
                // of ours, never through a link to somewhere else.
                if (!S_ISREG(status.st_mode))
                    failLocally(EINVAL, entry.to,
                                localized(QStringLiteral("“%1” isn't a file that can be continued.")));
                entry.have = status.st_size;
            }
        }
        entry.remote = remotePath(*location);
        const std::optional<RemoteEntry> listed = cachedEntry(request.url);
        if (listed) {
            refuseUnclear(*listed);
            entry.size = listed->size;
            if (request.keepPart)
                entry.keep = KeptFor{request.url, *listed};
        }
        // What the question saw, the run checks again: only the part this
        // program kept of this very file is continued.
        if (entry.resume && entry.have > 0 && !(listed && isDownloadPart(entry.to, request.url, *listed)))
            failLocally(EINVAL, entry.to,
                        localized(QStringLiteral("“%1” isn't the part of an earlier download of this file, so it "
                                                 "wasn't continued.")));
        entries.append(std::move(entry));
    }

    Tick tick;
    for (const Entry& entry : std::as_const(entries))
        tick.total += entry.size;
    tick.files = int(entries.size());
    const IsCancelled stop = [&cancel] { return cancel.isCancelled(); };
    for (const Entry& entry : std::as_const(entries)) {
        if (stop())
            throw RemoteError::cancelled();
        ++tick.file;
        tick.name = pathText(entry.to.mid(entry.to.lastIndexOf('/') + 1));
        Tick first = tick;
        first.done = tick.done + entry.have;
        report(progress, first);
        const RemoteClient::Progress moved = fileProgress(progress, tick.done, entry.size, tick);
        if (entry.resume && entry.have > 0) {
            entry.client->download(entry.remote, fileURL(entry.to), true, moved, stop);
            unmarkDownloadPart(entry.to);
        } else {
            fetchWhole(*entry.client, entry.remote, entry.to, moved, stop, entry.keep);
        }
        tick.done += entry.size;
        report(progress, tick);
    }
}

UploadResult upload(const QList<UploadItem>& items, const QUrl& to, const Progress& progress,
                    const CancelFlag& cancel, const Connect& connect)
{
    UploadResult result;
    const std::optional<Location> destination = serverLocation(to);
    if (!destination)
        return result;
    const Connection connected = connect(destination->server);
    const RemoteClient& client = *connected.client;
    const QString folder = remotePath(*destination);

    struct Entry {
        QString remote;
        QByteArray local;
        QList<Walk::File> files;
        QList<QString> folders;
        bool isFolder = false;
        QHash<QString, qint64> resume;
    };
    QList<Entry> entries;
    for (const UploadItem& item : items) {
        if (!isUsableName(item.name))
            throw RemoteError::failed(localized(QStringLiteral("“%1” can't be used as a name on the server."))
                                          .arg(item.name));
        Entry entry;
        entry.remote = tarnwick::remotePath(folder, item.name);
        entry.local = nativePath(item.local);
        entry.resume = item.resume;
        struct stat status {};
        if (::stat(entry.local.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            entry.isFolder = true;
            namespace fs = std::filesystem;
            std::error_code error;
            const fs::path root(entry.local.toStdString());
            for (fs::recursive_directory_iterator walk(root, fs::directory_options::none, error), end;
                 !error && walk != end; walk.increment(error)) {
                const fs::path& path = walk->path();
                const std::string name = path.filename().string();
                if (name == ".DS_Store" || name.starts_with("._")) {
                    if (walk->is_directory(error) && !walk->is_symlink(error))
                        walk.disable_recursion_pending();
                    continue;
                }
                const QString rel = pathText(QByteArray::fromStdString(path.lexically_relative(root).string()));
                const fs::file_status own = walk->symlink_status(error);
                if (error) {
                    error.clear();
                    continue;
                }
                // A link would send what lies wherever it points, perhaps
                // outside the folder: links are counted, never sent.
                if (fs::is_symlink(own)) {
                    ++result.skippedLinks;
                    continue;
                }
                if (fs::is_directory(own)) {
                    entry.folders.append(rel);
                    continue;
                }
                if (item.skip.contains(rel))
                    continue;
                entry.files.append({rel, sizeOf(nativePath(rel).prepend(entry.local + '/'), false)});
            }
        } else {
            entry.files = {{QString(), qint64(status.st_size)}};
        }
        entries.append(std::move(entry));
    }

    Tick tick;
    for (const Entry& entry : std::as_const(entries)) {
        for (const Walk::File& file : entry.files)
            tick.total += file.size;
        tick.files += int(entry.files.size());
    }

    const IsCancelled stop = [&cancel] { return cancel.isCancelled(); };
    try {
        for (const Entry& entry : std::as_const(entries)) {
            if (entry.isFolder) {
                QStringList made{entry.remote};
                for (const QString& rel : entry.folders)
                    made.append(tarnwick::remotePath(entry.remote, rel));
                for (const QString& path : std::as_const(made)) {
                    try {
                        client.makeFolder(path);
                    } catch (const RemoteError& error) {
                        if (error.kind() == RemoteError::Kind::cancelled)
                            throw;
                        // It may be there already; the files sent into it
                        // tell what the server thinks.
                    }
                }
            }
            for (const Walk::File& file : entry.files) {
                if (stop())
                    throw RemoteError::cancelled();
                const QByteArray source = file.rel.isEmpty() ? entry.local : entry.local + '/' + nativePath(file.rel);
                const QString target = file.rel.isEmpty() ? entry.remote : tarnwick::remotePath(entry.remote, file.rel);
                ++tick.file;
                tick.name = pathText(source.mid(source.lastIndexOf('/') + 1));
                report(progress, tick);
                std::optional<qint64> offset;
                if (const auto found = entry.resume.constFind(file.rel); found != entry.resume.cend())
                    offset = *found;
                client.upload(fileURL(source), target, offset, fileProgress(progress, tick.done, file.size, tick),
                              stop);
                tick.done += file.size;
                report(progress, tick);
            }
        }
    } catch (...) {
        // The next listing must show whatever arrived before the end.
        forgetListing(to);
        throw;
    }
    forgetListing(to);
    return result;
}

} // namespace tarnwick::ServerBrowser
