/*
 * Checks how long a fault object stays in force and how its end treats a call it is still holding.
 * A listing started through directoryContents enters the object's error method and waits there
 * until letGo, while Events records each step in order. The first test deletes the object during
 * such a call; the second lets a local one run out of scope.
 */
#include "platform/files/FileSystemFaults.h"

#include "platform/files/DirectoryContents.h"
#include "support/TempFolder.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// What happened, in order, kept outside the fault object so it can be read
// after the object went.
class Events {
public:
    void add(const QString& event)
    {
        const std::lock_guard lock(mutex_);
        events_.append(event);
        changed_.notify_all();
    }
    // Returns false after 30 seconds without the event. An event added before the call counts too,
    // since the predicate looks at the whole list.
    bool waitFor(const QString& event)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return events_.contains(event); });
    }
    QStringList all()
    {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList events_;
};

// Holds the listing of one folder until it is let go (or a generous time
// passed), then answers from its own members, as a fault object reading its
// paths does.
class HeldListing final : public FileSystemFaults {
public:
    HeldListing(QString folder, Events& events) : folder_(std::move(folder)), events_(events) {}
    // Adds its event from the destructor body, so the list shows whether a held call finished
    // before destruction began. Events must therefore outlive this object.
    ~HeldListing() override { events_.add(QStringLiteral("destroyed")); }

    int error(Call call, const QString& path) override
    {
        // Other calls get 0 at once, so only listings are held.
        if (call != Call::list)
            return 0;
        events_.add(QStringLiteral("entered"));
        {
            std::unique_lock lock(mutex_);
            // The flag makes a letGo that came before the wait count, and keeps a stray wakeup
            // from ending it early.
            letGo_.wait_for(lock, std::chrono::seconds(20), [this] { return gone_; });
        }
        // Reads a member after the wait, which is valid only while the object still exists.
        const int answer = path == folder_ ? EACCES : 0;
        events_.add(QStringLiteral("answered"));
        return answer;
    }
    void letGo() override
    {
        const std::lock_guard lock(mutex_);
        gone_ = true;
        letGo_.notify_all();
    }

private:
    QString folder_;
    Events& events_;
    std::mutex mutex_;
    std::condition_variable letGo_;
    bool gone_ = false;
};

TEST(FileSystemFaultsTest, DeletingAFaultObjectLetsItsHeldCallGoAndWaitsForItBeforeItGoes)
{
    test::TempFolder temp;
    temp.file(QStringLiteral("Work/a.txt"), "a");
    Events events;
    auto faults = std::make_unique<HeldListing>(temp / "Work", events);

    // No call reports -1 as its error, so the value shows whether the thread stored a result.
    int listingError = -1;
    std::thread listing([&] { listingError = directoryContents(temp / "Work").error; });
    // The object must go only after the call is inside it; otherwise nothing would be held.
    ASSERT_TRUE(events.waitFor(QStringLiteral("entered")));
    faults.reset();
    EXPECT_EQ(events.all(), (QStringList{"entered", "answered", "destroyed"}));
    // Joining first makes the thread's write to listingError visible here.
    listing.join();
    EXPECT_EQ(listingError, EACCES) << "the call under way got the object's answer";

    EXPECT_FALSE(FileSystemFaults::installed());
    const DirectoryContents after = directoryContents(temp / "Work");
    EXPECT_EQ(after.error, 0) << "calls after it went run untouched";
    EXPECT_EQ(after.names, QStringList{"a.txt"});
}

TEST(FileSystemFaultsTest, AFaultObjectThatIsNotDeletedIsOutOfForceOnceItEnds)
{
    test::TempFolder temp;
    temp.folder(QStringLiteral("Work"));
    {
        Events events;
        HeldListing faults(temp / "Work", events);
        // Let go in advance, because the listing runs on this same thread and nobody could release
        // it later.
        faults.letGo();
        EXPECT_EQ(directoryContents(temp / "Work").error, EACCES);
        EXPECT_TRUE(FileSystemFaults::installed());
    }
    EXPECT_FALSE(FileSystemFaults::installed());
    EXPECT_EQ(directoryContents(temp / "Work").error, 0);
}

} // namespace
} // namespace tarnwick
