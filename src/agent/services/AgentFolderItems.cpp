#include "agent/services/AgentFolderItems.h"

#include "core/files/FileItem.h"
#include "core/files/FileKind.h"
#include "core/listing/ListingJob.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"
#include "platform/files/NativePath.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The non-hidden entries of one folder, in the file system's order. Only
// the entry's own status is read (no content type, unlike a file list's
// items): the agent asks names, folders and dates of many thousands.
template <typename Visit>
void visitEntries(const QString& folder, Visit&& visit)
{
    const DirectoryNames names = directoryNames(folder);
    if (names.error != 0)
        return;
    const QSet<QString> hidden = HiddenList::names(folder);
    QByteArray base = nativePath(folder);
    if (!base.endsWith('/'))
        base.append('/');
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString name = pathText(names.name(index));
        if (name.startsWith(u'.') || hidden.contains(name))
            continue;
        const QByteArray path = base + names.name(index).toByteArray();
        const std::optional<EntryStatus> status = entryStatus(path);
        if (!status)
            continue;
        if (!visit(ListedItem{fileURL(path), name, *status, path}))
            return;
    }
}

QDateTime modificationDate(const EntryStatus& status)
{
    if (!status.modified)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(*status.modified / 1'000'000, QTimeZone::utc());
}

// Sorts by the localized standard order of the names, keys worked out once.
void sortByName(QList<ListedItem>& entries)
{
    std::vector<std::pair<std::optional<QByteArray>, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index)
        keys.emplace_back(localizedStandardSortKey(entries[index].name), index);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& first, const auto& second) {
        if (first.first && second.first)
            return compareSortKeys(*first.first, *second.first) < 0;
        return localizedStandardCompare(entries[first.second].name, entries[second.second].name) < 0;
    });
    QList<ListedItem> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.append(std::move(entries[key.second]));
    entries = std::move(sorted);
}

QList<ListedItem> sortedEntries(const QUrl& folder)
{
    QList<ListedItem> entries;
    visitEntries(itemPath(folder), [&](ListedItem entry) {
        entries.append(std::move(entry));
        return true;
    });
    sortByName(entries);
    return entries;
}


// The walk enters real folders that are no packages; the entry was read
// without following links, so a link is no folder here.
bool isEntered(const ListedItem& item)
{
    return item.status.isFolder() && !isPackageName(item.name);
}

// One folder of a deep listing, read once by whichever thread takes it.
struct WalkFolder {
    QString path;
    // The indices of the entries that lead here from the listed folder:
    // compared as sequences, they order folders as a walk on one thread
    // would come to them.
    std::vector<qsizetype> position;
    QList<ListedItem> items;
    std::vector<std::shared_ptr<WalkFolder>> entered;  // the items entered, in order
    bool read = false;                                 // under the walk's mutex
};

struct EarlierFirst {
    bool operator()(const std::shared_ptr<WalkFolder>& first,
                    const std::shared_ptr<WalkFolder>& second) const
    {
        return first->position < second->position;
    }
};

// A deep listing whose folders are read side by side: the listing threads,
// and the caller while it waits, take the earliest folder still waiting, so
// the one the caller needs next is read first. Only the caller puts items
// in order and counts them, so order and cap are a one-thread walk's; what
// helpers read past the cap is dropped.
class DeepWalk : public std::enable_shared_from_this<DeepWalk> {
public:
    QList<ListedItem> run(const QString& path)
    {
        auto root = std::make_shared<WalkFolder>();
        root->path = path;
        {
            std::lock_guard lock(mutex_);
            waiting_.insert(root);
        }
        QList<ListedItem> items;
        collect(root, items);
        std::lock_guard lock(mutex_);
        finished_ = true;
        waiting_.clear();
        return items;
    }

private:
    // False once the cap is reached.
    bool collect(const std::shared_ptr<WalkFolder>& folder, QList<ListedItem>& items)
    {
        {
            std::unique_lock lock(mutex_);
            while (!folder->read) {
                if (!waiting_.empty() && *waiting_.begin() == folder) {
                    waiting_.erase(waiting_.begin());
                    lock.unlock();
                    read(folder);
                    lock.lock();
                } else {
                    folderRead_.wait(lock);
                }
            }
        }
        std::size_t next = 0;
        for (ListedItem& item : folder->items) {
            const bool entered = isEntered(item);
            items.append(std::move(item));
            if (items.size() >= kMostFolderItems)
                return false;
            if (entered && !collect(folder->entered[next++], items))
                return false;
        }
        return true;
    }

    void read(const std::shared_ptr<WalkFolder>& folder)
    {
        visitEntries(folder->path, [&](ListedItem item) {
            if (finished_)
                return false;
            if (isEntered(item)) {
                auto inside = std::make_shared<WalkFolder>();
                inside->path = localPath(item.url);
                inside->position = folder->position;
                inside->position.push_back(folder->items.size());
                folder->entered.push_back(std::move(inside));
            }
            folder->items.append(std::move(item));
            return true;
        });
        std::lock_guard lock(mutex_);
        folder->read = true;
        if (!finished_)
            waiting_.insert(folder->entered.begin(), folder->entered.end());
        startHelpers();
        folderRead_.notify_all();
    }

    // Called with the mutex held: as many helpers as folders wait, up to
    // the workers a listing uses besides the caller.
    void startHelpers()
    {
        static const int mostHelpers =
            std::clamp(QThread::idealThreadCount(), 1, FileItem::kMostListingWorkers) - 1;
        while (helpers_ < mostHelpers && std::size_t(helpers_) < waiting_.size()) {
            ++helpers_;
            ListingJob::threadPool().start([walk = shared_from_this()] { walk->help(); });
        }
    }

    // A helper leaves as soon as nothing waits, keeping no listing thread idle.
    void help()
    {
        for (;;) {
            std::shared_ptr<WalkFolder> folder;
            {
                std::lock_guard lock(mutex_);
                if (finished_ || waiting_.empty()) {
                    --helpers_;
                    return;
                }
                folder = *waiting_.begin();
                waiting_.erase(waiting_.begin());
            }
            read(folder);
        }
    }

    std::mutex mutex_;
    std::condition_variable folderRead_;
    std::set<std::shared_ptr<WalkFolder>, EarlierFirst> waiting_;
    int helpers_ = 0;
    std::atomic<bool> finished_{false};
};

} // namespace

QString itemPath(const QUrl& url)
{
    QString path = localPath(url);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString itemName(const QUrl& url)
{
    const QString path = itemPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool isPackageDocument(const QUrl& url)
{
    return isPackageDocumentName(itemName(url));
}

bool isPackageDocumentName(QStringView name)
{
    static const QSet<QString> extensions{
        u"app"_s, u"bundle"_s, u"fcpbundle"_s, u"photoslibrary"_s, u"rtfd"_s,
        u"pages"_s, u"key"_s, u"numbers"_s, u"logicx"_s,
    };
    const QString extension = pathExtension(name).toLower();
    return !extension.isEmpty() && extensions.contains(extension);
}

QList<QUrl> folderItems(const QUrl& folder, bool recursive)
{
    QList<QUrl> urls;
    const QList<ListedItem> items = listedItems(folder, recursive);
    urls.reserve(items.size());
    for (const ListedItem& item : items)
        urls.append(item.url);
    return urls;
}

QList<ListedItem> listedItems(const QUrl& folder, bool recursive)
{
    if (!recursive)
        return sortedEntries(folder);
    return std::make_shared<DeepWalk>()->run(itemPath(folder));
}

QList<DatedVideo> videosNewestFirst(const QUrl& folder, const Simulation& simulation)
{
    QList<DatedVideo> videos;
    for (const ListedItem& entry : sortedEntries(folder)) {
        if (!simulation.exists(entry.url) || simulation.isFolder(entry.url) || isPackageDocument(entry.url))
            continue;
        if (FileKind::fromExtension(pathExtension(entry.name).toLower()) != FileKind::video)
            continue;
        videos.append({entry.url, modificationDate(entry.status)});
    }
    std::stable_sort(videos.begin(), videos.end(),
                     [](const DatedVideo& first, const DatedVideo& second) { return first.date > second.date; });
    return videos;
}

} // namespace tarnwick::Agent
