/*
 * Checks the upscale sheet in its two hosts, the window's sheet and a tool tab, from the sources
 * it collects to what is left after a run. The cases open it over real files, start the job by the
 * button or by start(), and wait for the end. The hosts differ there: a sheet stays until it is
 * dismissed, while a tab closes itself after a clean run and stays after a failure or a stop.
 */
#include "ui/upscale/UpscaleSheet.h"

#include "ui/kit/SheetButton.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/upscale/UpscaleFixture.h"
#include "ui/upscale/UpscaleSheetForm.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using UpscaleSheetHostTest = test::UpscaleSheetTest;

TEST_F(UpscaleSheetHostTest, TheSourcesAreTheSelectedPicturesInOrderEachSizedFromItsHead)
{
    const QUrl first = picture(u"a.jpg"_s, "JPG", {640, 480});
    file(u"m.txt"_s, "notes");
    const QUrl headless = file(u"n.png"_s, "not a picture");
    const QUrl last = picture(u"z.webp"_s, "WEBP", {300, 200});
    // Selected out of order on purpose: the sources come as a, n, z. The text file is dropped,
    // while n.png is kept by its name although it has no size to read.
    UpscaleSheet& shown = openSheet({u"z.webp"_s, u"m.txt"_s, u"a.jpg"_s, u"n.png"_s});
    // This local hides the fixture's member of the same name for the rest of the test.
    const UpscaleSheetState& sheet = shown.sheet();
    EXPECT_EQ(sheet.sources(), (QList<QUrl>{first, headless, last}));
    EXPECT_EQ(sheet.size(first), QSize(640, 480));
    EXPECT_EQ(sheet.size(last), QSize(300, 200));
    EXPECT_EQ(sheet.size(headless), std::nullopt);
    EXPECT_EQ(UpscaleSheetForm::sizeText(sheet, first), u"640 × 480"_s);
    EXPECT_EQ(UpscaleSheetForm::sizeText(sheet, headless), std::nullopt);

    // Taken once: a new selection changes nothing of a shown sheet.
    state().pane(PaneSide::left).activeTab()->setSelection({first});
    shown.hide();
    shown.show();
    settle();
    EXPECT_EQ(sheet.sources().size(), 3);
}

TEST_F(UpscaleSheetHostTest, AsASheetACleanRunStaysOpenWithCloseAndUpscale)
{
    picture(u"a.png"_s, "PNG");
    UpscaleSheet& shown = openSheet({u"a.png"_s});
    EXPECT_FALSE(shown.inTab());
    shown.form()->upscaleButton().click();
    runToEnd();
    ASSERT_EQ(job().outcomes().size(), 1);
    // The result lands beside the original, with the scale of 4 in its name.
    EXPECT_TRUE(QFile::exists(temp / u"p/a@4x.png"_s));
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(shown.form()->dismissButton().text(), u"Close"_s);
    EXPECT_TRUE(shown.form()->upscaleButton().isVisibleTo(&shown));
    shown.form()->dismissButton().click();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(UpscaleSheetHostTest, TheRouterMakesASheetAndATabMakesItsOwnView)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::upscale));
    std::unique_ptr<QWidget> routed(SheetRouter::sheetContent(SheetKind::upscale, state()));
    auto* asSheet = qobject_cast<UpscaleSheet*>(routed.get());
    ASSERT_NE(asSheet, nullptr);
    EXPECT_FALSE(asSheet->inTab());
    EXPECT_EQ(asSheet->form()->width(), UpscaleSheetForm::kWidth);

    const QUrl source = picture(u"a.png"_s, "PNG");
    // Makes sure that no builder of the fixture stands in, so toolBody has to make the view by
    // itself.
    builder.reset();
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::upscale, QList<QUrl>{source}, PaneSide::right));
    TabModel& tab = *state().pane(PaneSide::right).activeTab();
    std::unique_ptr<QWidget> body(ToolTabContent::toolBody({state(), *tab.toolTab(), tab}));
    auto* inTab = qobject_cast<UpscaleSheet*>(body.get());
    ASSERT_NE(inTab, nullptr);
    EXPECT_TRUE(inTab->inTab());
}

TEST_F(UpscaleSheetHostTest, InATabTheTabIsBusyWhileRunningAndACleanRunClosesIt)
{
    const QList<QUrl> sources{picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")};
    hold = true;
    UpscaleSheet& shown = openTab(sources);
    EXPECT_EQ(shown.sheet().sources(), sources);
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    EXPECT_TRUE(tool->busy());
    hold = false;
    // Waits for the tab to give up its tool, not for the job: the sheet may go with it, so neither
    // job() nor `tool` is used from here on.
    ASSERT_TRUE(spinUntil([&] { return !state().pane(PaneSide::right).activeTab()->toolTab(); }));
    EXPECT_TRUE(QFile::exists(temp / u"p/b@4x.png"_s));
}

TEST_F(UpscaleSheetHostTest, InATabAFailureOrAStopBeforeAnyResultLeavesTheTabOpen)
{
    const QUrl good = picture(u"a.png"_s, "PNG");
    const QUrl broken = file(u"broken.png"_s, "not a picture");
    // One picture succeeds and one fails; the single failure is enough to keep the tab open.
    UpscaleSheet& shown = openTab({good, broken});
    shown.sheet().start();
    runToEnd();
    EXPECT_EQ(job().outcomes().size(), 1);
    EXPECT_EQ(job().failures().size(), 1);
    EXPECT_FALSE(tool->busy());
    ASSERT_TRUE(state().pane(PaneSide::right).activeTab()->toolTab());

    // The tab's stop control while the first picture waits.
    hold = true;
    // The first run has already counted its pictures, so the wait for 1 needs a fresh start.
    started = 0;
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    // Calling an empty std::function throws, so it is checked first.
    ASSERT_TRUE(tool->onStop());
    tool->onStop()();
    hold = false;
    runToEnd();
    // The outcome and the failure of the first run are gone as well: each start begins with empty
    // lists.
    EXPECT_TRUE(job().outcomes().isEmpty());
    EXPECT_TRUE(job().failures().isEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(state().pane(PaneSide::right).activeTab()->toolTab());
}

} // namespace
} // namespace tarnwick
