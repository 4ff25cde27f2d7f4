#pragma once

#include "core/listing/FolderSource.h"
#include "core/listing/ListingJob.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QHash>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tarnwick::test {

// Waits for every listing that has been let go, then delivers their results.
inline void deliverListings()
{
    ListingJob::threadPool().waitForDone();
    QCoreApplication::processEvents();
}

inline FileItem namedItem(const QString& folder, const QString& name)
{
    FileItem item;
    item.url = QUrl::fromLocalFile(folder + u'/' + name);
    item.name = name;
    return item;
}

// A folder source whose listings wait, each on its own, until the test
// finishes them - in any order, with a listing of its choosing or the one
// the disk gives.
class GatedSource : public FolderSource {
public:
    FolderListing list(const QUrl& folder, FolderPlace place) const override
    {
        std::unique_lock lock(mutex_);
        const int call = started_++;
        opened_.wait(lock, [&] { return openAll_ || answers_.contains(call); });
        if (const auto answer = answers_.constFind(call); answer != answers_.cend())
            return *answer;
        lock.unlock();
        return FolderSource::list(folder, place);
    }

    // How many listings have started.
    int started() const
    {
        std::lock_guard lock(mutex_);
        return started_;
    }

    // Lets listing number `call` (from 0) finish with `listing`.
    void finish(int call, FolderListing listing)
    {
        std::lock_guard lock(mutex_);
        answers_.insert(call, std::move(listing));
        opened_.notify_all();
    }

    void finish(int call, const QList<FileItem>& items)
    {
        FolderListing listing;
        listing.items = items;
        finish(call, std::move(listing));
    }

    // From now on every listing reads the disk at once.
    void openAll()
    {
        std::lock_guard lock(mutex_);
        openAll_ = true;
        opened_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    mutable int started_ = 0;
    QHash<int, FolderListing> answers_;
    bool openAll_ = false;
};

// Installs a GatedSource for the test and lets everything go at its end.
class GatedListingTest : public TempFolderTest {
protected:
    GatedListingTest() { FolderSource::install(gate); }

    ~GatedListingTest() override
    {
        gate->openAll();
        deliverListings();
        FolderSource::install(nullptr);
    }

    std::shared_ptr<GatedSource> gate = std::make_shared<GatedSource>();
};

} // namespace tarnwick::test
