#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <variant>

namespace tarnwick::Agent {

struct Context;
struct Simulation;

// The one folder a copy-link step names ("the link to the Renders folder").
struct LinkedFolderFound {
    QUrl folder;
    friend bool operator==(const LinkedFolderFound&, const LinkedFolderFound&) = default;
};
// Several folders have the name, in search order.
struct LinkedFolderAmbiguous {
    QList<QUrl> folders;
    friend bool operator==(const LinkedFolderAmbiguous&, const LinkedFolderAmbiguous&) = default;
};
// No folder has the name.
struct LinkedFolderMissing {
    friend bool operator==(const LinkedFolderMissing&, const LinkedFolderMissing&) = default;
};
using LinkedFolder = std::variant<LinkedFolderFound, LinkedFolderAmbiguous, LinkedFolderMissing>;

// Looks for the folder called `name` (letter case and accents ignored) as
// the plan so far leaves things: first among the open folder's items on
// disk and those earlier steps create there (the first item of that name
// decides, and only if it is a folder), then the open folder itself, then
// the context's places and the desktop's Desktop, Documents and Downloads
// folders that exist, on disk as folders or planned as folders, each place
// once. Reads the disk on the caller's thread; never fails.
LinkedFolder linkedFolder(const QString& name, const Context& context, const Simulation& simulation);

} // namespace tarnwick::Agent
