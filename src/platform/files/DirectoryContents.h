#pragma once

#include <QString>
#include <QStringList>

// The entries of one folder, as the file system lists them: the stand-in for
// the platform's contents-of-directory call behind folder listings.
//
// Contract on Linux:
// - One pass of opendir/readdir over the folder; nothing else is read.
// - Every entry except "." and ".." is named, hidden ones included, in the
//   order the file system gives (no sorting).
// - A path that names a symbolic link to a folder lists that folder.
// - Failure is the error number of opening or reading the folder (EACCES,
//   ENOENT, ENOTDIR, ...); nothing throws and nothing keeps state, so it may
//   run on any thread.
namespace tarnwick {

struct DirectoryContents {
    QStringList names;  // file names as path text (NativePath.h), so none is lost
    int error = 0;      // 0 when the folder was read to its end
};

// `folderPath` is path text.
DirectoryContents directoryContents(const QString& folderPath);

} // namespace tarnwick
