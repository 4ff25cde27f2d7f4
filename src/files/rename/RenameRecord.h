#pragma once

#include <QUrl>

namespace tarnwick {

// One completed rename: where the item was and where it is now. The
// application state keeps the records of the last rename for its undo.
struct RenameRecord {
    QUrl from;
    QUrl to;

    bool operator==(const RenameRecord&) const = default;
};

} // namespace tarnwick
