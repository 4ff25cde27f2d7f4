#include "core/listing/DirectoryWatcher.h"

#include "platform/files/NativePath.h"

#include <QTimer>

#include <chrono>

namespace tarnwick {

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
    | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

DirectoryWatcher::DirectoryWatcher(const QUrl& url, std::function<void()> onChange)
    : onChange_(std::move(onChange))
    , source_(localPath(url), kEvents, [this](const InotifyWatch::Event& event) { noteEvent(event); })
{
}

void DirectoryWatcher::noteEvent(const InotifyWatch::Event& event)
{
    // inotify reports the attributes of the entries too; only the folder's own count.
    if ((event.mask & IN_ATTRIB) && !event.name.isEmpty())
        return;
    if (event.name.isEmpty() && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)))
        watching_ = false;
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(350ms, &pendingCallbacks_, [this] {
        pending_ = false;
        // A copy, because the callback may destroy this watcher.
        const auto onChange = onChange_;
        onChange();
    });
}

} // namespace tarnwick
