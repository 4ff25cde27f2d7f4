/*
 * Chooses the program that reads an archive from its file name and finds the optional ones on
 * disk. tool tests groups of extensions in a fixed order and throws Failure when the needed
 * program is missing. fallbackTool serves callers whose first try with bsdtar failed. Lookups go
 * through the Locate passed in, which is find in normal use.
 */
#include "actions/archives/ArchiveEngines.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/process/ToolFolders.h"
#include "platform/text/Localization.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::ArchiveEngines {
namespace {

bool isExecutableFile(const QString& path)
{
    // stat follows links, so a link to a program counts. The regular-file test rules out folders,
    // whose execute bit means something else, and AT_EACCESS checks the effective user, not the
    // real one.
    const QByteArray native = nativePath(path);
    struct stat status {};
    return ::stat(native.constData(), &status) == 0 && S_ISREG(status.st_mode)
           && ::faccessat(AT_FDCWD, native.constData(), X_OK, AT_EACCESS) == 0;
}

} // namespace

// The base class is built first, so the message uses both parameters before they are moved into
// the members.
Failure::Failure(QString extension, QStringList engines)
    : Error(localized(QStringLiteral(".%1 files need %2, which is not installed. Settings ▸ Tools "
                                     "▸ Archive engines shows what Tarnwick finds."))
                .arg(extension, engines.join(QStringLiteral(" or ")))),
      extension_(std::move(extension)), engines_(std::move(engines))
{
}

std::optional<QString> find(const QString& name)
{
    for (const QString& folder : ToolFolders::searchFolders()) {
        const QString candidate = folder + u'/' + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> sevenZipURL(const Locate& locate)
{
    for (const char* name : {"7zz", "7z", "7za"}) {
        if (std::optional<QString> found = locate(QString::fromLatin1(name)))
            return found;
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> unarURLs(const Locate& locate)
{
    std::optional<QString> lsar = locate(QStringLiteral("lsar"));
    std::optional<QString> unar = locate(QStringLiteral("unar"));
    if (!lsar || !unar)
        return std::nullopt;
    return std::pair(*lsar, *unar);
}

// Finding nothing is no error here: the caller gets none and can rethrow bsdtar's own failure.
std::optional<Tool> fallbackTool(const Locate& locate)
{
    if (std::optional<QString> sevenZip = sevenZipURL(locate))
        return SevenZip{*sevenZip};
    if (std::optional<std::pair<QString, QString>> unar = unarURLs(locate))
        return Unar{unar->first, unar->second};
    return std::nullopt;
}

Tool tool(const QUrl& archive, const Locate& locate)
{
    // Settled before the last extension is looked at alone, which could otherwise match a
    // single-file decompressor.
    if (compoundExtension(archive))
        return Bsdtar{};
    const QString extension = pathExtension(lastPathComponent(archive)).toLower();
    if (bsdtarExtensions().contains(extension) || compressedTarExtensions().contains(extension))
        return Bsdtar{};
    if (const auto single = singleExtensions().constFind(extension);
        single != singleExtensions().cend()) {
        // Only zstd and lz4 are optional; the other decompressors are returned unchecked. The raw
        // value serves both as the program's name and as the engine named in the Failure.
        if (*single == Single::zstd || *single == Single::lz4) {
            const QString name = rawValue(*single);
            if (!locate(name))
                throw Failure(extension, {name});
        }
        return *single;
    }
    // Both are looked up whatever the extension, before the tests below.
    const std::optional<QString> sevenZip = sevenZipURL(locate);
    const std::optional<std::pair<QString, QString>> unar = unarURLs(locate);
    if (sevenZipExtensions().contains(extension)) {
        if (!sevenZip)
            throw Failure(extension, {kSevenZipName});
        return SevenZip{*sevenZip};
    }
    if (unarExtensions().contains(extension)) {
        if (!unar)
            throw Failure(extension, {kUnarName});
        return Unar{unar->first, unar->second};
    }
    // 7-Zip wins when both are installed, and the Failure names both because either would do.
    if (eitherExtensions().contains(extension)) {
        if (sevenZip)
            return SevenZip{*sevenZip};
        if (unar)
            return Unar{unar->first, unar->second};
        throw Failure(extension, {kSevenZipName, kUnarName});
    }
    return Bsdtar{};
}

} // namespace tarnwick::ArchiveEngines
