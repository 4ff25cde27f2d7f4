#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The checks a copy or move makes before it places an item into a folder.
// They touch no shared state and may run on any thread.
namespace tarnwick::FileOps {

// The refusal "Can’t move “name” into itself." (or copy) when `destination`
// is `source` or lies inside it, also through symbolic links or another
// spelling of the same path; nothing when the placement is allowed. A
// symbolic link as source is always allowed: it is placed as a link and
// never followed.
std::optional<QString> intoItselfProblem(const QUrl& source, const QUrl& destination, bool moving);

// True when `b` is the folder `a` or lies inside it: by the identity of the
// places on disk (which sees through links and mounts of one folder at two
// places), then by canonical paths.
bool isSameOrInside(const QUrl& a, const QUrl& b);

// True when both URLs name the same place: equal standardized paths, equal
// paths once symbolic links are resolved, or one identity on disk (one
// folder mounted at two paths).
bool isSameLocation(const QUrl& a, const QUrl& b);

} // namespace tarnwick::FileOps
