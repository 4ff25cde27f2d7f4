// The part of TabModel that measures folders on request and re-lists the
// folder while files in it are still being written.

#include "core/panes/TabModel.h"

#include "core/files/SizePingCandidates.h"
#include "core/listing/FolderSize.h"
#include "core/listing/FolderSource.h"
#include "core/listing/ListingJob.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <chrono>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Whether any candidate's length differs from the listed one; a file that
// cannot be read any more (deleted) counts as changed.
bool sizesChanged(const QHash<QUrl, qint64>& candidates)
{
    for (auto candidate = candidates.cbegin(); candidate != candidates.cend(); ++candidate) {
        const std::optional<EntryStatus> status = entryStatus(nativePath(candidate.key()));
        if (!status || status->size != candidate.value())
            return true;
    }
    return false;
}

// One ping: the candidates picked from the items and first-seen dates the
// tab had when it began, and whether any of their sizes moved.
struct PingCheck {
    QHash<QUrl, QDateTime> firstSeen;
    bool pinged = false;
    bool changed = false;
};

PingCheck checkPings(const QList<FileItem>& items, QHash<QUrl, QDateTime> firstSeen, const QDateTime& now,
                     const QDateTime& listed)
{
    const QHash<QUrl, qint64> candidates = sizePingCandidates(items, firstSeen, now, listed);
    return {std::move(firstSeen), !candidates.isEmpty(), !candidates.isEmpty() && sizesChanged(candidates)};
}

} // namespace

void TabModel::computeFolderSizes(const QList<FileItem>& items)
{
    if (sizeTask_)
        sizeTask_->cancel();
    QList<QUrl> folders;
    for (const FileItem& item : items) {
        if (item.isDirectory && !item.isSymlink)
            folders.append(item.url);
    }
    if (folders.isEmpty())
        return;
    auto stop = std::make_shared<CancelFlag>();
    sizeTask_ = stop;
    auto measure = [tab = QPointer<TabModel>(this), stop, folders] {
        for (const QUrl& folder : folders) {
            if (stop->isCancelled())
                return;
            const qint64 size = folderSize(folder);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [tab, folder, size] {
                if (!tab)
                    return;
                QHash<QUrl, qint64> sizes = tab->folderSizes();
                sizes.insert(folder, size);
                tab->setFolderSizes(std::move(sizes));
            }, Qt::QueuedConnection);
        }
    };
    workPool().start(std::move(measure));
}

void TabModel::startSizePings()
{
    if (sizePingTask_) {
        sizePingTask_->cancel();
        sizePingTask_.reset();
    }
    if (virtualTitle_ || FolderSource::current()->place(url_) != FolderPlace::local)
        return;
    // Only whether there is anything to watch is decided here, on the main
    // thread; the candidates and their first-seen dates are worked out
    // beside each ping, off it.
    if (!hasSizePingCandidate(items(), sizePingFirstSeen_, clock_->date()))
        return;
    sizePingTask_ = std::make_shared<CancelFlag>();
    // The loop runs on by itself; the flag is how the tab ends it.
    runSizePings(QPointer<TabModel>(this), sizePingTask_, clock_);
}

QCoro::Task<> TabModel::runSizePings(QPointer<TabModel> tab, std::shared_ptr<CancelFlag> stop,
                                     std::shared_ptr<Clock> clock)
{
    Clock::Duration interval = 1s;
    // Every item of this loop was listed before it began: whatever lists
    // the folder again starts a new loop.
    const QDateTime listed = clock->date();
    while (!stop->isCancelled()) {
        QCoro::Task<> sleeping = clock->sleep(interval);
        co_await sleeping;
        if (stop->isCancelled() || !tab)
            co_return;
        // A folder of many new files (an archive just unpacked) has a
        // candidate in every item: they are picked beside the size check,
        // off the main thread, from the items of now. Whatever replaces the
        // items stops this loop before the dates picked could be stored.
        QFuture<PingCheck> checking = QtConcurrent::run(&workPool(), checkPings, tab->items(),
                                                        tab->sizePingFirstSeen_, clock->date(), listed);
        PingCheck check = co_await checking;
        if (stop->isCancelled() || !tab)
            co_return;
        // The dates of a big folder's new files are many: the ones replaced
        // are freed off the main thread.
        const qsizetype dates = tab->sizePingFirstSeen_.size();
        ListingJob::release(std::make_shared<const QHash<QUrl, QDateTime>>(
                                std::exchange(tab->sizePingFirstSeen_, std::move(check.firstSeen))),
                            dates);
        if (!check.pinged)
            co_return;
        if (check.changed) {
            tab->refresh();
            interval = 1s;
        } else {
            interval = std::min<Clock::Duration>(interval * 2, 15s);
        }
    }
}

} // namespace tarnwick
