#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick::FileOps {

// One item a file operation could not handle, with the sentence for the user.
struct ItemFailure {
    QUrl url;
    QString message;

    bool operator==(const ItemFailure&) const = default;
};

// The items an operation could not handle, in the order it met them.
using FailureList = QList<ItemFailure>;

} // namespace tarnwick::FileOps
