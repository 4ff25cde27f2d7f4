// What the file menu needs to know of the clicked items from the disk.

#include "ui/fileviews/FileContextMenu.h"

#include "actions/opening/OpeningPlan.h"
#include "core/files/ArchiveExtensions.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "core/listing/ImageSequence.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "remote/lucidlink/LucidLink.h"
#include "remote/sharing/DriveLinks.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <vector>

namespace tarnwick::FileContextMenu {
namespace {

const QSet<QString>& videoExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("mov"), QStringLiteral("mp4"),  QStringLiteral("m4v"),  QStringLiteral("mxf"),
        QStringLiteral("avi"), QStringLiteral("mkv"),  QStringLiteral("webm"), QStringLiteral("mpg"),
        QStringLiteral("mpeg"), QStringLiteral("mts"), QStringLiteral("m2ts"), QStringLiteral("3gp"),
        QStringLiteral("hevc"), QStringLiteral("ts"),  QStringLiteral("vob"),  QStringLiteral("dv"),
        QStringLiteral("mod"), QStringLiteral("tod"),  QStringLiteral("3g2"),  QStringLiteral("m2v"),
    };
    return extensions;
}

const QSet<QString>& sequenceExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("exr"), QStringLiteral("sxr"), QStringLiteral("png"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("hdr"),
        QStringLiteral("psd"), QStringLiteral("tga"), QStringLiteral("bmp"),  QStringLiteral("gif"),
        QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("dpx"), QStringLiteral("cin"),
    };
    return extensions;
}

const QSet<QString>& singleFrameExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("exr"), QStringLiteral("sxr"), QStringLiteral("dpx"),
                                          QStringLiteral("cin")};
    return extensions;
}

// An item's name, taken apart once for all the tests that look at it.
struct ItemName {
    QString name;      // the last path component
    QString lower;     // the same, lower-cased
    QString extension; // lower-cased, after the name's last dot; empty when it has none
};

ItemName itemName(const QUrl& url)
{
    QString name = lastPathComponent(url);
    const qsizetype dot = name.lastIndexOf(u'.');
    QString extension = dot >= 0 ? name.sliced(dot + 1).toLower() : QString();
    QString lower = name.toLower();
    return {std::move(name), std::move(lower), std::move(extension)};
}

// A transport stream repeats its sync byte every 188 bytes.
bool isTransportStream(const QUrl& url)
{
    constexpr qint64 kPacket = 188;
    QFile file;
    if (openRegularFile(file, nativePath(url)) != ContentOpen::opened)
        return false;
    const QByteArray head = file.read(kPacket + 1);
    return head.size() == kPacket + 1 && uchar(head[0]) == 0x47 && uchar(head[kPacket]) == 0x47;
}

// The row that lists each item, none for an item no row lists. The items
// are looked up from the rows, read in the listing's order, so that every
// row's URL is read once and one after the other; an item that stands twice
// among them has the row of its first place.
std::vector<const FileItem*> listedRows(const QList<QUrl>& urls, const DisplayRows& rows)
{
    QHash<QUrl, qsizetype> firstPlace;
    firstPlace.reserve(urls.size());
    for (qsizetype at = urls.size() - 1; at >= 0; --at)
        firstPlace.insert(urls[at], at);
    std::vector<const FileItem*> listed(size_t(urls.size()), nullptr);
    rows.forEachItem([&](const FileItem& item) {
        if (const auto found = firstPlace.constFind(item.url); found != firstPlace.cend())
            listed[size_t(*found)] = &item;
    });
    for (qsizetype at = 0; at < urls.size(); ++at) {
        if (!listed[size_t(at)])
            listed[size_t(at)] = listed[size_t(firstPlace.value(urls[at]))];
    }
    return listed;
}

// No archive by its name: the row's listing (links by what they lead to,
// packages not), else the disk, tells whether it is a folder. A row that
// lists a file answers before the name is looked at, as most items are
// files.
bool isEnterableFolder(const QUrl& url, const ItemName& name, const FileItem* row)
{
    if (row && !(row->isDirectory && !row->isPackage))
        return false;
    if (ArchiveEngines::knownExtensions().contains(name.extension) || ArchiveEngines::compoundExtension(name.lower))
        return false;
    return row || Opening::isFolderURL(url);
}

bool isArchive(const ItemName& name)
{
    return ArchiveEngines::isArchiveName(name.lower);
}

bool isVideo(const QUrl& url, const ItemName& name)
{
    if (!videoExtensions().contains(name.extension))
        return false;
    // Linux keeps no dataless placeholders, so a ".ts" is always read.
    return name.extension != QStringLiteral("ts") || isTransportStream(url);
}

bool isSequence(const QUrl& url, const ItemName& name, const DisplayRows& rows)
{
    if (!sequenceExtensions().contains(name.extension))
        return false;
    if (singleFrameExtensions().contains(name.extension))
        return true;
    const std::optional<ImageSequence::FrameName> frame = ImageSequence::parseFrameName(name.name);
    if (!frame)
        return false;
    return std::ranges::any_of(rows, [&](const FileItem& item) {
        if (item.isParentLink || item.url == url)
            return false;
        const std::optional<ImageSequence::FrameName> other = ImageSequence::parseFrameName(item.name);
        return other && other->prefix == frame->prefix && other->ext.toLower() == frame->ext.toLower();
    });
}

} // namespace

Environment Environment::system()
{
    return {fileURL(QDir::homePath()), [] { return readMountTable(); }};
}

bool isArchiveFile(const QUrl& url)
{
    return isArchive(itemName(url));
}

bool isVideoFile(const QUrl& url)
{
    return isVideo(url, itemName(url));
}

bool isSequenceFrame(const QUrl& url, const DisplayRows& rows)
{
    return isSequence(url, itemName(url), rows);
}

bool allOnLucidFilespace(const QList<QUrl>& urls, const QList<MountEntry>& mounts)
{
    return std::ranges::all_of(urls, [&](const QUrl& url) { return LucidLink::mountPoint(url, mounts).has_value(); });
}

Facts gather(const QList<QUrl>& urls, const DisplayRows& rows, const Environment& environment)
{
    constexpr qsizetype kSequenceTests = 20;
    Facts facts;
    QList<QByteArray> paths;
    QList<ItemName> names;
    paths.reserve(urls.size());
    names.reserve(urls.size());
    for (const QUrl& url : urls) {
        paths.append(nativePath(url));
        names.append(itemName(url));
    }
    facts.tags = anyFinderTags(paths);
    // The listing already told which rows are folders.
    const std::vector<const FileItem*> listed = listedRows(urls, rows);
    for (qsizetype at = 0; at < urls.size() && !facts.enterableFolder; ++at)
        facts.enterableFolder = isEnterableFolder(urls[at], names[at], listed[size_t(at)]);
    for (qsizetype at = 0; at < std::min(urls.size(), kSequenceTests) && !facts.sequence; ++at)
        facts.sequence = isSequence(urls[at], names[at], rows);
    for (qsizetype at = urls.size() - 1; at >= 0 && !facts.video; --at) {
        if (isVideo(urls[at], names[at]))
            facts.video = urls[at];
    }
    for (qsizetype at = 0; at < urls.size(); ++at) {
        if (!isArchive(names[at]))
            continue;
        ++facts.archives;
        if (!facts.archiveFile) {
            const std::optional<EntryStatus> status = targetStatus(nativePath(urls[at]));
            if (status && !status->isFolder())
                facts.archiveFile = urls[at];
        }
    }
    if (urls.isEmpty())
        return facts;
    const QList<MountEntry> mounts = environment.mounts ? environment.mounts() : QList<MountEntry>();
    facts.lucid = LucidLink::toolLocation() && allOnLucidFilespace(urls, mounts);
    if (!facts.lucid)
        facts.driveLinks = Agent::driveLinks(urls, environment.cloudStorage);
    if (!facts.lucid && !facts.driveLinks)
        facts.share = ShareService::linkStatus(urls.first(), environment.cloudStorage, mounts);
    return facts;
}

} // namespace tarnwick::FileContextMenu
