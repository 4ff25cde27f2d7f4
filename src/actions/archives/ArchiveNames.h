#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Names of archives: the free name for anything the archive operations
// write, and the volume numbers of multi-part archives, which the extract
// command uses to warn about missing volumes and to name the folder it
// extracts several archives into. Nothing here fails; any thread.
namespace tarnwick::Archive {

// A URL in the same folder where no directory entry exists yet (a dangling
// link takes its name too): the URL itself when free, else the name with
// " 2", " 3", ... before its extension. ".tar.gz", ".tar.bz2" and ".tar.xz"
// stay whole, in the name's own letter case ("A 2.TAR.BZ2"); every other
// name keeps only its last extension apart ("a.tar 2.zst"). Free only at the
// moment it was looked at: the writer must still create exclusively. Throws
// FileOps::NoFreeName after maximumNameTries numbers.
QUrl uniqueURL(const QUrl& url);

// The file name without its archive suffix: ".tar.gz", ".tar.bz2",
// ".tar.xz", ".tar.zst", or a last extension the engines know. Other names
// come back unchanged.
QString baseName(const QString& fileName);

// The folder an archive is extracted into on its own: the name less its last
// extension, and less a ".tar" (any case) left before it ("Site.tar.gz" and
// "Site.tgz" give "Site", "Film.part1.rar" gives "Film.part1").
QString folderName(const QString& fileName);

// The volume number at the end of the base name: "Photos.part01.rar" is 1,
// "Archive (2).zip" 2, "set_007.zip" 7; "Backup 2019.zip" (four digits) and
// "IMG_1234.zip" have none.
std::optional<int> partNumber(const QString& fileName);

// The volume numbers missing from `archives` taken as one multi-part set,
// ascending: "Film.part1.rar", "Film.part2.rar" and "Film.part5.rar" miss 3
// and 4. Empty when nothing is missing, when fewer than two are given, or
// when they are not one set (a name without a number, different stems).
QList<int> missingParts(const QList<QUrl>& archives);

// A folder name for extracting `archives` together: their common stem
// ("Trip-2023-a.zip" and "Trip-2023-b.zip" give "Trip-2023"), or "Archives"
// when none is given or what they share is two characters or fewer.
QString commonStem(const QList<QUrl>& archives);

} // namespace tarnwick::Archive
