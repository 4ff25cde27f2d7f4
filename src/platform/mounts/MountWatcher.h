#pragma once

#include "platform/mounts/MountTable.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class QSocketNotifier;

namespace tarnwick {

// Tells when volumes come and go: the kernel marks the process's mount
// table with an exceptional condition whenever it changes, and the watcher
// compares the new table with the one it saw before.
//
// Contract:
// - Main thread (it lives on the thread that made it, whose event loop
//   delivers the changes).
// - After each change, `unmounted` is emitted once for every mount point
//   gone from the table (in the old table's order), then `changed` once.
//   Linux has no event for a renamed volume.
// - A table that cannot be opened gives a watcher that never reports.
class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(QObject* parent = nullptr, QByteArray path = "/proc/self/mountinfo");
    ~MountWatcher() override;

Q_SIGNALS:
    void unmounted(const QByteArray& mountPoint);
    void changed();

private:
    void tableChanged();
    QList<MountEntry> readTable();

    QByteArray path_;
    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QList<MountEntry> table_;
};

} // namespace tarnwick
