// What the file menu needs to know of the clicked items from the disk.

#include "ui/fileviews/FileContextMenu.h"

#include "actions/opening/OpeningPlan.h"
#include "agent/services/DriveLinks.h"
#include "core/files/ArchiveExtensions.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "core/listing/ImageSequence.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "remote/lucidlink/LucidLink.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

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

QString lowerExtension(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.sliced(dot + 1).toLower() : QString();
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

// A folder by the row's listing (links by what they lead to, packages not),
// else by the disk, that is no archive by its name.
bool isEnterableFolder(const QUrl& url, const FileItem* row)
{
    if (ArchiveEngines::knownExtensions().contains(lowerExtension(url)) || ArchiveEngines::compoundExtension(url))
        return false;
    return row ? row->isDirectory && !row->isPackage : Opening::isFolderURL(url);
}

} // namespace

Environment Environment::system()
{
    return {fileURL(QDir::homePath()), [] { return readMountTable(); }};
}

bool isArchiveFile(const QUrl& url)
{
    return ArchiveEngines::isArchiveName(lastPathComponent(url).toLower());
}

bool isVideoFile(const QUrl& url)
{
    const QString extension = lowerExtension(url);
    if (!videoExtensions().contains(extension))
        return false;
    // Linux keeps no dataless placeholders, so a ".ts" is always read.
    return extension != QStringLiteral("ts") || isTransportStream(url);
}

bool isSequenceFrame(const QUrl& url, const DisplayRows& rows)
{
    const QString extension = lowerExtension(url);
    if (!sequenceExtensions().contains(extension))
        return false;
    if (singleFrameExtensions().contains(extension))
        return true;
    const std::optional<ImageSequence::FrameName> frame = ImageSequence::parseFrameName(lastPathComponent(url));
    if (!frame)
        return false;
    return std::ranges::any_of(rows, [&](const FileItem& item) {
        if (item.isParentLink || item.url == url)
            return false;
        const std::optional<ImageSequence::FrameName> other = ImageSequence::parseFrameName(item.name);
        return other && other->prefix == frame->prefix && other->ext.toLower() == frame->ext.toLower();
    });
}

bool allOnLucidFilespace(const QList<QUrl>& urls, const QList<MountEntry>& mounts)
{
    return std::ranges::all_of(urls, [&](const QUrl& url) { return LucidLink::mountPoint(url, mounts).has_value(); });
}

Facts gather(const QList<QUrl>& urls, const DisplayRows& rows, const Environment& environment)
{
    constexpr qsizetype kSequenceTests = 20;
    Facts facts;
    for (const QUrl& url : urls) {
        for (const QString& tag : finderTags(localPath(url)))
            facts.tags.insert(tag);
    }
    // The listing already told which rows are folders.
    QHash<QUrl, const FileItem*> listed;
    listed.reserve(rows.size());
    for (const FileItem& item : rows)
        listed.insert(item.url, &item);
    facts.enterableFolder = std::ranges::any_of(urls, [&](const QUrl& url) { return isEnterableFolder(url, listed.value(url)); });
    facts.sequence = std::ranges::any_of(urls.first(std::min(urls.size(), kSequenceTests)),
                                         [&](const QUrl& url) { return isSequenceFrame(url, rows); });
    for (auto url = urls.crbegin(); url != urls.crend() && !facts.video; ++url) {
        if (isVideoFile(*url))
            facts.video = *url;
    }
    for (const QUrl& url : urls) {
        if (!isArchiveFile(url))
            continue;
        ++facts.archives;
        if (!facts.archiveFile) {
            const std::optional<EntryStatus> status = targetStatus(nativePath(url));
            if (status && !status->isFolder())
                facts.archiveFile = url;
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
