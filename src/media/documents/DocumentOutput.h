#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Where a conversion's output is made: a private folder inside the
// destination, so a failing or stopped program leaves nothing under an
// output name, and the finished file is moved into place without ever
// replacing anything. Blocking; any thread but the main one.
namespace tarnwick::DocumentConvert {

class OutputFolder {
public:
    // A new hidden folder in `destination`; throws `failed` with
    // `outputName` and `reason` when it cannot be made there.
    OutputFolder(const QUrl& destination, const QString& outputName, const QString& reason);

    QString path() const { return folder_.path(); }
    // A path inside the folder for a file of that name.
    QString file(const QString& name) const { return folder_.filePath(name); }

    // Moves `made` (a file inside this folder) to "<base>.<ext>" in the
    // destination, or the next free name of the copy rule when that is
    // taken, also when it is taken while moving; answers where it went.
    QUrl place(const QString& made, const QString& base, const QString& ext) const;

private:
    QUrl destination_;
    QTemporaryDir folder_;
};

} // namespace tarnwick::DocumentConvert
