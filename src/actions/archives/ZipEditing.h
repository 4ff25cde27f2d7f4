#pragma once

#include "actions/archives/ArchiveBrowser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

// Changing a ZIP archive in place with the system's zip: dropped files go
// into one of its folders, members (folders with all they hold) come out.
// Asking before replacing and reporting are the callers' part. Blocking.
namespace tarnwick::ArchiveBrowser {

// A dropped file and the member name it gets.
using StagedPair = std::pair<QUrl, QString>;

struct StagedNames {
    QList<StagedPair> pairs;  // in the order of the URLs
    QList<QUrl> leftOut;      // URLs whose name an earlier one of the batch took
};

// Member names for `urls` dropped into the folder `inner` ("/" trimmed at
// both ends; empty is the root): the folder, "/" and the file's name.
StagedNames stagedNames(const QList<QUrl>& urls, const QString& inner);

// The names of `pairs`, in order and each once, that the archive already
// holds as a member or as a folder with members below it.
QStringList conflicts(const QList<StagedPair>& pairs, const QHash<QString, Archive::Entry>& entries);

// Adds the staged files (folders with their contents) to the ZIP archive,
// replacing members of the same names, through links in a private
// "Tarnwick-zip-XXXXXX" folder, so the files are not copied first. zip
// works on a copy of the archive in a private folder beside it, which takes
// the archive's place only when zip succeeded and nobody changed the
// archive meanwhile: a failed add leaves the archive as it was (the volume
// needs room for that copy). zip leaves out what it cannot store (a named
// pipe) without failing, so what went in is for the archive's listing to
// tell. Returns the URLs staged. Throws UnsafeMember for a folder path with
// "..", "." or empty components, PosixError when a link or the copy cannot
// be made, ArchiveError from zip or for an archive changed meanwhile.
QList<QUrl> add(const QList<QUrl>& urls, const QUrl& archive, const QString& inner);

// Deletes the members at `paths` from the ZIP archive, each folder with
// everything below it and each file with its "__MACOSX/…/._name"
// companion. Names are taken literally. Throws the listing's failure (and
// then runs nothing) or ArchiveError from zip.
void remove(const QStringList& paths, const QUrl& archive);

} // namespace tarnwick::ArchiveBrowser
