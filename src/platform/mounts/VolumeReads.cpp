#include "platform/mounts/VolumeReads.h"

#include <QHash>

#include <condition_variable>
#include <mutex>

namespace tarnwick::VolumeReads {
namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    QHash<QString, int> folders; // each folder read now, and by how many
    int waiting = 0;
};

Registry& registry()
{
    // Never destroyed: a read on a pool may end after the program's statics.
    static Registry* const shared = new Registry;
    return *shared;
}

bool lies(const QString& folder, const QString& root)
{
    if (root == u"/")
        return true;
    return folder == root || (folder.startsWith(root) && folder.at(root.size()) == u'/');
}

bool anyIn(const Registry& reads, const QString& root)
{
    for (auto folder = reads.folders.cbegin(); folder != reads.folders.cend(); ++folder)
        if (lies(folder.key(), root))
            return true;
    return false;
}

} // namespace

Reading::Reading(QString folder) : folder_(std::move(folder))
{
    if (folder_.isEmpty())
        return;
    Registry& reads = registry();
    const std::lock_guard lock(reads.mutex);
    ++reads.folders[folder_];
}

Reading::~Reading()
{
    if (folder_.isEmpty())
        return;
    Registry& reads = registry();
    {
        const std::lock_guard lock(reads.mutex);
        if (const auto entry = reads.folders.find(folder_); entry != reads.folders.end() && --*entry == 0)
            reads.folders.erase(entry);
    }
    reads.ended.notify_all();
}

bool waitUntilNoneIn(const QString& root, std::chrono::milliseconds limit)
{
    if (root.isEmpty())
        return true;
    Registry& reads = registry();
    std::unique_lock lock(reads.mutex);
    ++reads.waiting;
    const bool none = reads.ended.wait_for(lock, limit, [&] { return !anyIn(reads, root); });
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
