#include "core/listing/FolderTreeWatcher.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QTimer>

#include <chrono>
#include <utility>

namespace tarnwick {

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY
    | IN_DELETE_SELF | IN_MOVE_SELF;

bool isInside(const QString& path, const QString& top)
{
    return path == top || path.startsWith(top + u'/');
}

} // namespace

FolderTreeWatcher::FolderTreeWatcher(const QString& path, bool fileEvents, std::function<void()> onChange)
    : root_(QDir::cleanPath(path))
    , mask_(fileEvents ? kFolderEvents | IN_ATTRIB : kFolderEvents)
    , onChange_(std::move(onChange))
{
    watchTree(root_);
}

void FolderTreeWatcher::watchTree(const QString& top)
{
    // Each folder is watched before it is listed, so a subfolder made in
    // between is either listed or reported.
    QStringList folders{top};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        auto watch = std::make_unique<InotifyWatch>(
            folder, mask_, [this, folder](const InotifyWatch::Event& event) { handle(folder, event); },
            folder == root_);
        switch (watch->outcome()) {
        case InotifyWatch::Outcome::watching:
            break;
        case InotifyWatch::Outcome::unavailable:
            continue;
        case InotifyWatch::Outcome::limitReached:
            fallBackToTimer();
            return;
        }
        watches_[folder] = std::move(watch);
        // Links to folders are not followed: their folders are watched
        // where they really are, if at all.
        for (const QString& child : directoryContents(folder).names) {
            const QString path = folder + u'/' + child;
            const std::optional<EntryStatus> status = entryStatus(nativePath(path));
            if (status && status->isFolder())
                folders.append(path);
        }
    }
}

void FolderTreeWatcher::unwatchTree(const QString& top)
{
    std::erase_if(watches_, [&top](const auto& entry) { return isInside(entry.first, top); });
}

void FolderTreeWatcher::handle(const QString& folder, const InotifyWatch::Event& event)
{
    if (event.mask & IN_Q_OVERFLOW) {
        // Lost events may have hidden new folders: watch the tree afresh.
        watches_.clear();
        watchTree(root_);
    } else if (event.mask & IN_ISDIR) {
        // Folders are followed through their parent's events, which arrive in
        // order, so a folder deleted and made again keeps its watch.
        const QString path = folder + u'/' + event.name;
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            watchTree(path);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            unwatchTree(path);
    }
    noteChange();
}

void FolderTreeWatcher::fallBackToTimer()
{
    watches_.clear();
    fallback_ = std::make_unique<FrontmostTimer>(onChange_);
}

void FolderTreeWatcher::noteChange()
{
    if (coolingDown_) {
        changedMeanwhile_ = true;
        return;
    }
    coolingDown_ = true;
    QTimer::singleShot(0ms, &pendingCallbacks_, [this] {
        // A copy, because the callback may destroy this watcher.
        const auto onChange = onChange_;
        onChange();
    });
    QTimer::singleShot(500ms, &pendingCallbacks_, [this] {
        coolingDown_ = false;
        if (std::exchange(changedMeanwhile_, false))
            noteChange();
    });
}

} // namespace tarnwick
