#include "core/files/FileItem.h"

#include "core/files/FileItemReader.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QSet>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <memory>
#include <vector>

namespace tarnwick {
namespace {

struct KindTextCache {
    std::mutex mutex;
    QHash<QString, QString> texts;
};

KindTextCache& kindTextCache()
{
    static KindTextCache cache;
    return cache;
}

// Threads that help the caller read a listing's items. They outlive the
// listing, so the collator and caches a thread builds for its first item
// serve every later listing too; kept apart from the pools that run
// listings and sorts, whose threads wait for these.
QThreadPool& listingHelpers()
{
    static QThreadPool* const pool = [] {
        auto* helpers = new QThreadPool;
        helpers->setMaxThreadCount(FileItem::kMostListingWorkers - 1);
        return helpers;
    }();
    return *pool;
}

// Reads `count` items, the one at `index` by `read(reader, index)`: lists
// of kParallelListing or more by the caller and up to kMostListingWorkers - 1
// helpers, each with its own reader, taking chunks in turn so that a worker
// slowed by its entries or by the machine holds up no other.
template <typename Read>
QList<FileItem> readItems(qsizetype count, Read read)
{
    const int workers = FileItem::listingWorkerCount(count, QThread::idealThreadCount());
    std::atomic<bool> attributesRefused{false};
    QList<FileItem> items(count);
    FileItem* slots = items.data();
    const qsizetype chunks = (count + FileItem::kListingChunk - 1) / FileItem::kListingChunk;
    std::atomic<qsizetype> nextChunk{0};
    const auto readChunks = [&] {
        FileItemReader reader(attributesRefused);
        for (qsizetype chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
            const qsizetype last = std::min(count, (chunk + 1) * FileItem::kListingChunk);
            for (qsizetype index = chunk * FileItem::kListingChunk; index < last; ++index)
                slots[index] = read(reader, index);
        }
    };

    QSemaphore finished;
    std::vector<std::unique_ptr<QRunnable>> helpers;
    for (int helper = 1; helper < workers; ++helper) {
        helpers.emplace_back(QRunnable::create([&] {
            readChunks();
            finished.release();
        }));
        helpers.back()->setAutoDelete(false);
        listingHelpers().start(helpers.back().get());
    }
    readChunks();
    // A helper still queued behind other listings is taken back rather than
    // waited for: the caller has read its share.
    int started = 0;
    for (const std::unique_ptr<QRunnable>& helper : helpers)
        started += listingHelpers().tryTake(helper.get()) ? 0 : 1;
    finished.acquire(started);
    return items;
}

} // namespace

const QDateTime& distantPast()
{
    static const QDateTime past(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return past;
}

FileItem::FileItem(const QUrl& url)
{
    std::atomic<bool> attributesRefused{false};
    *this = FileItemReader(attributesRefused).read(url);
}

FileItem::FileItem(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
                   bool isSymlink, ContentTypes& types)
    : FileItem(entry, url, size, isSymlink, types, [](const FileResources::Values& values) {
          return kindText(values).value_or(fallbackKind(false));
      })
{
}

FileItem::FileItem(const Archive::Entry& entry, const QUrl& url, std::optional<qint64> size,
                   bool isSymlink, ContentTypes& types,
                   const std::function<QString(const FileResources::Values&)>& kindOf)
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
        kind = fallbackKind(true);
        return;
    }
    const std::optional<ContentType> type = types.forExtension(ext);
    // Through the shared description cache: a listing of many members of one
    // type would otherwise read the same slow description for each.
    FileResources::Values values;
    values.contentType = type;
    kind = kindOf(values);
    isImage = type && type->isImage;
    isVideo = type && type->isMovie;
    isDocument = type && (type->isPDF || type->isPresentation);
}

QList<FileItem> FileItem::items(const QList<QUrl>& urls)
{
    return readItems(urls.size(),
                     [&](FileItemReader& reader, qsizetype index) { return reader.read(urls[index]); });
}

QList<FileItem> FileItem::itemsIn(const QString& folder, const DirectoryNames& names)
{
    const QByteArray folderBytes = nativePath(folder);
    return readItems(names.size(), [&](FileItemReader& reader, qsizetype index) {
        return reader.readEntry(folder, folderBytes, names.name(index));
    });
}

QList<FileItem> FileItem::made(qsizetype count, const std::function<FileItem(FileItemReader&, qsizetype)>& make)
{
    return readItems(count, [&](FileItemReader& reader, qsizetype index) { return make(reader, index); });
}

int FileItem::listingWorkerCount(qsizetype count, int activeProcessors)
{
    if (count < kParallelListing)
        return 1;
    return std::clamp(activeProcessors, 1, kMostListingWorkers);
}

QString FileItem::kindTextKey(const FileResources::Values& values)
{
    QString key = values.contentType ? values.contentType->identifier : QStringLiteral("?");
    if (values.isSymbolicLink.value_or(false))
        key += QStringLiteral("|link");
    if (values.isAliasFile.value_or(false))
        key += QStringLiteral("|alias");
    return key;
}

QString FileItem::fallbackKind(bool isDirectory)
{
    return isDirectory ? localized("Folder") : localized("Document");
}

std::optional<QString> FileItem::kindText(const FileResources::Values& values)
{
    const QString key = kindTextKey(values);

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
    if (tags.isEmpty())
        return 5;
    for (const FinderTag tag : FinderTag::allCases) {
        if (tags.contains(tag.rawValue()))
            return int(FinderTag::Value(tag));
    }
    return 4;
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
