#include "core/listing/ListingJob.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace tarnwick::ListingJob {

void start(std::shared_ptr<const FolderSource> source, const QUrl& folder, FolderPlace place,
           Priority priority, std::function<void(FolderListing)> done)
{
    threadPool().start(
        [source = std::move(source), folder, place, done = std::move(done)]() mutable {
            FolderListing listing = source->list(folder, place);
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

QThreadPool& threadPool()
{
    static QThreadPool* const pool = [] {
        auto* listings = new QThreadPool;
        listings->setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
        return listings;
    }();
    return *pool;
}

} // namespace tarnwick::ListingJob
