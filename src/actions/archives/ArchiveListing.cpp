#include "actions/archives/ArchiveListing.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTools.h"
#include "actions/archives/EngineListing.h"
#include "actions/archives/LibarchiveListing.h"
#include "actions/archives/SingleDecompressors.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include <sys/stat.h>

namespace tarnwick::Archive {
namespace {

using namespace ArchiveEngines;

QList<Entry> readable(QList<Entry> found, const QUrl& archive)
{
    if (found.isEmpty())
        throw ArchiveError::notReadable(displayName(archive));
    return found;
}

std::optional<QDateTime> modificationDate(const QUrl& file)
{
    struct stat status {};
    if (::stat(nativePath(file).constData(), &status) != 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000
                                          + status.st_mtim.tv_nsec / 1'000'000);
}

Entry singleEntry(const QUrl& archive, Single kind)
{
    Entry entry;
    entry.path = outputName(archive);
    if (kind == Single::gzip)
        entry.size = gzipSize(archive).value_or(0);
    entry.date = modificationDate(archive);
    return entry;
}

// 7-Zip and lsar mark link members of 7z and ZIP archives without printing
// their targets; the target is the member's content, read to standard output
// so nothing touches the disk. 7-Zip takes member names as wildcards, so a
// name holding one is left unread rather than risk reading several members.
// A target that cannot be read stays unknown, which extraction refuses.
std::optional<QString> sevenZipLinkTarget(const SevenZip& tool, const QString& archive,
                                          const Entry& entry)
{
    if (entry.path.contains(u'*') || entry.path.contains(u'?'))
        return std::nullopt;
    try {
        return run(tool.executable, {QStringLiteral("x"), QStringLiteral("-so"), QStringLiteral("-p"),
                                     archive, QStringLiteral("--"), entry.path});
    } catch (const ArchiveError&) {
        return std::nullopt;  // encrypted, say: the listing stands, the target stays unknown
    }
}

std::optional<QString> unarLinkTarget(const Unar& tool, const QString& archive, qint64 index)
{
    try {
        return run(tool.unar, {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-"),
                               QStringLiteral("-i"), archive, QString::number(index)});
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

} // namespace

QList<Entry> entries(const QUrl& archive, const Locate& locate)
{
    const Tool chosen = tool(archive, locate);
    try {
        return entries(archive, chosen);
    } catch (const ArchiveError& error) {
        // Only what libarchive could not read goes to another engine: a file
        // that is no archive file at all (a pipe) is read by none.
        if (!std::holds_alternative<Bsdtar>(chosen) || error.kind() != ArchiveError::Kind::toolFailed)
            throw;
        const std::optional<Tool> fallback = fallbackTool(locate);
        if (!fallback)
            throw;
        return entries(archive, *fallback);
    }
}

QList<Entry> entries(const QUrl& archive, const Tool& tool)
{
    const QString path = localPath(archive);
    if (const auto* sevenZip = std::get_if<SevenZip>(&tool)) {
        QList<Entry> found = parseSevenZipList(run(
            sevenZip->executable, {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-p"), path}));
        for (Entry& entry : found) {
            if (entry.isLink && !entry.linkTarget)
                entry.linkTarget = sevenZipLinkTarget(*sevenZip, path, entry);
        }
        return readable(std::move(found), archive);
    }
    if (const auto* unar = std::get_if<Unar>(&tool)) {
        QList<Entry> found;
        for (IndexedEntry& indexed : parseLsarJSON(run(unar->lsar, {QStringLiteral("-j"), path}).toUtf8())) {
            if (indexed.entry.isLink && !indexed.entry.linkTarget)
                indexed.entry.linkTarget = unarLinkTarget(*unar, path, indexed.index);
            found.append(std::move(indexed.entry));
        }
        return readable(std::move(found), archive);
    }
    if (const auto* single = std::get_if<Single>(&tool))
        return {singleEntry(archive, *single)};
    return libarchiveEntries(archive);
}

} // namespace tarnwick::Archive
