#pragma once

#include "core/files/RemoteEntry.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

namespace tarnwick {

// What the server layer asks of a server, whatever protocol it speaks.
// Remote paths are absolute ("/...") or relative to the login folder, used
// as given; local files are file URLs. Every operation blocks until the
// server has answered, so it runs on background threads only, and fails by
// throwing a RemoteError. Implementations are plain values, copied freely
// and used from several threads at once.
class RemoteClient {
public:
    // Bytes so far; may be called on another thread than the caller's.
    using Progress = std::function<void(qint64)>;
    // Asked about ten times a second; true stops with RemoteError::cancelled.
    using StopTest = std::function<bool()>;
    // A path to delete and whether it is a folder.
    using Item = std::pair<QString, bool>;

    virtual ~RemoteClient() = default;

    // The folder's entries in the server's order; ".", ".." and unsafe
    // names left out.
    virtual QList<RemoteEntry> list(const QString& folder) const = 0;
    // Copies the remote file into the local one (created or replaced; with
    // `resume`, a partial local file continued from its length). Progress
    // is the bytes now in the local file. A stopped download removes it.
    virtual void download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                          const StopTest& isCancelled) const = 0;
    void download(const QString& remote, const QUrl& local, const Progress& progress,
                  const StopTest& isCancelled) const
    {
        download(remote, local, false, progress, isCancelled);
    }
    // Copies the local file to the server, creating or replacing the remote
    // file; with `resumeFrom` the remote file holds that many bytes already
    // and the rest is appended. Progress is the bytes on the server, never
    // decreasing, and the whole size at the end.
    virtual void upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom,
                        const Progress& progress, const StopTest& isCancelled) const = 0;
    // One folder; its parent must exist.
    virtual void makeFolder(const QString& path) const = 0;
    // Strictly in the given order; folders must be empty by their turn.
    virtual void remove(const QList<Item>& items) const = 0;
    // Renames or moves within the server.
    virtual void rename(const QString& from, const QString& to) const = 0;
};

} // namespace tarnwick
