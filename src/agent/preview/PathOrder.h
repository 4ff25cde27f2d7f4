#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Small list services of the plan preview: links left out, empty texts left
// out, and URLs in path order. Any thread.
namespace tarnwick::Agent {

// The URLs, in order, whose entry is no symbolic link (not followed): a
// link to a folder and a dangling link go, a missing file stays. Reads
// each entry's status.
QList<QUrl> nonLinks(const QList<QUrl>& urls);

// The texts, in order, that are not empty; a blank counts as text. Pure.
QStringList nonEmptyStrings(const QStringList& texts);

// Sorts the URLs by their paths in canonical composition (NFC), code point
// by code point: upper case before lower case, "file10" before "file2", no
// locale. Equal paths keep their order. Pure.
void sortByPath(QList<QUrl>& urls);
// A sorted copy.
QList<QUrl> sortedByPath(QList<QUrl> urls);

} // namespace tarnwick::Agent
