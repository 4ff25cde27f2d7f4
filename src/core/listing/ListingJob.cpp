#include "core/listing/ListingJob.h"

#include "core/files/ResolvedPath.h"
#include "platform/mounts/VolumeReads.h"
#include "platform/threads/ExitDrainedPool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace tarnwick::ListingJob {

void start(std::shared_ptr<const FolderSource> source, const QUrl& folder, FolderPlace place,
           Priority priority, std::function<void(FolderListing)> done,
           std::function<void(const FolderListing&)> prepare)
{
    threadPool().start(
        [source = std::move(source), folder, place, done = std::move(done),
         prepare = std::move(prepare)]() mutable {
            FolderListing listing = [&] {
                // A local folder, or the archive file holding one, is open on
                // its volume while it is read: an eject waits for it.
                const VolumeReads::Reading reading(place == FolderPlace::server ? QString() : standardizedPath(folder));
                return source->list(folder, place);
            }();
            if (prepare)
                prepare(listing);
            // The application object lives on the main thread for as long as
            // anything can ask for a listing.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [done = std::move(done), listing = std::move(listing)]() mutable {
                    done(std::move(listing));
                },
                Qt::QueuedConnection);
        },
        priority == Priority::userInitiated ? 1 : 0);
}

void release(QList<FileItem> items)
{
    if (items.size() < FileItem::kParallelListing || !items.isDetached())
        return;
    // The list is freed when the task ends, on the thread that ran it.
    threadPool().start([items = std::move(items)] {}, -1);
}

void release(QSet<QUrl> urls)
{
    if (urls.size() < FileItem::kParallelListing || !urls.isDetached())
        return;
    threadPool().start([urls = std::move(urls)] {}, -1);
}

void release(std::shared_ptr<const void> made, qsizetype size)
{
    if (size < FileItem::kParallelListing || made.use_count() != 1)
        return;
    threadPool().start([made = std::move(made)] {}, -1);
}

QThreadPool& threadPool()
{
    // At the program's end the running listings are waited for, however
    // long they take.
    static QThreadPool& pool = exitDrainedPool(std::max(4, QThread::idealThreadCount()), std::chrono::milliseconds(-1));
    return pool;
}

} // namespace tarnwick::ListingJob
