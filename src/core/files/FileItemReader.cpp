#include "core/files/FileItemReader.h"

#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"

#include <QSet>

#include <cerrno>

namespace tarnwick {
namespace {

// Slide and PDF extensions make a document even where the system knows no
// type for them.
bool isDocumentExtension(const QString& ext)
{
    static const QSet<QString> extensions{
        QStringLiteral("pdf"),  QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("pptm"), QStringLiteral("pps"),  QStringLiteral("ppsx"),
        QStringLiteral("pot"),  QStringLiteral("potx"), QStringLiteral("potm"),
        QStringLiteral("ppsm"), QStringLiteral("key"),  QStringLiteral("odp"),
    };
    return extensions.contains(ext);
}

} // namespace

FileItemReader::FileItemReader(std::atomic<bool>& attributesRefused, Detail detail)
    : attributesRefused_(attributesRefused), detail_(detail)
{
}

FileItem FileItemReader::read(const QUrl& url)
{
    const QString path = url.isLocalFile() ? withoutTrailingSlashes(localPath(url)) : QString();
    return build(url, path, nativePath(path), displayName(url), resources_.read(path));
}

FileItem FileItemReader::readEntry(const QString& folder, const QByteArray& folderBytes,
                                   QByteArrayView name, int descriptor)
{
    const QString nameText = pathText(name);
    const QString path = childPath(folder, nameText);
    QByteArray bytes;
    bytes.reserve(folderBytes.size() + 1 + name.size());
    bytes.append(folderBytes);
    if (!folderBytes.endsWith('/'))
        bytes.append('/');
    bytes.append(name);
    return build(fileURL(bytes, path), path, bytes, displayText(name, nameText),
                 resources_.readEntry(bytes, folder, nameText, {descriptor, detail_ == Detail::whole}));
}

FileItem FileItemReader::member(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
                               bool isSymlink)
{
    return FileItem(entry, url, size, isSymlink, memberTypes_,
                    [this](const FileResources::Values& values) { return kindText(&values, false); });
}

FileItem FileItemReader::build(const QUrl& url, const QString& path, const QByteArray& bytes,
                               const QString& lastComponent,
                               const std::optional<FileResources::Values>& readValues)
{
    FileItem item;
    item.url = url;
    // When nothing can be read, every value is missing and takes its fallback.
    FileResources::Values values = readValues.value_or(FileResources::Values{});

    item.name = values.name.value_or(lastComponent);
    const bool whole = detail_ == Detail::whole;
    if (whole) {
        item.nameKey = NameSortKey::of(item.name);
        item.foldedName = FoldedName::of(item.name);
    }
    item.isSymlink = values.isSymbolicLink.value_or(false);
    if (item.isSymlink) {
        const auto target = FileResources::readTarget(path);
        item.isDirectory = target && target->isDirectory;
        item.isPackage = target && target->isPackage;
        // A link's own name says nothing of a folder it leads to: "Album.jpg"
        // may lead to a folder of pictures, which is no picture itself.
        if (item.isDirectory)
            values.contentType.reset();
    } else {
        item.isDirectory = values.isDirectory.value_or(false);
        item.isPackage = values.isPackage.value_or(false);
    }
    item.isHidden = values.isHidden.value_or(lastComponent.startsWith(u'.'));
    item.isApplication = values.isApplication.value_or(false);
    item.size = values.fileSize.value_or(values.totalFileAllocatedSize.value_or(0));
    item.dateModified = values.contentModificationDate.value_or(distantPast());
    item.dateCreated = values.creationDate.value_or(distantPast());
    item.dateAdded = values.addedToDirectoryDate;

    item.ext = extension(lastComponent);
    if (!whole)
        return item;
    item.kind = kindText(readValues ? &values : nullptr, item.isDirectory);

    const std::optional<QSet<QString>> attributeNames = this->attributeNames(bytes);
    item.tags = finderTags(path, attributeNames);
    item.tagSortRank = FileItem::tagRank(item.tags);
    item.comment = readFinderComment(path, attributeNames);

    const std::optional<ContentType>& type = values.contentType;
    item.isImage = type && type->isImage;
    item.isVideo = type && type->isMovie;
    item.isDocument = (type && (type->isPDF || type->isPresentation)) || isDocumentExtension(item.ext);
    return item;
}

std::optional<QSet<QString>> FileItemReader::attributeNames(const QByteArray& bytes)
{
    // A volume without attributes has none to list for any of its items.
    if (attributesRefused_.load(std::memory_order_relaxed))
        return QSet<QString>();
    AttributeNames listed = listExtendedAttributeNames(bytes);
    if (listed.error == ENOTSUP) {
        attributesRefused_.store(true, std::memory_order_relaxed);
        return QSet<QString>();
    }
    return std::move(listed.names);
}

QString FileItemReader::extension(const QString& lastComponent)
{
    const QString ext = pathExtension(lastComponent).toLower();
    return *extensions_.insert(ext);
}

QString FileItemReader::kindText(const FileResources::Values* values, bool isDirectory)
{
    std::optional<QString> text;
    if (values) {
        const QString key = FileItem::kindTextKey(*values);
        auto known = kindTexts_.constFind(key);
        if (known == kindTexts_.cend())
            known = kindTexts_.insert(key, FileItem::kindText(*values));
        text = *known;
    }
    if (text)
        return *text;
    QString& fallback = isDirectory ? folderKind_ : documentKind_;
    if (fallback.isNull())
        fallback = FileItem::fallbackKind(isDirectory);
    return fallback;
}

} // namespace tarnwick
