#pragma once

#include "core/listing/FrontmostTimer.h"
#include "platform/files/InotifyWatch.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace tarnwick {

// Watches a whole folder tree and calls `onChange` on the main thread when
// anything in it changes; it never says what. The first change after a quiet
// spell calls back at once, later ones are gathered into one callback per
// 0.5 s.
//
// inotify watches single folders, so the watcher keeps one watch per folder
// of the tree: it walks the tree when created (symbolic links are not
// followed, except the one that may name the tree itself; the walk takes time
// in proportion to the number of folders) and adds or drops watches as
// folders appear, go, or are moved in or out. When the kernel reports lost
// events it walks the tree afresh. Counted as changes:
// entries created, deleted or renamed, and file contents written; with
// `fileEvents` also changes to an item's attributes (permissions, times,
// extended attributes).
//
// When the system's inotify limit is reached, the watcher gives up all its
// watches, leaving them to other watchers, and falls back to a FrontmostTimer:
// from then on it calls back every 12 seconds while the application is
// active, whether or not anything changed.
//
// A tree whose top folder cannot be watched gives a watcher that never calls
// back. Watching ends when the watcher is destroyed, and a callback still
// waiting then is dropped. Main thread only; `onChange` may destroy the
// watcher.
class FolderTreeWatcher {
public:
    FolderTreeWatcher(const QString& path, bool fileEvents, std::function<void()> onChange);

private:
    void watchTree(const QString& top);
    void unwatchTree(const QString& top);
    void handle(const QString& folder, const InotifyWatch::Event& event);
    void fallBackToTimer();
    void noteChange();

    QString root_;
    std::uint32_t mask_;
    std::function<void()> onChange_;
    std::map<QString, std::unique_ptr<InotifyWatch>> watches_; // by folder path
    std::unique_ptr<FrontmostTimer> fallback_;
    bool coolingDown_ = false;
    bool changedMeanwhile_ = false;
    QObject pendingCallbacks_; // context of waiting callbacks: they go with the watcher
};

} // namespace tarnwick
