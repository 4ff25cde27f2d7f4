#pragma once

#include "core/files/FileItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The files of a listing whose size may still be changing (a download, an
// export), by URL with their listed size, for the tab's size pings.
//
// A file counts while it is empty or was modified less than 120 s before
// `now`, and for at most 300 s from when it was first noticed; folders,
// the parent row and symbolic links never do. `firstSeen` is kept in place:
// it ends up holding exactly the files that still count as changing (those
// past 300 s included), so a file that settled is forgotten. At most
// kMostSizePings files are answered, in listing order. A file not in
// `firstSeen` counts as noticed at `noticed` (the time the items were
// listed), else at `now`.
QHash<QUrl, qint64> sizePingCandidates(const QList<FileItem>& items, QHash<QUrl, QDateTime>& firstSeen,
                                       const QDateTime& now, const std::optional<QDateTime>& noticed = std::nullopt);

// Whether sizePingCandidates would answer any file, without changing
// `firstSeen`: it stops at the first one, so a folder of fresh files costs
// one look however big it is.
bool hasSizePingCandidate(const QList<FileItem>& items, const QHash<QUrl, QDateTime>& firstSeen,
                          const QDateTime& now);

inline constexpr qsizetype kMostSizePings = 200;

} // namespace tarnwick
