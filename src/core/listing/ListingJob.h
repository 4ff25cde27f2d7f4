#pragma once

#include "core/listing/FolderListing.h"
#include "core/listing/FolderSource.h"

#include <QList>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>

class QThreadPool;

// The background job that produces a folder's listing for a tab.
namespace tarnwick::ListingJob {

// How soon a listing should run: a reload the user waits for before the
// quiet refreshes that follow changes on disk.
enum class Priority { userInitiated, utility };

// Lists `folder` through `source` on the listing threads and hands the
// result to `done` on the main thread. `prepare`, when given, runs on the
// listing thread with the listing before it is handed over, so that the work
// a big folder needs done with its listing never waits on the main thread.
// `done` must check that whoever asked still exists: nothing here knows
// about its caller.
void start(std::shared_ptr<const FolderSource> source, const QUrl& folder, FolderPlace place,
           Priority priority, std::function<void(FolderListing)> done,
           std::function<void(const FolderListing&)> prepare = {});

// Lets go of items a listing no longer needs. A large list that nothing
// else shares is freed on the listing threads: freeing a big folder's
// items holds a thread for tens of milliseconds, which the main thread
// cannot spare. Any thread.
void release(QList<FileItem> items);
// The same for a large set of URLs (a selection of every row).
void release(QSet<QUrl> urls);
// The same for whatever else a listing made for `size` rows.
void release(std::shared_ptr<const void> made, qsizetype size);

// The threads listings run on. Their own pool, so that a listing that waits
// (a slow disk, later a server) never holds back other work; a listing that
// outlived the application would post its answer to an object that is gone,
// so the pool waits for the running ones as the application object goes.
QThreadPool& threadPool();

} // namespace tarnwick::ListingJob
