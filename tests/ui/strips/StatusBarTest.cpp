/*
 * Changes the application state and checks which texts and groups the status bar then shows. The
 * bar is read through bar(), which lets pending events run before each look. Free space comes from
 * a reading function that blocks on a semaphore, so a test decides when a value arrives, and
 * TearDown has to let the waiting readings go before the fixture is destroyed.
 */
#include "core/files/FreeSpace.h"
#include "core/jobs/OperationProgress.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/strips/StatusBar.h"
#include "ui/strips/StatusProgress.h"
#include "ui/strips/StripText.h"

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QPushButton>


namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class StatusBarTest : public test::PaneWidgetTest {
protected:
    // Builds the bar on the first call, so a test can prepare the state beforehand. Later calls
    // return the same bar.
    StatusBar& bar()
    {
        if (!bar_) {
            bar_ = std::make_unique<StatusBar>(state(), freeSpace);
            bar_->resize(900, 17);
            bar_->show();
        }
        settle();
        return *bar_;
    }

    // A small file at an absolute path (the shelf's pockets lie outside the
    // temporary folder).
    static void put(const QString& path)
    {
        // QFile makes no folders, so the parent must exist. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // Readings wait until the test lets one through.
    QSemaphore readings;
    // Declared between the semaphore it waits on and the bar that is built with it. Members are
    // destroyed in reverse, so neither is missing while it is still needed.
    FreeSpace freeSpace{clock, [this](const QUrl&) -> std::optional<qint64> {
                            readings.acquire();
                            return 1'234'000'000;
                        }};
    std::unique_ptr<StatusBar> bar_;

    void TearDown() override
    {
        // The bar goes first. The permits then free readings that are still blocked in acquire(),
        // without which waitForDone() would never return.
        bar_.reset();
        readings.release(100);
        workPool().waitForDone();
    }
};

TEST_F(StatusBarTest, TheMarkIsAnArrowForTwoPanesAndTheSidesDigitForFour)
{
    // The arguments are the pane count and the side's index from 0. Up to two panes give an arrow,
    // more give the index plus one: side 2 of 4 shows 3.
    EXPECT_EQ(StatusBar::markSymbol(1, 0), "arrow.left.square.fill");
    EXPECT_EQ(StatusBar::markSymbol(2, 1), "arrow.right.square.fill");
    EXPECT_EQ(StatusBar::markSymbol(4, 2), "3.square.fill");
    EXPECT_EQ(StatusBar::markSymbol(3, 0), "1.square.fill");

    state().setPaneCount(2);
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(bar().mark().symbol(), "arrow.right.square.fill");
    state().setPaneCount(4);
    state().setActiveSide(PaneSide::third);
    settle();
    EXPECT_EQ(bar().mark().symbol(), "3.square.fill");
}

TEST_F(StatusBarTest, CountsSelectionAndMediaFilterFollowTheActiveTab)
{
    temp.file("Work/a.txt", "12345");
    temp.file("Work/b.txt", "123");
    temp.file("Work/c.png", "1");
    TabModel& tab = list(PaneSide::left, "Work", {"a.txt", "b.txt"});
    EXPECT_EQ(bar().itemCount().text(), "3 items");
    EXPECT_EQ(bar().selectionText().text(), "2 selected");
    // Only the two selected files count: 5 + 3 = 8 bytes. The picture is left out.
    EXPECT_EQ(bar().selectionSize().text(), "8 B");
    EXPECT_TRUE(bar().mediaFilterButton().isHidden());

    tab.setSelection({});
    settle();
    EXPECT_TRUE(bar().selectionText().isHidden());

    state().setViewMode(ViewMode::images, state().left(), PaneSide::left);
    settle();
    ASSERT_FALSE(bar().mediaFilterButton().isHidden());
    EXPECT_EQ(bar().mediaFilterButton().text(), "Only image files visible");
    // The button is also the way out: a click puts the tab back into list mode, and the button
    // disappears.
    bar().mediaFilterButton().click();
    settle();
    EXPECT_EQ(state().left().viewMode(), ViewMode::list);
    EXPECT_TRUE(bar().mediaFilterButton().isHidden());

    temp.folder("One");
    temp.file("One/only.txt", "x");
    list(PaneSide::left, "One");
    EXPECT_EQ(bar().itemCount().text(), "1 item");
}

TEST_F(StatusBarTest, PocketsCountTheFirstVisiblePocketsClampedToOneToThree)
{
    for (int pocket = 0; pocket < 3; ++pocket) {
        const QString folder = state().shelf().pocketFolder(pocket).toLocalFile();
        // Pocket 0 gets one file, pocket 1 two and pocket 2 three, so each sum tells how many
        // pockets were counted.
        for (int file = 0; file <= pocket; ++file)
            put(folder + "/f" + QString::number(file));
    }
    // The files were written behind the shelf's back, so it has to read its folders again.
    state().shelf().reload();
    // Pockets of 1, 2 and 3 files.
    const struct {
        std::optional<qint64> setting;
        int counted;
    } cases[] = {{std::nullopt, 6}, {0, 1}, {-4, 1}, {1, 1}, {2, 3}, {7, 6}};
    // 7 is clamped to 3 and gives 1 + 2 + 3 = 6, while 0 and -4 are clamped to 1 and give 1.
    // Without a setting all three count.
    for (const auto& c : cases) {
        if (c.setting)
            defaults.set("visiblePockets", *c.setting);
        else
            defaults.remove("visiblePockets");
        settle();
        EXPECT_EQ(bar().pocketCount(), c.counted);
        EXPECT_EQ(bar().pocketsText().text(), QString::number(c.counted) + " in pockets");
        EXPECT_FALSE(bar().pocketsText().parentWidget()->isHidden());
    }
}

TEST_F(StatusBarTest, AnEmptyShelfShowsNoPockets)
{
    EXPECT_TRUE(bar().pocketsText().parentWidget()->isHidden());
}

TEST_F(StatusBarTest, FreeSpaceShowsOnceTheFirstReadingArrives)
{
    list(PaneSide::left, "Work");
    EXPECT_TRUE(bar().freeLabel().parentWidget()->isHidden()) << "no reading yet";
    // One permit lets exactly one reading through.
    readings.release();
    ASSERT_TRUE(test::waitForSignal(&freeSpace, &FreeSpace::valuesChanged));
    settle();
    EXPECT_FALSE(bar().freeLabel().parentWidget()->isHidden());
    EXPECT_EQ(bar().freeLabel().text(), "Free:");
    // Units are decimal: 1,234,000,000 bytes are 1.2 GB, where steps of 1024 would give 1.1.
    EXPECT_EQ(bar().freeBytes().text(), "1.2 GB");
}

TEST_F(StatusBarTest, ARunningVisibleOperationReplacesCountsAndPockets)
{
    // An empty shelf hides its group anyway, so without this file the later check on the pockets
    // would prove nothing.
    put(state().shelf().pocketFolder(0).toLocalFile() + "/f");
    state().shelf().reload();
    list(PaneSide::left, "Work");
    EXPECT_FALSE(bar().showsProgress());
    EXPECT_TRUE(bar().progressStrip().isHidden());

    state().progress().start(QStringLiteral("Copying"));
    // The operation is not shown before its delay has passed; the extra 100 ms are a margin.
    test::runEventLoop(state().progress().showDelay() + 100ms);
    settle();
    ASSERT_TRUE(bar().showsProgress());
    EXPECT_FALSE(bar().progressStrip().isHidden());
    EXPECT_TRUE(bar().itemCount().parentWidget()->isHidden());
    EXPECT_TRUE(bar().pocketsText().parentWidget()->isHidden());

    state().progress().finish();
    settle();
    EXPECT_TRUE(bar().progressStrip().isHidden());
    EXPECT_FALSE(bar().itemCount().parentWidget()->isHidden());
}

} // namespace
} // namespace tarnwick
