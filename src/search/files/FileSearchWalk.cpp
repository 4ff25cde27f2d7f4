/*
 * Tries the entries below the start folders against a query and sends out matches and progress in
 * batches. The folder walk calls `visit` for an entry, which settles its folder, drops hidden
 * ones, counts, tests the name and only then reads the item for `tryItem`. What passes there goes
 * to `hit`, which gathers items in `pending_` until `handOver` empties it. A false from `hit`
 * travels back through `tryItem` and becomes TreeStep::stop, while `ended_` keeps further roots
 * from starting.
 */
#include "search/files/FileSearchWalk.h"

#include "core/files/FileItemReader.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/HiddenNames.h"
#include "platform/files/NativePath.h"

#include <QSet>

#include <atomic>
#include <utility>

namespace tarnwick::FileSearchWalk {
namespace {

class Walker {
public:
    Walker(const SearchQuery& query, const Context& context)
        : query_(query), context_(context), matchesName_(query.nameMatcher()), content_(query.contentRegex()),
          reader_(attributesRefused_, FileItemReader::Detail::shown)
    {
        // With a start of 1,000,000 ms and an age of 60,000 the bound is 940,000; an item modified
        // exactly then still passes.
        if (const std::optional<qint64> age = query.maxAgeMilliseconds())
            oldest_ = context.start - *age;
    }

    void walk(const QList<QUrl>& roots)
    {
        // A single root skips the bookkeeping of visited paths, which would hold one path per
        // entry.
        checkVisited_ = roots.size() >= 2;
        for (const QUrl& root : roots) {
            if (cancelled() || ended_)
                break;
            walkRoot(root);
        }
        // Sends the hits still pending and the final count, also after a cancel. At the hit limit
        // `hit` has already sent the last hand-over.
        if (!ended_)
            handOver(false);
    }

private:
    bool cancelled() const { return context_.cancel && context_.cancel->isCancelled(); }

    void walkRoot(const QUrl& root)
    {
        shownRoot_ = nativePath(standardizedFileURL(root));
        // A null text makes `enterFolderOf` work the folder out afresh, even if this root leads to
        // the same walked folder as the one before.
        folderText_ = QString();
        walkedRoot_ = shownRoot_;
        if (const std::optional<EntryStatus> status = entryStatus(shownRoot_);
            status && status->type == EntryStatus::Type::link)
            walkedRoot_ = canonicalPath(shownRoot_);
        if (walkedRoot_.isEmpty())
            return;
        walkFolders(walkedRoot_, [this](const WalkEntry& entry) { return visit(entry); });
    }

    TreeStep visit(const WalkEntry& entry)
    {
        if (cancelled())
            return TreeStep::stop;
        // Comes before the hidden test, which needs `folderBytes_` of this entry.
        enterFolderOf(entry);
        if (!query_.includeHidden && hidden_.isHidden(folderBytes_, entry.name()))
            return TreeStep::skipFolder;
        ++scanned_;
        if (scanned_ % kProgressEntries == 0)
            handOver(false);

        const QString name = displayText(entry.name());
        const bool isPackage = entry.isFolder() && isPackageName(name);
        // Settled before the name is tested, so a folder whose own name does not match is still
        // entered.
        const TreeStep next = !entry.isFolder()                                   ? TreeStep::goOn
                              : !query_.includeSubfolders                         ? TreeStep::skipFolder
                              : isPackage && !query_.searchInsidePackages         ? TreeStep::skipFolder
                                                                                  : TreeStep::goOn;
        // Paths are compared as named below the root as given. A folder met again is still
        // entered, so what it holds is counted again too.
        if (checkVisited_) {
            QByteArray path = folderBytes_;
            if (!path.endsWith('/'))
                path += '/';
            path += entry.name();
            if (visited_.contains(path))
                return next;
            visited_.insert(path);
        }
        if (!matchesName_(name))
            return next;
        FileItem item = reader_.readEntry(folderText_, folderBytes_, entry.name(), entry.folder());
        return tryItem(std::move(item)) ? next : TreeStep::stop;
    }

    // The folder of the entry, as the root was given.
    void enterFolderOf(const WalkEntry& entry)
    {
        const QByteArray& walked = entry.path();
        const qsizetype slash = walked.lastIndexOf('/');
        const QByteArrayView folder = QByteArrayView(walked).first(slash);
        if (!folderText_.isNull() && folder == walkedFolder_)
            return;
        walkedFolder_ = folder.toByteArray();
        folderBytes_ = walkedFolder_;
        // With the root given as /home/l and walked at /data/x, the folder /data/x/sub becomes
        // /home/l/sub.
        if (walkedRoot_ != shownRoot_)
            folderBytes_.replace(0, walkedRoot_.size(), shownRoot_);
        if (folderBytes_.isEmpty())
            folderBytes_ = "/";
        folderText_ = pathText(folderBytes_);
    }

    // False when the walk ends with this item.
    bool tryItem(FileItem&& item)
    {
        // A package counts as a file here, so it can be found without `foldersToo`, but a content
        // search passes it over below.
        const bool isFolder = item.isDirectory && !item.isPackage;
        if (isFolder && !query_.foldersToo)
            return true;
        if (!query_.sizeMatches(item.size, isFolder))
            return true;
        if (oldest_ && item.dateModified.toMSecsSinceEpoch() < *oldest_)
            return true;
        if (query_.contentText.isEmpty())
            return hit(std::move(item), true);
        if (item.isDirectory || item.size > query_.maxContentScanBytes || isPlaceholder(context_.dataless, item.url))
            return true;
        const std::optional<QString> text =
            searchableText(item.url, query_.maxContentScanBytes, context_.tools, context_.cancel);
        // A file that yields no text counts as not containing it, so only an inverted search takes
        // it. Such a hit waits in `pending_` for a later hand-over, unless it reaches the limit.
        if (!text)
            return query_.invertContent ? hit(std::move(item), false) : true;
        const bool found = content_ && content_->matches(*text);
        return found != query_.invertContent ? hit(std::move(item), true) : true;
    }

    // False when the hit limit is reached.
    bool hit(FileItem&& item, bool mayHandOver)
    {
        // A batch's room at once: grown an item at a time, its items would
        // be moved again and again.
        if (pending_.capacity() == 0)
            pending_.reserve(kBatchHits);
        pending_.append(std::move(item));
        // The hit that reaches the limit is itself part of the last batch.
        if (++hits_ >= kMostHits) {
            handOver(true);
            ended_ = true;
            return false;
        }
        if (mayHandOver && pending_.size() >= kBatchHits)
            handOver(false);
        return true;
    }

    void handOver(bool hitLimit)
    {
        // The exchange leaves a list without capacity, which is what makes `hit` reserve again for
        // the next batch.
        context_.handOver(HandOver{std::exchange(pending_, {}), scanned_, folderText_, hitLimit});
    }

    const SearchQuery& query_;
    const Context& context_;
    const SearchQuery::NameMatcher matchesName_;
    const std::shared_ptr<const IcuRegex> content_;
    std::optional<qint64> oldest_;
    // Must stay declared before `reader_`, whose constructor is given it: members are initialized
    // in the order declared.
    std::atomic<bool> attributesRefused_ = false;
    FileItemReader reader_;
    HiddenNames hidden_;
    QByteArray shownRoot_;
    QByteArray walkedRoot_;
    QByteArray walkedFolder_;   // the folder of the latest entry as walked
    QByteArray folderBytes_;    // the same below the root as given
    QString folderText_;
    QList<FileItem> pending_;
    QSet<QByteArray> visited_;
    bool checkVisited_ = false;
    qint64 scanned_ = 0;
    qint64 hits_ = 0;
    bool ended_ = false;
};

} // namespace

void walk(const SearchQuery& query, const QList<QUrl>& roots, const Context& context)
{
    Walker(query, context).walk(roots);
}

} // namespace tarnwick::FileSearchWalk
