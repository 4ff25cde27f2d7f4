#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tarnwick {

// What the convert view shows of its files from the disk: each file's item
// (size, kind for its icon), read once per change of the list, on the work
// pool, never while painting.
//
// Contract:
// - `setFiles` with the same files (in any order) reads nothing; another
//   list is read in one go, and the answer of a list that a newer one
//   replaced meanwhile is dropped. `changed` follows each applied answer.
// - Until its answer a file has no item; a file that cannot be read has an
//   item of size 0, so it counts for nothing in a total.
// Main thread.
class ConvertFileFacts : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setFiles(const QList<QUrl>& files);
    const FileItem* item(const QUrl& file) const;
    // The sum of the known sizes of `files`.
    qint64 total(const QList<QUrl>& files) const;
    // Whether the answer for the current list is in.
    bool known() const { return known_; }

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> read(QPointer<ConvertFileFacts> facts, QList<QUrl> files, quint64 generation);

    QList<QUrl> files_;
    QHash<QUrl, FileItem> items_;
    quint64 generation_ = 0;
    bool known_ = true;
};

} // namespace tarnwick
