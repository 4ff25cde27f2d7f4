#include "platform/mounts/VolumeReads.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

TEST(VolumeReadsTest, AReadHoldsItsFolderAndTheVolumesAboveItAndNothingBeside)
{
    const struct {
        const char* reading;
        const char* root;
        bool holds;
    } table[] = {
        {"/mnt/Image", "/mnt/Image", true},
        {"/mnt/Image/Projects/deep", "/mnt/Image", true},
        {"/mnt/Image2", "/mnt/Image", false},
        {"/mnt/Image2/Projects", "/mnt/Image", false},
        {"/mnt", "/mnt/Image", false},
        {"/home/me", "/", true},
        {"", "/mnt/Image", false},
    };
    for (const auto& row : table) {
        const VolumeReads::Reading reading(QString::fromUtf8(row.reading));
        // No time to wait: answered by what is read now alone.
        EXPECT_EQ(!VolumeReads::waitUntilNoneIn(QString::fromUtf8(row.root), 0ms), row.holds)
            << row.reading << " in " << row.root;
    }
    EXPECT_TRUE(VolumeReads::waitUntilNoneIn(u"/mnt/Image"_s, 0ms)) << "every read ended";
}

TEST(VolumeReadsTest, AWaitEndsWhenTheLastReadThereEndsOrAtItsLimit)
{
    auto first = std::make_unique<VolumeReads::Reading>(u"/mnt/Image/a"_s);
    auto second = std::make_unique<VolumeReads::Reading>(u"/mnt/Image/a"_s);
    EXPECT_FALSE(VolumeReads::waitUntilNoneIn(u"/mnt/Image"_s, 20ms)) << "held, the wait ends at its limit";
    EXPECT_EQ(VolumeReads::waiting(), 0);

    std::future<bool> waited =
        std::async(std::launch::async, [] { return VolumeReads::waitUntilNoneIn(u"/mnt/Image"_s, test::kEventWait); });
    ASSERT_TRUE(test::spinUntil([] { return VolumeReads::waiting() == 1; }));
    first.reset();
    // The same folder read twice is held until both reads end.
    EXPECT_FALSE(VolumeReads::waitUntilNoneIn(u"/mnt/Image"_s, 0ms));
    EXPECT_EQ(VolumeReads::waiting(), 1);
    second.reset();
    ASSERT_EQ(waited.wait_for(test::kEventWait), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    EXPECT_EQ(VolumeReads::waiting(), 0);
}

} // namespace
} // namespace tarnwick
