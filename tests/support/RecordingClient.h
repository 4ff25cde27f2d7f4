/*
 * Stands in for a remote server in tests, with no network involved. The test fills the public
 * tables before use; each operation first adds its line to the call log, then answers, fails or
 * changes the tables accordingly. Downloads write real local files, while uploads are kept in
 * memory and do not show up in folder listings. One mutex guards the log, the folder table and the
 * uploads, so transfers may run on several threads.
 */
#pragma once

#include "core/files/ServerDisk.h"
#include "platform/files/NativePath.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerConnection.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace tarnwick::test {

inline RemoteEntry fileEntry(const QString& name, qint64 size)
{
    return {name, false, size, std::nullopt, false};
}

inline RemoteEntry folderEntry(const QString& name)
{
    return {name, true, 0, std::nullopt, false};
}

// A server that answers from the test's tables and records every call in
// order as one line ("get /srv/a -> a", "put /srv/up/x from x at 4096",
// "mkdir /srv/up", "rm /srv/a", "rmdir /srv/b", "mv /a /b"). Renames, new
// folders and deletes change the folder table as a server would, so later
// listings show them.
class RecordingClient final : public RemoteClient {
public:
    // Mutable because the overridden operations are const yet change it. Keys are full folder
    // paths without a trailing slash, as parentOf produces them.
    mutable QHash<QString, QList<RemoteEntry>> folders; // what list() answers
    QHash<QString, QByteArray> contents;        // what a download writes
    QHash<QString, QList<qint64>> reports;      // byte counts a download reports before it ends
    QSet<QString> failing;                      // paths whose transfer or rename fails
    QHash<QString, QByteArray> partial;         // what a failing download writes before it fails
    std::function<void(const QString& path)> during; // runs inside each transfer
    mutable QStringList calls;
    mutable QHash<QString, QByteArray> uploaded;

    QList<RemoteEntry> list(const QString& folder) const override
    {
        record(QStringLiteral("list ") + folder);
        // Taken only after record(), which locks the same non-recursive mutex; the other way round
        // would deadlock. The other operations keep this order too.
        const std::lock_guard guard(lock);
        // A folder missing from the table is an error, whereas one with an empty list is an empty
        // folder.
        if (!folders.contains(folder))
            throw RemoteError::notFound(folder);
        return folders.value(folder);
    }
    using RemoteClient::download;
    void download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                  const StopTest& isCancelled) const override
    {
        record(QStringLiteral("get ") + remote + QStringLiteral(" -> ") + local.fileName()
               + (resume ? QStringLiteral(" resumed") : QString()));
        // Runs without the lock, so the hook may call back into this client, for instance to
        // rename something in the middle of a transfer.
        if (during)
            during(remote);
        for (const qint64 bytes : reports.value(remote))
            progress(bytes);
        // Asked after the hook and the reports, so either of them can trigger a cancellation, and
        // before the file is opened, so a cancelled download leaves the local file untouched.
        if (isCancelled && isCancelled())
            throw RemoteError::cancelled();
        QFile file(QString::fromUtf8(nativePath(local)));
        if (failing.contains(remote)) {
            // A resumed download appends. If a first try leaves "abc" from `partial` and the
            // resumed one has "def" in `contents`, the file ends as "abcdef". So `contents` must
            // then hold only the remainder.
            if (partial.contains(remote) && file.open(resume ? QIODevice::Append : QIODevice::WriteOnly))
                file.write(partial.value(remote));
            throw RemoteError::failed(QStringLiteral("broken pipe"));
        }
        if (!file.open(resume ? QIODevice::Append : QIODevice::WriteOnly))
            throw RemoteError::failed(QStringLiteral("can't write ") + local.fileName());
        // A path with no entry in `contents` gives an empty file, not an error.
        file.write(contents.value(remote));
    }
    void upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom, const Progress& progress,
                const StopTest& isCancelled) const override
    {
        record(QStringLiteral("put ") + remote + QStringLiteral(" from ") + local.fileName()
               + (resumeFrom ? QStringLiteral(" at ") + QString::number(*resumeFrom) : QString()));
        if (during)
            during(remote);
        QFile file(QString::fromUtf8(nativePath(local)));
        if (!file.open(QIODevice::ReadOnly))
            throw RemoteError::failed(QStringLiteral("can't read ") + local.fileName());
        // The whole file is read even when resuming, as resumeFrom only reaches the log line.
        // `uploaded` thus holds the full local content.
        const QByteArray bytes = file.readAll();
        if (progress)
            progress(bytes.size());
        // Progress has already reported the full size by now, even for an upload that is then
        // cancelled or fails. Neither of those leaves an entry in `uploaded`.
        if (isCancelled && isCancelled())
            throw RemoteError::cancelled();
        if (failing.contains(remote))
            throw RemoteError::failed(QStringLiteral("disk full"));
        const std::lock_guard guard(lock);
        uploaded.insert(remote, bytes);
    }
    void makeFolder(const QString& path) const override
    {
        record(QStringLiteral("mkdir ") + path);
        if (failing.contains(path))
            throw RemoteError::failed(QStringLiteral("exists"));
        const std::lock_guard guard(lock);
        // The parent is changed before the insert below, which may rearrange the table and
        // invalidate the iterator. A parent that is not in the table is passed over without an
        // error.
        if (const auto parent = folders.find(parentOf(path)); parent != folders.end())
            parent->append(folderEntry(nameOf(path)));
        folders.insert(path, {});
    }
    void remove(const QList<Item>& items) const override
    {
        // Stops at the first failing path, with the items before it already gone and those after
        // it neither logged nor removed. The lock is taken anew for each item because record()
        // needs it free.
        for (const auto& [path, isFolder] : items) {
            record((isFolder ? QStringLiteral("rmdir ") : QStringLiteral("rm ")) + path);
            if (failing.contains(path))
                throw RemoteError::failed(QStringLiteral("permission denied"));
            const std::lock_guard guard(lock);
            take(path);
        }
    }
    void rename(const QString& from, const QString& to) const override
    {
        record(QStringLiteral("mv ") + from + u' ' + to);
        // Failure is looked up by the old path only.
        if (failing.contains(from))
            throw RemoteError::failed(QStringLiteral("permission denied"));
        const std::lock_guard guard(lock);
        // Moving an entry that no table holds is logged but changes nothing. A target folder
        // without a table gets one through operator[].
        if (std::optional<RemoteEntry> entry = take(from)) {
            entry->name = nameOf(to);
            folders[parentOf(to)].append(*entry);
        }
    }

    // Connects every server file to this client, recording which.
    ServerBrowser::Connect connector(std::shared_ptr<RecordingClient> self) const
    {
        // The lambda holds the shared pointer, so the client lives as long as the connector or a
        // connection made by it.
        return [self](const QUrl& serverFile) {
            self->record(QStringLiteral("connect ") + serverFile.fileName());
            return ServerBrowser::Connection{ServerDisk{}, self};
        };
    }

    // Locks by itself, so it must not be called with the lock held.
    void record(const QString& line) const
    {
        const std::lock_guard guard(lock);
        calls.append(line);
    }

private:
    static QString parentOf(const QString& path) { return path.left(path.lastIndexOf(u'/')); }
    static QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
    // Takes the entry out of its folder's table; the lock is held.
    std::optional<RemoteEntry> take(const QString& path) const
    {
        // For "/srv/up/x" this looks in the table of "/srv/up" for the name "x" and takes the
        // first match.
        auto folder = folders.find(parentOf(path));
        if (folder == folders.end())
            return std::nullopt;
        for (qsizetype index = 0; index < folder->size(); ++index) {
            if (folder->at(index).name == nameOf(path))
                return folder->takeAt(index);
        }
        return std::nullopt;
    }

    // The other tables are read without this lock, so a test must fill them before it starts
    // transfers on other threads.
    mutable std::mutex lock;
};

} // namespace tarnwick::test
