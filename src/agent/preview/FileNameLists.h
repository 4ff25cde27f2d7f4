#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The names of items as a preview lists them (its skipped names), and
// taking names back out of such a list. Pure; any thread.
namespace tarnwick::Agent {

// The last path component of each URL, in order (a planned folder's
// trailing "/" left out).
QStringList fileNames(const QList<QUrl>& urls);

// Takes out of `names` every name that is the last path component of one of
// `files` (exactly, letter case counting, under canonical equivalence); the
// names that stay keep their order. For a check step that checks some of
// the files it first listed as skipped.
void removeNames(const QList<QUrl>& files, QStringList& names);

} // namespace tarnwick::Agent
