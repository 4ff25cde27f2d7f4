#pragma once

#include <QList>
#include <QUrl>

namespace tarnwick {

// The list after dropping `urls` at `index` (clamped to the list): each URL,
// standardized, goes to the running position, which then moves on by one; an
// entry of the same standardized path leaves its old place first (pulling the
// position back by one when it stood before it), so a list never holds a path
// twice and dropped items keep their order. No URLs: the list as it is.
QList<QUrl> insertingURLs(const QList<QUrl>& urls, QList<QUrl> list, qsizetype index);

// The list without every entry of the URL's local path.
QList<QUrl> withoutPath(QList<QUrl> urls, const QUrl& url);

} // namespace tarnwick
