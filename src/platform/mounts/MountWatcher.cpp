/*
 * Keeps the mount table open and turns the kernel's mark of a change into signals. The constructor
 * reads the table once as a baseline; after that the notifier runs tableChanged, which reads it
 * again, looks for mount points that are gone and emits.
 */
#include "platform/mounts/MountWatcher.h"

#include <QSet>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

MountWatcher::MountWatcher(QObject* parent, QByteArray path)
    : QObject(parent), path_(std::move(path))
{
    descriptor_ = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    table_ = readTable();
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MountWatcher::tableChanged);
}

MountWatcher::~MountWatcher()
{
    // Deleted by hand although it is a child: QObject would delete it only after this body, when
    // the descriptor it watches is already closed.
    delete notifier_;
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// Reading the table from its start through the watched descriptor is also
// what clears the kernel's mark until the next change.
QList<MountEntry> MountWatcher::readTable()
{
    QByteArray text;
    char buffer[16384];
    ::lseek(descriptor_, 0, SEEK_SET);
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
        if (count <= 0)
            break;
        text.append(buffer, count);
    }
    return parseMountTable(text);
}

void MountWatcher::tableChanged()
{
    const QList<MountEntry> table = readTable();
    // Entries are compared by mount point alone, so when the upper of two mounts at one point
    // goes, nothing is told as unmounted.
    QSet<QByteArray> mountPoints;
    for (const MountEntry& entry : table)
        mountPoints.insert(entry.mountPoint);
    const QList<MountEntry> before = std::exchange(table_, table);
    QSet<QByteArray> told;
    for (const MountEntry& entry : before) {
        if (!mountPoints.contains(entry.mountPoint) && !told.contains(entry.mountPoint)) {
            told.insert(entry.mountPoint);
            Q_EMIT unmounted(entry.mountPoint);
        }
    }
    Q_EMIT changed();
}

} // namespace tarnwick
