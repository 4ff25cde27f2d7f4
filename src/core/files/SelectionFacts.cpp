/*
 * Gathers facts about selected files in two steps: threads first fill one record per item from the
 * disk, then the calling thread folds the records into a SelectionFacts in item order. Paths and
 * identities are appended together, so one index fits both lists. unchangedPaths relies on that
 * later, when it takes each identity again and compares it with the stored one.
 */
#include "core/files/SelectionFacts.h"

#include "core/files/FinderTags.h"
#include "platform/files/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tarnwick {

std::optional<FileIdentity> FileIdentity::of(const QByteArray& nativePath)
{
    struct statx info {};
    // A symbolic link is identified as itself, so pointing its name at a new link counts as a
    // change while editing its target does not.
    if (::statx(AT_FDCWD, nativePath.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    // statx can succeed without a birth time, so the returned mask decides whether the field holds
    // one.
    const bool born = info.stx_mask & STATX_BTIME;
    return FileIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                        born ? qint64(info.stx_btime.tv_sec) : 0, born ? info.stx_btime.tv_nsec : 0u};
}

SelectionFacts SelectionFacts::read(const std::vector<const FileItem*>& items)
{
    struct Read {
        QString path;
        std::optional<FileIdentity> identity;
        QStringList tags;
    };
    // Sized before the threads start: each one writes only its own elements, so no lock is needed
    // and nothing moves under them.
    std::vector<Read> reads(size_t(items.size()));
    const auto readRange = [&](size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) {
            const FileItem& item = *items[index];
            reads[index].path = localPath(item.url);
            reads[index].identity = FileIdentity::of(nativePath(item.url));
            reads[index].tags = finderTags(reads[index].path);
        }
    };
    // A large selection is read as a listing is, by several threads.
    const size_t workers = qsizetype(items.size()) >= FileItem::kParallelListing
        ? size_t(std::clamp(int(std::thread::hardware_concurrency()), 1, FileItem::kMostListingWorkers))
        : 1;
    // Rounded up so that no item is left over: 5 items for 4 workers give shares of 2, the ranges
    // 0-2, 2-4, 4-5 and an empty 5-5, where std::min stops the bounds at the end.
    const size_t share = (reads.size() + workers - 1) / std::max<size_t>(workers, 1);
    std::vector<std::thread> threads;
    for (size_t worker = 1; worker < workers; ++worker)
        threads.emplace_back(readRange, std::min(reads.size(), worker * share), std::min(reads.size(), (worker + 1) * share));
    // The calling thread does the first share itself, then joins the others before the records
    // they write are used.
    readRange(0, std::min(reads.size(), share));
    for (std::thread& thread : threads)
        thread.join();

    SelectionFacts facts;
    QSet<QString> any;
    bool first = true;
    for (Read& read : reads) {
        facts.paths.append(std::move(read.path));
        facts.identities.append(read.identity);
        const QSet<QString> own(read.tags.cbegin(), read.tags.cend());
        any.unite(own);
        // The first file has to seed the set, since intersecting with an empty one would stay
        // empty.
        if (first)
            facts.commonTags = own;
        else
            facts.commonTags.intersect(own);
        first = false;
    }
    facts.allTags = QStringList(any.cbegin(), any.cend());
    std::sort(facts.allTags.begin(), facts.allTags.end());
    // One comment stands for the files only when they all carry it; the
    // first that differs ends the look.
    if (!items.empty()) {
        const QString& first = items.front()->comment;
        const bool shared = std::ranges::all_of(items, [&](const FileItem* item) { return item->comment == first; });
        facts.comment = shared ? first : QString();
    }
    if (items.size() == 1)
        facts.status = FileStatus::of(nativePath(items.front()->url));
    return facts;
}

QStringList SelectionFacts::unchangedPaths() const
{
    QStringList unchanged;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const std::optional<FileIdentity>& known = identities.value(index);
        // A path that had no identity when read is left out, even if a file is there now.
        if (known && FileIdentity::of(nativePath(paths[index])) == known)
            unchanged.append(paths[index]);
    }
    return unchanged;
}

} // namespace tarnwick
