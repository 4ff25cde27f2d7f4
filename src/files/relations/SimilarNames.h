#pragma once

#include <QList>
#include <QUrl>

// Which files of a list carry a name related to a file's name, and which of
// two identical files should stay. Any thread.
namespace tarnwick::Relations {

// The URLs of `urls`, in order, whose names are similar to `file`'s name
// (isSimilarName, `file`'s name first), never `file` itself, also when the
// list writes it with "." or ".." components. Pure.
QList<QUrl> similarlyNamed(const QUrl& file, const QList<QUrl>& urls);

// Whether the name (extension dropped, lower-cased) looks like a copy: one
// of the words copy, kopie, копия anywhere, or a number in brackets or after
// a space at its end ("photo (1)", "photo 2", "photocopy"). Pure.
bool isCopyNamed(const QUrl& url);

// Whether `first` should come before `second` in a group of identical
// files, the one meant to stay first: a name that is no copy's, then the
// path nearer the root, then the earlier creation date (one that cannot be
// read counts as the farthest future), then the path's plain string order.
// Reads both files' creation dates (not following a final link).
bool keeperOrder(const QUrl& first, const QUrl& second);

} // namespace tarnwick::Relations
