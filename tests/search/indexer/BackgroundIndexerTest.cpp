#include "platform/store/Defaults.h"
#include "search/indexer/BackgroundIndexer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::TempHomeTest;

class BackgroundIndexerTest : public TempHomeTest {
protected:
    Defaults settings{temp.path() + QStringLiteral("/defaults.json")};
};

TEST_F(BackgroundIndexerTest, ANewIndexerIsIdle)
{
    const BackgroundIndexer indexer(settings);
    EXPECT_FALSE(indexer.running());
    EXPECT_EQ(indexer.gate(), (PassGate{false, 0}));
    EXPECT_FALSE(indexer.current());
    EXPECT_FALSE(indexer.lastPass());
    EXPECT_FALSE(indexer.lastSummary());
    EXPECT_FALSE(indexer.nextPass());
    EXPECT_FALSE(indexer.hold());
    EXPECT_FALSE(indexer.loop());
    EXPECT_FALSE(indexer.worker());
    EXPECT_FALSE(indexer.scheduleLoop());
    EXPECT_FALSE(indexer.nextScheduled());
    EXPECT_FALSE(indexer.launchWait());
    ASSERT_TRUE(indexer.flag());
    EXPECT_FALSE(indexer.flag()->isCancelled());
    EXPECT_TRUE(indexer.queued().isEmpty());
}

TEST_F(BackgroundIndexerTest, TheScheduleIsReadFromItsSettingsWhenTheyHoldTheirType)
{
    struct Case {
        const char* what;
        QVariant enabled;
        QVariant minutes;
        bool scheduleEnabled;
        qint64 scheduleMinutes;
    };
    const Case cases[] = {
        {"both absent", {}, {}, false, 120},
        {"the number 30", true, 30, true, 30},
        {"30 read back from JSON as a number", false, 30.0, false, 30},
        {"midnight", true, 0, true, 0},
        {"the text 30", true, QStringLiteral("30"), true, 120},
        {"a fraction", true, 30.5, true, 120},
        {"a flag", true, true, true, 120},
    };
    for (const Case& c : cases) {
        settings.set(QStringLiteral("visualScheduleEnabled"), c.enabled);
        settings.set(QStringLiteral("visualScheduleMinutes"), c.minutes);
        const BackgroundIndexer indexer(settings);
        EXPECT_EQ(indexer.scheduleEnabled(), c.scheduleEnabled) << c.what;
        EXPECT_EQ(indexer.scheduleMinutes(), c.scheduleMinutes) << c.what;
    }
}

TEST_F(BackgroundIndexerTest, TheSharedIndexerIsMadeOnceAndReadsItsSettingsOnce)
{
    Defaults& standard = Defaults::standard();
    standard.set(QStringLiteral("visualScheduleEnabled"), true);
    standard.set(QStringLiteral("visualScheduleMinutes"), 30);
    BackgroundIndexer& first = BackgroundIndexer::shared();
    EXPECT_TRUE(first.scheduleEnabled());
    EXPECT_EQ(first.scheduleMinutes(), 30);

    standard.set(QStringLiteral("visualScheduleEnabled"), false);
    standard.set(QStringLiteral("visualScheduleMinutes"), 45);
    BackgroundIndexer& second = BackgroundIndexer::shared();
    EXPECT_EQ(&second, &first);
    EXPECT_TRUE(second.scheduleEnabled());
    EXPECT_EQ(second.scheduleMinutes(), 30);
}

} // namespace
} // namespace tarnwick
