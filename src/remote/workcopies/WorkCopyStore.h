#pragma once

#include "remote/workcopies/WorkCopy.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The work copies the user keeps, in the order they were made, kept in
// workcopies.json (one JSON array, written whole and atomically after every
// change). A file that cannot be read or does not decode leaves the list
// empty and is set aside under a dated name before anything is written
// over it; one that can be neither read nor set aside is never written.
// Main thread only; the application state owns one (AppState::workCopies).
class WorkCopyStore : public QObject {
    Q_OBJECT
public:
    // Loads the store at `file`.
    explicit WorkCopyStore(QString file, QObject* parent = nullptr);

    // workcopies.json in the application-data folder.
    static QString defaultFile();

    const QString& file() const { return file_; }
    const QList<WorkCopy>& copies() const { return copies_; }

    // The first copy whose local folder is the folder at `url` or holds it,
    // both with links resolved.
    std::optional<WorkCopy> copy(const QUrl& containing) const;
    // The same for a path whose links are resolved already: it touches no
    // disk, for callers that resolved it where a slow disk may wait.
    std::optional<WorkCopy> copyHolding(const QString& resolvedPath) const;
    // The first copy made of the cloud folder at `cloud` (standardized).
    std::optional<WorkCopy> copyOf(const QUrl& cloud) const;

    // Replaces every copy with the same local folder by `copy`, at the end.
    void add(const WorkCopy& copy);
    // Replaces the first copy with the same local folder; nothing happens
    // (and nothing is saved) when there is none.
    void update(const WorkCopy& copy);
    // Drops every copy with the same local folder; no file is touched.
    void remove(const WorkCopy& copy);
    void save();

Q_SIGNALS:
    void copiesChanged();

private:
    void setCopies(QList<WorkCopy> copies);
    void load();

    QString file_;
    QList<WorkCopy> copies_;
    // The file on disk holds something this store could not read and could
    // not set aside either: writing would lose it.
    bool keepFile_ = false;
};

} // namespace tarnwick
