#pragma once

#include <QString>
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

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
//   run on any thread. A fault object in force (FileSystemFaults, call
//   `list`) may refuse the opening instead.
namespace tarnwick {

struct DirectoryContents {
    QStringList names;  // file names as path text (NativePath.h), so none is lost
    int error = 0;      // 0 when the folder was read to its end
};

// `folderPath` is path text.
DirectoryContents directoryContents(const QString& folderPath);

// The same entries as the bytes the file system gives, kept in one block: a
// big folder is read without a text made per name on the reading thread;
// whoever takes the names turns each into path text (a listing's workers,
// side by side).
struct DirectoryNames {
    QByteArray block;              // the names, each ended by a zero byte
    std::vector<qsizetype> starts; // where each name begins in `block`
    int error = 0;                 // as in DirectoryContents

    qsizetype size() const { return qsizetype(starts.size()); }
    QByteArrayView name(qsizetype index) const
    {
        return QByteArrayView(block.constData() + starts[size_t(index)]);
    }
};

DirectoryNames directoryNames(const QString& folderPath);

} // namespace tarnwick
