/*
 * Builds the values a file list shows from one `statx` answer, the entry's name and its folder's
 * hidden list. `read` takes a path apart and joins the `readEntry` route, where a caller that
 * already has the parts, or an open folder, comes in directly. The extension, lowered once,
 * decides both package and application. The only state that changes between reads here is the
 * hidden-name cache, guarded by `mutex_`; `readTarget` is static and stays apart from it.
 */
#include "platform/files/FileResources.h"

#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathExtension.h"


#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace tarnwick {
namespace {

// Folders the Mac shows as one file; the one list of them.
constexpr std::array<QLatin1StringView, 24> kPackageExtensions{
    QLatin1StringView("app"),          QLatin1StringView("appex"),
    QLatin1StringView("band"),         QLatin1StringView("bundle"),
    QLatin1StringView("component"),    QLatin1StringView("fcpbundle"),
    QLatin1StringView("framework"),    QLatin1StringView("imovielibrary"),
    QLatin1StringView("kext"),         QLatin1StringView("logicx"),
    QLatin1StringView("mdimporter"),   QLatin1StringView("photoslibrary"),
    QLatin1StringView("playground"),   QLatin1StringView("plugin"),
    QLatin1StringView("prefpane"),     QLatin1StringView("qlgenerator"),
    QLatin1StringView("rtfd"),         QLatin1StringView("saver"),
    QLatin1StringView("sparsebundle"), QLatin1StringView("vst"),
    QLatin1StringView("vst3"),         QLatin1StringView("xcodeproj"),
    QLatin1StringView("xcworkspace"),  QLatin1StringView("xpc"),
};

// `ext`: the name's extension in lower case.
bool isPackageExtension(const QString& ext)
{
    return std::find(kPackageExtensions.cbegin(), kPackageExtensions.cend(), ext)
        != kPackageExtensions.cend();
}

// `ext`: the name's extension in lower case.
bool isApplication(const struct statx& status, const QString& ext)
{
    // The status is the entry's own, so a symbolic link is neither a folder nor a regular file and
    // ends as no application, whatever its name.
    if (S_ISDIR(status.stx_mode))
        return ext == u"app";
    if (!S_ISREG(status.stx_mode))
        return false;
    // One execute bit of the three is enough: 0744 & 0111 is 0100, so that AppImage counts, while
    // 0644 & 0111 is 0 and does not. A desktop file needs no such bit.
    return ext == u"desktop" || (ext == u"appimage" && (status.stx_mode & 0111) != 0);
}

QDateTime utcDate(const struct statx_timestamp& time)
{
    // Nanoseconds are cut to whole milliseconds. They count forward even before 1970, so adding
    // them is right there too: -1 s and 750,000,000 ns give -1000 + 750 = -250 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000,
                                          Qt::UTC);
}

QString lastComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The root is its own name; cutting after its slash would leave an empty one.
    if (path == u"/")
        return path;
    return slash < 0 ? path : path.sliced(slash + 1);
}

// Purely textual, nothing is resolved: "a" gives ".", "/a" gives "/", and "/a/b" gives "/a".
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.first(slash);
}

} // namespace

bool isPackageName(QStringView name)
{
    return isPackageExtension(pathExtension(name).toLower());
}

std::optional<FileResources::Values> FileResources::read(const QString& path)
{
    return readEntry(nativePath(path), folderOf(path), lastComponent(path));
}

std::optional<FileResources::Values> FileResources::readEntry(const QByteArray& path,
                                                              const QString& folder,
                                                              const QString& name)
{
    return readEntry(path, folder, name, EntryReading{});
}

std::optional<FileResources::Values> FileResources::readEntry(const QByteArray& path,
                                                              const QString& folder,
                                                              const QString& name,
                                                              const EntryReading& reading)
{
    if (path.isEmpty())
        return std::nullopt;
    // The name ends the path, so it ends with the path's own closing zero.
    const QByteArrayView nativeName =
        path == "/" ? QByteArrayView(path) : QByteArrayView(path).sliced(path.lastIndexOf('/') + 1);
    // With a folder descriptor only the last component is looked up, relative to that folder. The
    // root has no name inside a folder, so it is read by its whole path.
    const bool byName = reading.folder != AT_FDCWD && path != "/";
    // Only what a file list shows is asked for: the file system may skip the rest.
    struct statx status {};
    if (::statx(reading.folder, byName ? nativeName.data() : path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &status)
        != 0)
        return std::nullopt;

    const bool isDirectory = S_ISDIR(status.stx_mode);
    const QString ext = pathExtension(name).toLower();
    Values values;
    values.name = displayText(nativeName, name);
    values.isDirectory = isDirectory;
    values.isPackage = isDirectory && isPackageExtension(ext);
    values.isSymbolicLink = S_ISLNK(status.stx_mode);
    // A leading dot settles it, so such names never reach the lock or the hidden list.
    values.isHidden = name.startsWith(u'.') || isListedHidden(folder, name);
    values.isApplication = isApplication(status, ext);
    if (!isDirectory) {
        values.fileSize = qint64(status.stx_size);
        // The mask tells which fields were really filled in. Blocks are counted in units of 512
        // bytes whatever the volume's own block size, so 8 blocks are 4096 bytes.
        if (status.stx_mask & STATX_BLOCKS)
            values.totalFileAllocatedSize = qint64(status.stx_blocks) * 512;
    }
    if (status.stx_mask & STATX_MTIME)
        values.contentModificationDate = utcDate(status.stx_mtime);
    if (status.stx_mask & STATX_BTIME)
        values.creationDate = utcDate(status.stx_btime);
    // Folders get their type before `reading.contentType` is asked, so turning the lookup off
    // affects other entries only.
    if (isDirectory)
        values.contentType = ContentType::folder();
    else if (reading.contentType)
        values.contentType = contentTypes_.forFileName(name);
    values.isAliasFile = false;
    return values;
}

std::optional<FileResources::Target> FileResources::readTarget(const QString& path)
{
    struct statx status {};
    const QByteArray encoded = nativePath(path);
    if (::statx(AT_FDCWD, encoded.constData(), AT_NO_AUTOMOUNT, STATX_TYPE, &status) != 0)
        return std::nullopt;
    // Something that is there but is no folder answers with both flags false, which differs from
    // no value, the answer for a path that leads nowhere.
    if (!S_ISDIR(status.stx_mode))
        return Target{};
    // Whether a folder is a package is told by the name it really has.
    const QByteArray resolved = canonicalPath(encoded);
    // A link "Tool" to "/x/Tool.app" is thus a package although its own name has no extension. If
    // the path cannot be resolved, it still counts as a folder but not as a package.
    return Target{true, !resolved.isEmpty() && isPackageName(lastComponent(pathText(resolved)))};
}

bool FileResources::isListedHidden(const QString& folder, const QString& name)
{
    // Held while the list is read as well, so two threads asking about the same new folder cannot
    // both read it.
    std::lock_guard lock(mutex_);
    // Compares the address and length of the text, not its characters. An equal text stored
    // elsewhere only costs the hash lookup below, not another reading of the list.
    if (!lastFolder_ || folder.constData() != lastFolder_->constData() || folder.size() != lastFolder_->size()) {
        auto names = hiddenNames_.find(folder);
        // An empty set is stored too, so a folder that hides nothing is not read again.
        if (names == hiddenNames_.end())
            names = hiddenNames_.insert(folder, HiddenList::names(folder));
        lastFolder_ = folder;
        lastHiddenNames_ = *names;
    }
    // Most folders list nothing: no name need be hashed to know.
    return !lastHiddenNames_.isEmpty() && lastHiddenNames_.contains(name);
}

QString pathExtension(QStringView fileName)
{
    return pathExtensionView(fileName).toString();
}

} // namespace tarnwick
