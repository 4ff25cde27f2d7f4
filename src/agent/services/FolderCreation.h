#pragma once

#include "platform/PosixError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnwick::Agent {

// A folder a plan asked for could not be made, or its name could not be a
// folder's name; the message names the folder. The code is the error
// number, EINVAL for a refused name.
class FolderCreationError : public PosixError {
public:
    using PosixError::PosixError;
};

struct CreatedFolders {
    QList<QUrl> created;     // the folders made, in the order of the names
    bool parentCreated = false;
    QStringList existing;    // names already taken in the parent, in order

    friend bool operator==(const CreatedFolders&, const CreatedFolders&) = default;
};

// Makes a folder of each name inside `parent`, making the parent and the
// folders above it first when it is not a folder. A name that anything in
// the parent already holds (a file, a folder, a link, a dangling one too) is
// listed as existing and left alone. Every name is checked before anything
// is made: a name that fails the one check of new names (nameFault: empty,
// ".", "..", holding "/" or NUL, longer than 255 bytes) throws
// FolderCreationError and nothing is created. A folder that cannot be made
// throws FolderCreationError at once; folders made before it stay.
CreatedFolders createFolders(const QStringList& names, const QUrl& parent);

} // namespace tarnwick::Agent
