#pragma once

#include "ui/duplicates/DuplicatesModel.h"

#include "support/EventLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnwick::test {

// One search held on its pool thread until the test lets it finish; it
// then makes its reports and answers `result`, whatever its flag says (a
// finder stopped late may still hand back what it found).
struct HeldSearch {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> started = false;
    std::atomic<bool> returned = false;
    std::function<void(const DuplicateFinder::ScanProgress&)> reports;
    QList<DuplicateGroup> result;

    void release()
    {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        opened.notify_all();
    }
};

// The searches of a model, one per start, in the order the test queued
// them; on the way out every one is let go and waited for.
class HeldSearches {
public:
    ~HeldSearches()
    {
        for (const auto& search : all_)
            search->release();
        for (const auto& search : all_)
            EXPECT_TRUE(spinUntil([&] { return search->returned || !search->started; }));
    }

    // The next search a model started with `setup` runs.
    std::shared_ptr<HeldSearch> next()
    {
        auto search = std::make_shared<HeldSearch>();
        all_.push_back(search);
        std::lock_guard guard(lock_);
        pending_.push_back(search);
        return search;
    }

    DuplicatesModel::Setup setup(std::shared_ptr<Clock> clock = Clock::system())
    {
        return {.clock = std::move(clock), .scan = [this](const QList<QUrl>&, bool, qint64 minimumSize,
                                                         const DuplicateFinder::ScanProgress& progress,
                                                         const std::function<bool()>&) {
                    EXPECT_EQ(minimumSize, 1) << "empty files are never copies";
                    std::shared_ptr<HeldSearch> search;
                    {
                        std::lock_guard guard(lock_);
                        if (pending_.empty()) {
                            ADD_FAILURE() << "a search nobody queued";
                            return QList<DuplicateGroup>{};
                        }
                        search = pending_.front();
                        pending_.pop_front();
                    }
                    search->started = true;
                    std::unique_lock guard(search->lock);
                    search->opened.wait(guard, [&] { return search->open; });
                    if (search->reports)
                        search->reports(progress);
                    const QList<DuplicateGroup> result = search->result;
                    search->returned = true;
                    return result;
                }};
    }

    // Lets the search end and delivers what it posted.
    static void finish(HeldSearch& search)
    {
        search.release();
        ASSERT_TRUE(spinUntil([&] { return bool(search.returned); }));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

private:
    std::mutex lock_;
    std::deque<std::shared_ptr<HeldSearch>> pending_;
    std::vector<std::shared_ptr<HeldSearch>> all_;
};

} // namespace tarnwick::test
