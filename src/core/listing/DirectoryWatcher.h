#pragma once

#include "platform/files/InotifyWatch.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace tarnwick {

// Keeps an owner's view of one folder current: calls `onChange` on the main
// thread when the folder's own entries change - an entry is created, deleted,
// or renamed in, out or within it - or when the folder itself changes its
// attributes, is deleted or renamed, or its volume is unmounted. It never says
// what changed; the owner reads the folder again. Changes inside subfolders
// and to the contents or attributes of the entries are not seen.
//
// A burst of events gives one callback: the first event schedules it 0.35 s
// later and the events until then join it; an event after the callback has
// run starts a new wait.
//
// Watching starts in the constructor and ends when the watcher is destroyed;
// a callback still waiting then is dropped. A folder that cannot be watched
// (missing, not a folder, no access, no inotify watch left) gives a watcher
// that never calls back, and nothing is reported. Main thread only;
// `onChange` may destroy the watcher.
class DirectoryWatcher {
public:
    DirectoryWatcher(const QUrl& url, std::function<void()> onChange);

    // False when the folder could not be watched, and from the moment the
    // folder itself is deleted, moved away or unmounted (a callback follows):
    // a folder made again under the same path needs a new watcher.
    bool isWatching() const { return watching_; }

private:
    void noteEvent(const InotifyWatch::Event& event);

    std::function<void()> onChange_;
    bool pending_ = false;
    QObject pendingCallbacks_; // context of the waiting callback: it goes with the watcher
    InotifyWatch source_;
    bool watching_ = source_.outcome() == InotifyWatch::Outcome::watching;
};

} // namespace tarnwick
