#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::FileOps {

// Which folder something goes into: a chooser of folders only (the user may
// make a new one there), opened in `startFolder`, whose confirming button
// reads `confirmTitle`, with `message` (when given) telling what the folder
// is for. No answer when the chooser was cancelled or closed.
struct FolderQuestion {
    QUrl startFolder;
    QString confirmTitle;    // "Extract"
    std::optional<QString> message{};

    bool operator==(const FolderQuestion&) const = default;
};

} // namespace tarnwick::FileOps
