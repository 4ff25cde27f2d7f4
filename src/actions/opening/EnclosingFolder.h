#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Which folder "Show in Enclosing Folder" goes to and what it selects there.
// Pure; any thread.
namespace tarnwick::Opening {

struct EnclosingFolder {
    QUrl folder;
    QSet<QString> names;  // last path components, path text

    bool operator==(const EnclosingFolder&) const = default;
};

// The URLs (standardized) ordered by their first row among `displayed`,
// those not displayed last and among themselves by path; the folder of the
// first, with the names of those of them that lie in it. None for no URLs.
std::optional<EnclosingFolder> enclosingFolderSelection(const QList<QUrl>& urls, const QList<QUrl>& displayed);

} // namespace tarnwick::Opening
