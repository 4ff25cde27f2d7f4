/*
 * Builds one ISO image by running an outside tool over either the lone source or a staged folder
 * of copies. make checks format and name first, stages if it must, reserves the image's file name,
 * and then lets the tool write into that reserved file. The device and inode noted at the
 * reservation decide later whether a failed image may be deleted. Staging ties the temporary
 * copies to an object's lifetime, so they go on success and on a throw alike.
 */
#include "actions/diskimages/DiskImageMaking.h"

#include "actions/archives/ArchiveCreation.h"
#include "actions/archives/ArchiveNames.h"
#include "actions/archives/ArchiveTools.h"
#include "core/fileops/FileCopier.h"
#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DiskImage {
namespace {

void noProgress(qint64) {}
bool neverCancelled() { return false; }

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
};

// Uses lstat, so a symbolic link that has taken the path's place is seen as itself and does not
// pass for its target. Empty when the path cannot be examined.
std::optional<Identity> identity(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size};
}

// Removes the image file only while it is the one this job made.
void removeOwn(const QByteArray& path, const Identity& made)
{
    const std::optional<Identity> now = identity(path);
    // Size is not compared, since the tool changes it while writing; device and inode stay the
    // same as long as the file is written in place.
    if (now && now->device == made.device && now->inode == made.inode)
        ::unlink(path.constData());
}

void refuseName(const QString& name)
{
    // The name is also the staging folder's: "/", "." or ".." would reach
    // beyond the folder made for it.
    for (const QString& checked : {name, name + u'.' + kExtension}) {
        // Both forms are needed: ".." turns into the ordinary name "...iso" once the extension is
        // on, while a name that just fits alone can be too long with four more characters.
        if (const NameFault fault = nameFault(checked); fault != NameFault::none)
            throw Error(localized(u"“%1” can't be a file name: %2"_s).arg(checked, nameFaultReason(fault)));
    }
}

// The folder `name` inside a new private temporary folder, the sources
// copied into it; the container goes when this does, by its own path.
class Staging {
public:
    Staging(const QList<QUrl>& sources, const QString& name)
        : container_(QDir::tempPath() + u"/tarnwick-dmg-XXXXXX"_s)
    {
        if (!container_.isValid())
            throw Error(localized(u"A staging folder couldn't be made: %1."_s).arg(container_.errorString()));
        folder_ = nativePath(container_.path() + u'/' + name);
        if (makeFolder(folder_, 0700) != 0) {
            // errno is saved first because building the message may make calls that overwrite it.
            const int code = errno;
            throw PosixError(code, localized(u"A staging folder couldn't be made: %1."_s).arg(errorReason(code)));
        }
        for (const QUrl& source : sources) {
            const QUrl copy = fileURL(folder_ + '/' + nativePath(lastPathComponent(source)));
            // If a copy throws, the constructor ends early, but container_ is already complete, so
            // its destructor still removes the folder with the copies made so far.
            FileCopier::copy(source, copy, true, noProgress, neverCancelled);
        }
    }

    QString folder() const { return pathText(folder_); }

private:
    QTemporaryDir container_;
    QByteArray folder_;
};

} // namespace

QString defaultName(const QList<QUrl>& sources)
{
    return sources.size() == 1 ? nameWithoutExtension(sources.first()) : u"Archive"_s;
}

QUrl make(const Request& request, Format format, const QString& tool)
{
    // From here on the format plays no part: compressed and readOnly give the same ISO.
    if (format == Format::readWrite || format == Format::sparse)
        throw Error(localized(u"Read-write disk images can't be made on this computer."_s));
    refuseName(request.name);
    // Declared outside the branch so that the copies outlive it and are still there when the tool
    // reads them.
    std::optional<Staging> staging;
    QString source;
    if (request.sources.size() == 1) {
        source = localPath(request.sources.first());
    } else {
        staging.emplace(request.sources, request.name);
        source = staging->folder();
    }
    const QUrl image = Archive::uniqueURL(childURL(request.folder, request.name + u'.' + kExtension));
    const QByteArray imagePath = nativePath(image);
    // uniqueURL only picks a name; creating the file claims it. Should another program take the
    // name in between, this fails and the tool never runs.
    if (const int code = createFile(imagePath, 0644); code != 0)
        throw PosixError(code, localized(u"The disk image couldn't be made: %1."_s).arg(errorReason(code)));
    // Must come before the tool runs, as it records which file is this job's own. Without it
    // neither cleanup below deletes anything.
    const std::optional<Identity> made = identity(imagePath);
    try {
        Archive::run(tool, {u"-as"_s, u"mkisofs"_s, u"-quiet"_s, u"-V"_s, Archive::volumeName(request.name), u"-J"_s,
                            u"-R"_s, u"-o"_s, localPath(image), source});
    } catch (...) {
        if (made)
            removeOwn(imagePath, *made);
        throw;
    }
    // A tool that says it succeeded but wrote nothing leaves the empty file
    // made here, which is no image.
    if (const std::optional<Identity> now = identity(imagePath); made && now && now->size == 0) {
        // removeOwn looks at the path again, so a file that replaced the empty one since the size
        // check stays.
        removeOwn(imagePath, *made);
        throw Error(localized(u"The disk image didn't appear."_s));
    }
    return image;
}

} // namespace tarnwick::DiskImage
