#pragma once

#include "core/jobs/CancelFlag.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>

namespace tarnwick {

// How long a tag search may take before it answers with what it has.
inline constexpr std::chrono::milliseconds kTagSearchDeadline{6000};

// The files below the scope folders whose tags hold `tag` exactly, sorted by
// file name (then by path). Regular files only; dot-folders, symbolic links
// and other file systems are left out (platform/files/AttributeWalk.h). Ends
// early, with what it found so far, once `stop` is set. Blocking; any thread.
QList<QUrl> findTaggedFiles(const QString& tag, const QList<QUrl>& scopes, const CancelFlag& stop);

// What a search with a deadline found, and whether it ran to its end.
struct TagSearchResult {
    QList<QUrl> urls;
    // False when the deadline came first: the files may not all be there.
    bool complete = true;
};

// findTaggedFiles on a worker thread, stopped at the deadline; the files
// found by then come back on the main thread. Never fails: a search that
// finds nothing in time answers an empty list. Main thread.
QCoro::Task<TagSearchResult> searchTag(QString tag, QList<QUrl> scopes,
                                       std::chrono::milliseconds deadline = kTagSearchDeadline);

} // namespace tarnwick
