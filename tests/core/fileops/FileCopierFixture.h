#pragma once

#include "core/fileops/FileCopier.h"
#include "platform/files/FileSystemFaults.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QUrl>

#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace tarnwick::test {

// The permission bits (the low 12 of the mode) of the entry itself.
inline mode_t permissionsOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// The faults one test needs, by call and path. Paths are absolute. The copy
// engine's workers ask from several threads at once, so every answer is
// given under one lock.
class ScriptedFaults : public FileSystemFaults {
public:
    static constexpr int kAlways = std::numeric_limits<int>::max();

    // The call on `path` fails with `error` the next `times` times; failures
    // scripted for the same call and path follow each other in that order
    // (0 lets the call act that many times).
    void fail(Call call, const QString& path, int error, int times = kAlways)
    {
        const std::lock_guard guard(lock_);
        failures_[{call, path}].push_back({error, times});
    }
    // Runs just before a scripted failure is answered: what someone else did
    // at that moment (such as taking the name).
    std::function<void(Call call, const QString& path)> onFailure;

    // The entry looks locked, and deleting it is refused as a lock refuses it.
    void lock(const QString& path)
    {
        {
            const std::lock_guard guard(lock_);
            locked_.insert({path, true});
        }
        fail(Call::remove, path, EPERM);
    }
    // The volume claims this size for the entry for the next `looks` looks.
    void claimSize(const QString& path, qint64 size, int looks = kAlways)
    {
        const std::lock_guard guard(lock_);
        claims_[path] = {size, looks};
    }
    void claimOwner(const QString& path, uid_t owner)
    {
        const std::lock_guard guard(lock_);
        owners_[path] = owner;
    }
    void limitTransfers(qint64 bytes) { limit_ = bytes; }

    // How many times entryStatus looked at the path.
    int looksAt(const QString& path) const
    {
        const std::lock_guard guard(lock_);
        const auto found = looks_.find(path);
        return found == looks_.end() ? 0 : found->second;
    }

    int error(Call call, const QString& path) override
    {
        std::unique_lock guard(lock_);
        const auto found = failures_.find({call, path});
        if (found == failures_.end())
            return 0;
        auto& queue = found->second;
        while (!queue.empty() && queue.front().second <= 0)
            queue.pop_front();
        if (queue.empty())
            return 0;
        --queue.front().second;
        const int error = queue.front().first;
        guard.unlock();
        if (onFailure)
            onFailure(call, path);
        return error;
    }

    qint64 transferLimit(const QString&) override { return limit_; }

    void adjust(const QString& path, EntryStatus& status) override
    {
        const std::lock_guard guard(lock_);
        ++looks_[path];
        if (locked_.count(path))
            status.immutable = true;
        if (const auto owner = owners_.find(path); owner != owners_.end())
            status.owner = owner->second;
        if (const auto claim = claims_.find(path); claim != claims_.end() && claim->second.second > 0) {
            --claim->second.second;
            status.size = claim->second.first;
        }
    }

private:
    mutable std::mutex lock_;
    std::map<std::pair<Call, QString>, std::deque<std::pair<int, int>>> failures_;
    std::map<QString, bool> locked_;
    std::map<QString, std::pair<qint64, int>> claims_;
    std::map<QString, uid_t> owners_;
    std::map<QString, int> looks_;
    std::atomic<qint64> limit_ = kNoTransferLimit;
};

// Faults decided by the test's hooks: an error number for each call (0: no
// fault). The hooks run on whichever thread makes the call.
class FaultHook : public FileSystemFaults {
public:
    using CallHook = std::function<int(Call call, const QString& path)>;

    explicit FaultHook(CallHook hook = {}) : onCall(std::move(hook)) {}

    // The call on `path` fails with `error`; every other call acts.
    static CallHook failing(Call failed, const QString& path, int error)
    {
        return [=](Call call, const QString& called) { return call == failed && called == path ? error : 0; };
    }

    CallHook onCall;
    // Sees, and may change, what each look at an existing entry reports.
    std::function<void(const QString& path, EntryStatus& status)> onLook;

    int error(Call call, const QString& path) override { return onCall ? onCall(call, path) : 0; }
    void adjust(const QString& path, EntryStatus& status) override
    {
        if (onLook)
            onLook(path, status);
    }
};

// A temporary tree to copy from and into, with short ways to name its parts.
class FileCopierTest : public TempFolderTest {
protected:
    using Call = FileSystemFaults::Call;

    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }
    QByteArray native(const QString& relative) const { return QFile::encodeName(temp / relative); }

    bool exists(const QString& relative) const
    {
        struct stat status;
        return ::lstat(native(relative).constData(), &status) == 0;
    }

    QByteArray contents(const QString& relative) const
    {
        QFile file(temp / relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void copy(const QString& from, const QString& to, bool clone = true,
              const FileCopier::Progress& progress = {},
              const FileCopier::CancelProbe& isCancelled = {}) const
    {
        FileCopier::copy(url(from), url(to), clone, progress, isCancelled);
    }

    void move(const QString& from, const QString& to, const FileCopier::Progress& progress = {}) const
    {
        FileCopier::move(url(from), url(to), progress, {});
    }
};

} // namespace tarnwick::test
