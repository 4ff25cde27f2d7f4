#include "platform/mounts/VolumeReads.h"

#include "platform/files/NativePath.h"

#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>

namespace tarnwick::VolumeReads {
namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    QHash<dev_t, int> volumes; // each volume read in now, and by how many
    int waiting = 0;
};

Registry& registry()
{
    // Never destroyed: a read on a pool may end after the program's statics.
    static Registry* const shared = new Registry;
    return *shared;
}

// The device of the nearest folder up `path` that exists: a place inside an
// archive, or a folder just removed, lies on its parent's volume.
std::optional<dev_t> volumeOf(const QString& path)
{
    QByteArray bytes = nativePath(path);
    for (;;) {
        struct stat status {};
        if (::stat(bytes.constData(), &status) == 0)
            return status.st_dev;
        const qsizetype slash = bytes.lastIndexOf('/');
        if (slash < 0 || bytes == "/")
            return std::nullopt;
        bytes.truncate(std::max<qsizetype>(slash, 1));
    }
}

} // namespace

Reading::Reading(const QString& folder) : volume_(folder.isEmpty() ? std::nullopt : volumeOf(folder))
{
    if (!volume_)
        return;
    Registry& reads = registry();
    const std::lock_guard lock(reads.mutex);
    ++reads.volumes[*volume_];
}

Reading::~Reading()
{
    if (!volume_)
        return;
    Registry& reads = registry();
    {
        const std::lock_guard lock(reads.mutex);
        if (const auto entry = reads.volumes.find(*volume_); entry != reads.volumes.end() && --*entry == 0)
            reads.volumes.erase(entry);
    }
    reads.ended.notify_all();
}

bool waitUntilNoneIn(const QString& root, std::chrono::milliseconds limit)
{
    const std::optional<dev_t> volume = root.isEmpty() ? std::nullopt : volumeOf(root);
    if (!volume)
        return true;
    Registry& reads = registry();
    std::unique_lock lock(reads.mutex);
    ++reads.waiting;
    const bool none = reads.ended.wait_for(lock, limit, [&] { return !reads.volumes.contains(*volume); });
    --reads.waiting;
    return none;
}

int waiting()
{
    Registry& reads = registry();
    const std::lock_guard lock(reads.mutex);
    return reads.waiting;
}

} // namespace tarnwick::VolumeReads
