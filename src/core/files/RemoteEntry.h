#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarnwick {

// One entry of a folder on a server, as its listing gives it.
struct RemoteEntry {
    QString name;              // inside its folder; never "." or "..", in a folder listing never a path
    bool isDirectory = false;
    qint64 size = 0;           // as listed (a folder's is whatever the server prints); 0 when none is
    std::optional<QDateTime> modified;
    bool isLink = false;       // a link is never also a folder
    // The listing printed the name in a form that could stand for another
    // name too: it is shown, but nothing is done with it.
    bool unclear = false;

    friend bool operator==(const RemoteEntry&, const RemoteEntry&) = default;
};

} // namespace tarnwick
