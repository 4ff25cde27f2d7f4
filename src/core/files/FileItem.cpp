#include "core/files/FileItem.h"

#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick {
namespace {

// What the Kind column shows when the content type has no description.
QString folderKind() { return localized("Folder"); }
QString documentKind() { return localized("Document"); }

struct KindTextCache {
    std::mutex mutex;
    QHash<QString, QString> texts;
};

KindTextCache& kindTextCache()
{
    static KindTextCache cache;
    return cache;
}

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

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

const QDateTime& distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

FileItem::FileItem(const QUrl& url)
{
    FileResources resources;
    *this = read(url, resources);
}

FileItem FileItem::read(const QUrl& url, FileResources& resources)
{
    FileItem item;
    item.url = url;
    const QString path = url.isLocalFile() ? withoutTrailingSlashes(localPath(url)) : QString();
    const QString lastComponent = displayName(url);
    // When nothing can be read, every value is missing and takes its fallback.
    const std::optional<FileResources::Values> readValues = resources.read(path);
    FileResources::Values values = readValues.value_or(FileResources::Values{});

    item.name = values.name.value_or(lastComponent);
    item.nameKey = NameSortKey::of(item.name);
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

    const QString fallbackKind = item.isDirectory ? folderKind() : documentKind();
    item.kind = readValues ? kindText(values).value_or(fallbackKind) : fallbackKind;
    item.ext = pathExtension(lastComponent).toLower();

    const std::optional<QSet<QString>> attributeNames = extendedAttributeNames(path);
    item.tags = finderTags(path, attributeNames);
    item.tagSortRank = tagRank(item.tags);
    item.comment = readFinderComment(path, attributeNames);

    const std::optional<ContentType>& type = values.contentType;
    item.isImage = type && type->isImage;
    item.isVideo = type && type->isMovie;
    item.isDocument = (type && (type->isPDF || type->isPresentation)) || isDocumentExtension(item.ext);
    return item;
}

FileItem::FileItem(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
                   bool isSymlink)
    : url(url), isSymlink(isSymlink)
{
    name = entry.name();
    isDirectory = entry.isDirectory;
    isHidden = name.startsWith(u'.');
    this->size = size.value_or(entry.size);
    dateModified = entry.date.value_or(distantPast());
    dateCreated = dateModified;
    ext = pathExtension(displayName(url)).toLower();
    if (isDirectory) {
        // A folder named like a picture is still a folder.
        kind = folderKind();
        return;
    }
    const std::optional<ContentType> type = ContentType::forExtension(ext);
    // Through the shared description cache: a listing of many members of one
    // type would otherwise read the same slow description for each.
    FileResources::Values values;
    values.contentType = type;
    kind = kindText(values).value_or(documentKind());
    isImage = type && type->isImage;
    isVideo = type && type->isMovie;
    isDocument = type && (type->isPDF || type->isPresentation);
}

QList<FileItem> FileItem::items(const QList<QUrl>& urls)
{
    const qsizetype count = urls.size();
    const int workers = listingWorkerCount(count, QThread::idealThreadCount());
    FileResources resources;
    QList<FileItem> items(count);
    FileItem* slots = items.data();
    const auto readBlock = [&](int worker) {
        const auto [first, last] = listingBlock(worker, workers, count);
        for (qsizetype index = first; index < last; ++index)
            slots[index] = read(urls[index], resources);
    };

    std::vector<std::jthread> helpers;
    helpers.reserve(size_t(workers - 1));
    for (int worker = 1; worker < workers; ++worker)
        helpers.emplace_back(readBlock, worker);
    readBlock(0);
    helpers.clear(); // joins
    return items;
}

int FileItem::listingWorkerCount(qsizetype count, int activeProcessors)
{
    if (count < kParallelListing)
        return 1;
    return std::clamp(activeProcessors, 1, kMostListingWorkers);
}

std::pair<qsizetype, qsizetype> FileItem::listingBlock(int worker, int workers, qsizetype count)
{
    return {worker * count / workers, (worker + 1) * count / workers};
}

std::optional<QString> FileItem::kindText(const FileResources::Values& values)
{
    QString key = values.contentType ? values.contentType->identifier : QStringLiteral("?");
    if (values.isSymbolicLink.value_or(false))
        key += QStringLiteral("|link");
    if (values.isAliasFile.value_or(false))
        key += QStringLiteral("|alias");

    KindTextCache& cache = kindTextCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto text = cache.texts.constFind(key); text != cache.texts.cend())
            return *text;
    }
    // Read unlocked: descriptions are slow, and a second reader of the same
    // key only stores the same text again.
    const std::optional<QString> text =
        values.contentType ? values.contentType->localizedDescription() : std::nullopt;
    if (!text)
        return std::nullopt;
    std::lock_guard lock(cache.mutex);
    cache.texts.insert(key, *text);
    return text;
}

void FileItem::clearKindTextCache()
{
    KindTextCache& cache = kindTextCache();
    std::lock_guard lock(cache.mutex);
    cache.texts = {};
}

QStringList FileItem::kindTextCacheKeys()
{
    KindTextCache& cache = kindTextCache();
    std::lock_guard lock(cache.mutex);
    return cache.texts.keys();
}

int FileItem::tagRank(const QStringList& tags)
{
    for (const FinderTag tag : FinderTag::allCases) {
        if (tags.contains(tag.rawValue()))
            return int(FinderTag::Value(tag));
    }
    return tags.isEmpty() ? 5 : 4;
}

QString FileItem::path() const
{
    return url.path();
}

QString FileItem::folderPath() const
{
    const QString path = withoutTrailingSlashes(url.path());
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.first(slash);
}

QString FileItem::tagText() const
{
    return tags.join(QStringLiteral(", "));
}

size_t qHash(const SequenceSummary& summary, size_t seed)
{
    return qHashMulti(seed, summary.frameCount, summary.missing);
}

size_t qHash(const FileItem& item, size_t seed)
{
    return qHashMulti(seed, item.url, item.name, item.isDirectory, item.isPackage, item.isSymlink,
                      item.isHidden, item.isApplication, item.size, item.dateModified,
                      item.dateCreated, item.dateAdded.has_value(),
                      item.dateAdded.value_or(QDateTime()), item.kind, item.ext, item.tags,
                      item.tagSortRank, item.comment, item.isImage, item.isVideo, item.isDocument,
                      item.isParentLink, item.sequence.has_value(),
                      item.sequence.value_or(SequenceSummary{}));
}

} // namespace tarnwick
