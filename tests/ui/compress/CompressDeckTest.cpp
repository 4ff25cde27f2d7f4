/*
 * Tests the compress page as a whole: the switch between groups of files, the state in the head,
 * the list of failures, the sentence on how the target is met, and one pass through a real tool
 * tab. Most tests call open(), which builds the page over files made in "w", then drive the sheet
 * by its setters or by mouse and read the widgets after settle(). The reductions run beside the
 * event loop, so a test spins until the job has ended before it reads outcomes, failures or
 * totals. The fixture tracks one page, so a test that needs a second deletes the first.
 */
#include "ui/compress/CompressDeck.h"

#include "core/files/FileFormatting.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/compress/CompressFileCard.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/compress/CompressRunFooter.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckProblems.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabContent.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using CompressSheet::Group;
using Compressor::ImageMethod;

// Adds to the shared fixture a click on one cell of a switch and a sorted listing of a folder's
// files.
class CompressDeckPageTest : public test::CompressDeckTest {
protected:
    // The click lands in the middle of the cell, so it takes the switch's own mouse handling
    // instead of the sheet's setter. It settles before returning, and callers can read the page at
    // once.
    void click(PillSwitch& pill, int index)
    {
        QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.cellRect(index).center().toPoint());
        settle();
    }
    // Folders are left out and the names come sorted, so the result can be compared with a fixed
    // list.
    QStringList names(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(CompressDeckPageTest, OneGroupShowsNoSwitchAndTwoGroupsSwitchBetweenThemInOrder)
{
    CompressDeck& one = open({jpeg(u"a.jpg"_s), jpeg(u"b.jpg"_s)});
    EXPECT_FALSE(one.groupSwitch().isVisibleTo(&one));
    EXPECT_EQ(one.deck().head().state, std::nullopt);
    // The page must go before open() puts another into the same window. `deck` is a QPointer and
    // turns null here, but the reference `one` is dead from now on.
    delete deck;

    // The PDF comes first among the sources; the switch keeps the groups' order.
    CompressDeck& two = open({pdf(u"paper.pdf"_s), jpeg(u"c.jpg"_s), jpeg(u"d.jpg"_s)});
    ASSERT_TRUE(two.groupSwitch().isVisibleTo(&two));
    EXPECT_EQ(two.groupSwitch().titles(), (QStringList{u"Images · 2"_s, u"PDF · 1"_s}));
    EXPECT_EQ(two.groupSwitch().selection(), 0);
    EXPECT_EQ(two.sheet().group(), Group::images);
    // Cell 1 is the PDF although it was the first source, because the images take cell 0.
    click(two.groupSwitch(), 1);
    EXPECT_EQ(two.sheet().group(), Group::pdf);
    EXPECT_EQ(two.footer().mainButton().text(), u"Reduce PDF"_s);

    // A group without files reads as the first title.
    two.sheet().setGroup(Group::video);
    settle();
    EXPECT_EQ(two.groupSwitch().selection(), 0);
}

TEST_F(CompressDeckPageTest, FailuresWinTheHeadAndListAtMostEightRows)
{
    // The seeds 3, 5 and 7 make three different pictures. The fourth file only has the name of a
    // JPEG: it is taken in as an image and fails when it is reduced.
    CompressDeck& mixed = open({jpeg(u"a.jpg"_s), jpeg(u"b.jpg"_s, 320, 5), jpeg(u"c.jpg"_s, 320, 7),
                                file(u"broken.jpg"_s, "not a picture")});
    runToEnd();
    // Four sources give three outcomes, as a file that fails is listed under the failures and has
    // no outcome.
    ASSERT_EQ(mixed.sheet().job().outcomes().size(), 3);
    EXPECT_EQ(mixed.deck().head().state, u"1 FAILED"_s);
    // Failures set no colour of their own on the head, while a run in progress sets orange.
    EXPECT_EQ(mixed.deck().head().stateColor, std::nullopt);
    ASSERT_TRUE(mixed.problems());
    EXPECT_TRUE(mixed.problems()->isVisibleTo(&mixed));
    ASSERT_EQ(mixed.problems()->rows().size(), 1);
    const CompressionJob::Failure& failure = mixed.sheet().job().failures().first();
    EXPECT_EQ(failure.first, url(u"w/broken.jpg"_s));
    EXPECT_EQ(mixed.problems()->rows()[0].second->text(), failure.second);
    EXPECT_TRUE(failure.second.contains(u"broken.jpg"_s)) << failure.second.toStdString();
    delete deck;

    // Twelve failures against eight rows: the head still counts all 12, and the line below the
    // rows names the remaining 12 - 8 = 4.
    QList<QUrl> broken;
    for (int index = 1; index <= 12; ++index)
        broken.append(file(u"bad %1.jpg"_s.arg(index), "not a picture"));
    CompressDeck& many = open(broken);
    runToEnd();
    EXPECT_EQ(many.deck().head().state, u"12 FAILED"_s);
    ASSERT_TRUE(many.problems());
    EXPECT_EQ(many.problems()->rows().size(), 8);
    ASSERT_TRUE(many.problems()->more());
    EXPECT_EQ(many.problems()->more()->text(), u"… and 4 more"_s);
}

TEST_F(CompressDeckPageTest, WhileReducingTheHeadIsOrangeAndTheLastProblemsWait)
{
    CompressDeck& page = open({file(u"broken.jpg"_s, "not a picture")});
    runToEnd();
    ASSERT_TRUE(page.problems());
    // Set before run(), or the reduction could end before the running state is checked.
    hold = true;
    page.sheet().run();
    // The fixture's counter rises on each call of the reducer, before it waits on `hold`. The
    // first run made it 1, so 2 means the second run is inside the reducer and stays there.
    ASSERT_TRUE(spinUntil([&] { return started == 2; }));
    settle();
    EXPECT_EQ(page.deck().head().state, u"REDUCING"_s);
    EXPECT_EQ(page.deck().head().stateColor, signalOrange());
    EXPECT_EQ(page.problems(), nullptr) << "the list of the last run is hidden while a new one runs";
    EXPECT_FALSE(page.groupSwitch().isEnabled());
    // Released before the wait below; while `hold` is set the reducer loops and the job can't end.
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !page.sheet().job().running(); }));
    settle();
    EXPECT_EQ(page.deck().head().state, u"1 FAILED"_s);
    EXPECT_TRUE(page.problems());
}

TEST_F(CompressDeckPageTest, HowTheTargetWorksFollowsTheGroupAndLockResolution)
{
    const QString locked = u"Resolution is locked: JPEG and HEIC are re-saved at the quality that fits the target, "
                           u"PNG and TIFF only as JPEG — the pixel size never changes. If even the lowest quality is "
                           u"too big, the file keeps full resolution and is marked as missing the target."_s;
    const struct {
        // The first two rows differ only in the method and share one sentence, since a locked
        // resolution overrides the method. Unlocked images have a sentence for each method; the
        // other groups are checked with one combination each.
        Group group;
        bool lock;
        ImageMethod method;
        QString sentence;
    } table[] = {
        {Group::images, true, ImageMethod::resolution, locked},
        {Group::images, true, ImageMethod::compression, locked},
        {Group::images, false, ImageMethod::resolution,
         u"Pictures are scaled down until the file fits; JPEG and HEIC are saved at 85% quality, PNG and TIFF stay "
         u"lossless."_s},
        {Group::images, false, ImageMethod::compression,
         u"JPEG and HEIC are re-saved at the quality that fits the target. PNG and TIFF are lossless: they shrink "
         u"only as JPEG, or with Resolution. If even the lowest quality is too big, the file is marked as missing "
         u"the target."_s},
        {Group::video, false, ImageMethod::compression,
         u"Bitrate is computed from the target size and duration; the picture is downscaled only when bits per "
         u"pixel get too low."_s},
        {Group::pdf, true, ImageMethod::compression,
         u"Images inside keep their pixel size and are only JPEG-compressed; text and vectors stay sharp. If the "
         u"lowest quality is still too big, the file is marked as missing the target."_s},
        {Group::office, false, ImageMethod::compression,
         u"Images and embedded video inside the package are recompressed; slides, text and layout are untouched. "
         u"Vector graphics (EMF/WMF) stay as they are."_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompressDeck::methodExplanation(row.group, row.lock, row.method), row.sentence);

    // On the page: the row opens on a click and shows the sentence of the
    // settings in force.
    CompressDeck& page = open({jpeg(u"a.jpg"_s)});
    // The method is chosen while the lock is off, then the lock goes back on, so the page has to
    // follow the last setting and show the locked sentence.
    page.sheet().setLockResolution(false);
    page.sheet().setImageMethod(ImageMethod::resolution);
    page.sheet().setLockResolution(true);
    settle();
    EXPECT_FALSE(page.showHow());
    QTest::mouseClick(&page.howRow().header(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page.showHow());
    EXPECT_EQ(page.howText().text(), locked);
}

// The tool as the user meets it: opened as a tab on two JPEGs and a PDF,
// the pictures reduced, then the PDF.
TEST_F(CompressDeckPageTest, AToolTabReducesTwoPicturesAndAPdfAndShowsBeforeAndAfter)
{
    // This test builds the page through the tool tab and not through open(), so `deck` stays null.
    // The fixture's `hold`, clock and preview play no part, and helpers that use `deck`, such as
    // runToEnd(), can't be called here.
    const QList<QUrl> sources{jpeg(u"beach.jpg"_s, 480, 3), jpeg(u"dunes.jpg"_s, 480, 9), pdf(u"menu.pdf"_s)};
    list(PaneSide::left, u"w"_s);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::compress, sources, PaneSide::left));
    settle();
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    tool = tab.toolTab().get();
    ASSERT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::compress));
    QWidget* body = ToolTabContent::toolBody({state(), *tool, tab});
    auto* page = qobject_cast<CompressDeck*>(body);
    ASSERT_TRUE(page);
    ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(tool));
    // The window's layout makes the window the page's parent, which then deletes it; TearDown()
    // has only a null `deck` to delete.
    window.layout()->addWidget(page);
    showWindow(800, 1000);
    ASSERT_TRUE(spinUntil([&] { return page->sheet().totalBytes() > 0; }));
    settle();
    EXPECT_EQ(page->footer().mainButton().text(), u"Reduce 2 images"_s);
    EXPECT_EQ(page->footer().hint().text(), u"Original stays untouched"_s);

    QTest::mouseClick(&page->footer().mainButton(), Qt::LeftButton);
    // Waits for the start first. If the click began nothing, the wait for the end would pass at
    // once and hide it.
    ASSERT_TRUE(spinUntil([&] { return tool->busy(); }));
    ASSERT_TRUE(spinUntil([&] { return !page->sheet().job().running(); }, std::chrono::seconds(60)));
    settle();
    EXPECT_FALSE(tool->busy());
    ASSERT_EQ(page->sheet().job().failures(), QList<CompressionJob::Failure>{});
    EXPECT_EQ(page->deck().head().state, u"DONE"_s);
    const auto [before, after] = page->sheet().resultTotals();
    ASSERT_GT(before, after);
    EXPECT_TRUE(page->footer().results().isVisibleTo(page));
    // Only the beginning is compared, so the line may go on after the two sizes.
    EXPECT_TRUE(page->footer().results().totals().text().startsWith(formatBytes(before) + u" → "_s +
                                                                     formatBytes(after)));
    EXPECT_EQ(page->footer().dismissButton().text(), u"Close"_s);
    // Only the images were reduced, so the PDF has no copy yet and the originals are still there.
    // A space sorts before a dot, which puts "beach (compressed).jpg" ahead of "beach.jpg".
    EXPECT_EQ(names(u"w"_s), (QStringList{u"beach (compressed).jpg"_s, u"beach.jpg"_s, u"dunes (compressed).jpg"_s,
                                         u"dunes.jpg"_s, u"menu.pdf"_s}));

    QTest::mouseClick(&page->groupSwitch(), Qt::LeftButton, {},
                      page->groupSwitch().cellRect(1).center().toPoint());
    settle();
    ASSERT_EQ(page->sheet().group(), Group::pdf);
    QTest::mouseClick(&page->footer().mainButton(), Qt::LeftButton);
    // As with the pictures, the run has to be seen running before its end means anything.
    ASSERT_TRUE(spinUntil([&] { return page->sheet().job().running(); }));
    ASSERT_TRUE(spinUntil([&] { return !page->sheet().job().running(); }, std::chrono::seconds(90)));
    settle();
    ASSERT_EQ(page->sheet().job().failures(), QList<CompressionJob::Failure>{});
    // One outcome and not three: the second run's results take the place of the two pictures'.
    ASSERT_EQ(page->sheet().job().outcomes().size(), 1);
    EXPECT_EQ(page->deck().head().state, u"DONE"_s);
    const Compressor::Outcome& reduced = page->sheet().job().outcomes().first().second;
    // The expected text comes from the card's own function, so this checks that the card shows the
    // sizes of this outcome, not how the line is worded.
    EXPECT_EQ(page->fileCard().subtitleText().text(),
              CompressFileCard::reducedLine(reduced.before, reduced.after));
    EXPECT_TRUE(QFile::exists(temp / u"w/menu (compressed).pdf"_s));
}

} // namespace
} // namespace tarnwick
