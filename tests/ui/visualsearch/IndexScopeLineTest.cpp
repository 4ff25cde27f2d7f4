/*
 * Puts the fixture's index and job into a state, lets the event loop settle, and reads back the
 * labels and buttons of the index summary line. The wording rules for counts and folders are also
 * checked directly through static functions. While a job runs, the folder phrase and the manage
 * button give way to progress and a stop button, and they return only when the job has ended.
 */
#include "ui/visualsearch/IndexScopeLine.h"

#include "IndexViewsFixture.h"
#include "core/theme/Theme.h"
#include "platform/text/GroupedCount.h"
#include "support/RunTask.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/visualsearch/IndexMenu.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class IndexScopeLineTest : public test::IndexViewsTest {
protected:
    // Builds the widget on the first call and then hands back the same one, so a test decides
    // whether it exists before or after the index changes. settleTarget() lets the figures arrive
    // before labels are read.
    IndexScopeLine& line()
    {
        if (!line_) {
            line_ = new IndexScopeLine(commands(), &window);
            window.resize(700, 80);
            window.show();
            settleTarget();
        }
        return *line_;
    }

    IndexScopeLine* line_ = nullptr;
};

TEST_F(IndexScopeLineTest, WithoutFoldersItCountsNoFilesAndSaysNoFolderIsIndexedYet)
{
    EXPECT_EQ(line().countLabel().text(), u"0 files"_s);
    EXPECT_EQ(line().detailLabel().text(), u"Images & videos · no folders indexed yet"_s);
    EXPECT_TRUE(line().manageButton().isVisibleTo(line_));
    EXPECT_FALSE(line().stopButton().isVisibleTo(line_));
}

TEST_F(IndexScopeLineTest, TheFolderPhraseCountsTheIndexedFolders)
{
    EXPECT_EQ(IndexScopeLine::folderText(1), u"Images & videos · 1 indexed folder"_s);
    EXPECT_EQ(IndexScopeLine::folderText(2), u"Images & videos · 2 indexed folders"_s);
    index.addRoot(fileURL(pictures(u"One"_s, 1)));
    index.addRoot(fileURL(pictures(u"Two"_s, 1, 3)));
    // The roots went straight into the index, so the figures have to be read again before the
    // label can count them.
    refresh();
    EXPECT_EQ(line().detailLabel().text(), u"Images & videos · 2 indexed folders"_s);
}

TEST_F(IndexScopeLineTest, LargeCountsAreGroupedByNarrowNoBreakSpaces)
{
    const QString narrow(QChar(0x202F));
    const std::pair<qint64, QString> cases[] = {
        {999, u"999"_s},
        {1234567, u"1"_s + narrow + u"234"_s + narrow + u"567"_s},
        {1000, u"1"_s + narrow + u"000"_s},
    };
    for (const auto& [count, grouped] : cases) {
        EXPECT_EQ(groupedCount(count), grouped) << count;
        EXPECT_EQ(IndexScopeLine::countText(count), grouped + u" files"_s);
    }
    EXPECT_EQ(IndexScopeLine::countText(1), u"1 file"_s);
}

TEST_F(IndexScopeLineTest, WhileIndexingRunsTheLineShowsProgressAndStopUntilTheJobEnds)
{
    const QString shoot = pictures(u"Shoot"_s, 2);
    line();
    // Set before run(): the job then blocks in its encoders service, which keeps it running for
    // the checks below.
    hold = true;
    job.run({fileURL(shoot)});
    ASSERT_TRUE(test::spinUntil([&] { return latch.arrived == 1; }));
    settle();
    EXPECT_EQ(line().detailLabel().text(), u"Indexing …"_s) << "no file in work yet";
    EXPECT_TRUE(line().progress().isVisibleTo(line_));
    EXPECT_TRUE(line().stopButton().isVisibleTo(line_));
    EXPECT_FALSE(line().manageButton().isVisibleTo(line_));
    EXPECT_EQ(IndexScopeLine::indexingText(u"shot.png"_s), u"Indexing shot.png…"_s);
    click(line().stopButton());
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(line().stopButton().isVisibleTo(line_)) << "the line waits for the job to end";
    // The cancelled job is still blocked at the latch; opening it lets the job end and the buttons
    // swap back.
    latch.open = true;
    finishJob();
    settle();
    EXPECT_FALSE(line().stopButton().isVisibleTo(line_));
    EXPECT_TRUE(line().manageButton().isVisibleTo(line_));
}

TEST_F(IndexScopeLineTest, TheTileIsThirtyPointsCompactAndThirtySixOtherwise)
{
    // The expected radii are 0.24 of the side: 30 × 0.24 = 7.2 and 36 × 0.24 = 8.64, each passed
    // through Theme::radius.
    const std::pair<double, double> cases[] = {{IndexScopeLine::kCompactTile, 7.2}, {IndexScopeLine::kTile, 8.64}};
    for (const auto& [side, radius] : cases) {
        line().setTileSide(side);
        EXPECT_EQ(line().tile().size(), QSize(int(side), int(side)));
        EXPECT_DOUBLE_EQ(line().tileRadius(), Theme::radius(radius));
    }
}

} // namespace
} // namespace tarnwick
