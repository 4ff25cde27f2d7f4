#pragma once

#include <QString>

#include <sys/inotify.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace tarnwick {

// Watches one folder for file-system events through inotify.
//
// The whole process shares one inotify instance, read on the main thread
// through the event loop, because the kernel allows each user only a few
// instances and every desktop program competes for them. Watches of the same
// folder share one kernel watch; each keeps its own event mask and handler,
// and the kernel watch goes when the last of them is destroyed.
//
// Contract:
// - Create, use and destroy watches on the main thread only, while the
//   application object exists. Handlers run on the main thread from the event
//   loop, never from inside the constructor.
// - A watch that could not be made (missing path, not a folder, no access,
//   inotify unavailable) is inert: outcome() says why and the handler never
//   runs. `limitReached` means the system's inotify limits (watches per user,
//   or instances when the shared one could not be opened) are used up.
// - The handler receives the events in `mask` (IN_CREATE, IN_MODIFY, ...),
//   plus, always, IN_UNMOUNT, IN_IGNORED (the kernel dropped the watch: the
//   folder was deleted or its volume unmounted; no event follows) and
//   IN_Q_OVERFLOW (the kernel's queue overflowed and events were lost; every
//   watch of the process receives it).
// - A handler may destroy any watch, its own included, and create new ones.
class InotifyWatch {
public:
    enum class Outcome { watching, unavailable, limitReached };

    struct Event {
        std::uint32_t mask = 0; // inotify bits, including IN_ISDIR
        QString name;           // the entry concerned; empty for the folder itself
    };
    using Handler = std::function<void(const Event&)>;

    // `followSymlink` false refuses a path whose last component is a symbolic link.
    InotifyWatch(const QString& folderPath, std::uint32_t mask, Handler handler,
                 bool followSymlink = true);
    ~InotifyWatch();
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    Outcome outcome() const { return outcome_; }

    // Lets tests reach the watch limit: at most `count` kernel watches are held
    // at once and further folders give `limitReached`; nullopt lifts the cap.
    static void setWatchLimitForTesting(std::optional<int> count);

private:
    std::uint64_t id_ = 0;
    Outcome outcome_ = Outcome::unavailable;
};

} // namespace tarnwick
