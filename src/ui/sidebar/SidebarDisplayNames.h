#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tarnwick {

class MountWatcher;

// The names the sidebar shows for places it has no title for: "/" is
// "File System", the home folder the account name, a mount point its
// volume label, anything else its last path component.
//
// Contract:
// - `name` answers at once. A mount point's label is read on the disk pool
//   (a network or FUSE volume may not answer); until it comes, and when it
//   has none, the last path component stands, and `changed` tells when a
//   label arrived.
// - Answers are kept per path for the process and all dropped when the
//   mount table changes (the watcher is made on the first lookup); Linux
//   tells no renames, so a new label shows after the next mount change.
// Main thread only.
class SidebarDisplayNames : public QObject {
    Q_OBJECT
public:
    static SidebarDisplayNames& shared();

    QString name(const QUrl& url);

Q_SIGNALS:
    void changed();

private:
    SidebarDisplayNames() = default;
    // Drops every answer, as a change of the mount table does.
    void clear();
    void lookUpLabel(const QString& path);

    QHash<QString, QString> names_;
    MountWatcher* watcher_ = nullptr;
    quint64 generation_ = 0;
};

} // namespace tarnwick
