#pragma once

#include "core/files/FileItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

// Files of identical contents as the duplicate finder groups them.
namespace tarnwick {

// One copy in a group; known by its `url`.
struct DuplicateFile {
    QUrl url;                            // as the walk met the file
    QDateTime created = distantPast();   // the distant past where the volume keeps none
    QDateTime modified = distantPast();

    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
};

struct DuplicateGroup {
    QString id;                 // the contents' SHA-256, 64 lower-case hex digits
    qint64 size = 0;            // of each copy
    QList<DuplicateFile> files; // two or more, oldest first (groupOrder)

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

// Whether `first`'s path sorts before `second`'s: composed (NFC) and then
// by code point, so canonically equivalent paths are equal.
bool pathPrecedes(const QUrl& first, const QUrl& second);

// The order of files in a group: by creation date, equal dates by path.
bool groupOrder(const DuplicateFile& first, const DuplicateFile& second);

} // namespace tarnwick
