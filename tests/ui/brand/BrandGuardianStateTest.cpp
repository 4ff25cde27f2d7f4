/*
 * Tests the state behind the brand guardian without any of its widgets. Each state is built over
 * the fixture's host callbacks, settings and brand store; a guide is put in with setGuide, written
 * with saveGuide, and layouts are handed over by checkLayouts or by a drop. Runs go on in the
 * event loop, so what must hold during a run is read before ranOut and the results after it. A
 * reading guide, a run under way or an empty guide makes the state refuse dropped layouts, and a
 * refusal must leave the earlier results alone.
 */
#include "ui/brand/BrandGuardianState.h"

#include "support/RunTask.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandGuardianTexts.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

// Needs nothing beyond the fixture, whose makeState builds a new state over the same store on each
// call.
class BrandGuardianStateTest : public test::BrandFixture {};

TEST_F(BrandGuardianStateTest, WithoutSavedGuidesTheFirstAppearanceOpensTheEditorOfAnUnsavedNewBrand)
{
    const std::unique_ptr<BrandGuardianState> made = makeState();
    BrandGuardianState& state = *made;
    EXPECT_TRUE(state.guides().isEmpty());
    EXPECT_EQ(state.guide().name, u"New brand"_s);
    EXPECT_FALSE(state.guide().id.isEmpty());
    EXPECT_NE(makeState()->guide().id, state.guide().id) << "each unsaved guide has its own id";
    // Construction alone leaves the first page showing and the editor closed; it is appear() that
    // changes both.
    EXPECT_EQ(state.page(), 0);
    EXPECT_FALSE(state.editing());
    EXPECT_FALSE(state.canCheck());

    state.appear();
    EXPECT_TRUE(state.editing());
    EXPECT_EQ(state.page(), 1);
    EXPECT_TRUE(spinUntil([&] { return state.qwenReady(); })) << "the fake server holds the model";
    // Read once the probe has ended, the point at which a usable guide with files would have
    // started a check.
    EXPECT_FALSE(state.running()) << "no guide: nothing is checked";
}

TEST_F(BrandGuardianStateTest, TheGuideHasSomethingToCheckAgainstWhenAnyOfItsFourListsHoldsAnything)
{
    BrandGuide::Color red;
    red.hex = u"#D0021B"_s;
    const struct {
        const char* what;
        std::function<void(BrandGuide&)> fill;
        bool canCheck;
    } cases[] = {
        {"nothing", [](BrandGuide&) {}, false},
        {"notes and a name only",
         [](BrandGuide& guide) {
             guide.notes = u"Be bold"_s;
             guide.markColors = {u"rgb:D0021B"_s};
         },
         false},
        {"a colour", [&red](BrandGuide& guide) { guide.colors = {red}; }, true},
        {"a font", [](BrandGuide& guide) { guide.fonts = {u"Inter"_s}; }, true},
        {"a legal line", [](BrandGuide& guide) { guide.legalText = {test::kLegal}; }, true},
        {"a logo file", [](BrandGuide& guide) { guide.logoFiles = {u"logo.png"_s}; }, true},
    };
    // One state serves all rows. Each row sets a fresh guide, so nothing is left over from the row
    // before.
    const std::unique_ptr<BrandGuardianState> state = makeState();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        BrandGuide guide(u"G"_s, u"Acme"_s);
        row.fill(guide);
        state->setGuide(guide);
        EXPECT_EQ(state->canCheck(), row.canCheck);
    }
}

TEST_F(BrandGuardianStateTest, ASavedGuideReloadsTheListAndAFailedSaveSaysWhyInTheNotice)
{
    const std::unique_ptr<BrandGuardianState> state = makeState();
    // Starts from the state's own unsaved guide, so the id compared below shows that saving keeps
    // it.
    BrandGuide guide = state->guide();
    guide.legalText = {test::kLegal};
    state->setGuide(guide);
    state->saveGuide();
    ASSERT_EQ(state->guides().size(), 1);
    EXPECT_EQ(state->guides().front().legalText, guide.legalText);
    EXPECT_EQ(store().current()->id, guide.id) << "saving makes it the current guide";
    EXPECT_FALSE(state->notice());

    // A brands folder that is a file takes no guide, not even as root.
    const QString root = temp / u"brands-file"_s;
    temp.file(u"brands-file"_s, "not a folder");
    // Built directly and not by makeState, because it needs a store over a folder of its own.
    BrandGuardianState broken(host(), defaults, BrandStore(root, defaults));
    BrandGuide lost(u"LOST"_s, u"Lost brand"_s);
    lost.fonts = {u"Inter"_s};
    broken.setGuide(lost);
    broken.saveGuide();
    ASSERT_TRUE(broken.notice());
    EXPECT_TRUE(broken.notice()->contains(u"Lost brand"_s)) << broken.notice()->toStdString();
    EXPECT_TRUE(broken.guides().isEmpty());
    // The whole guide is compared, so a failed save may not cost the user any part of the edit.
    EXPECT_EQ(broken.guide(), lost) << "the guide being edited stays";
}

TEST_F(BrandGuardianStateTest, ReportsThatAllPassedReadZeroFindingsAndCheckComplete)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    const QUrl good = pdf(u"good.pdf"_s);
    // The arguments are reading, running and having reports, and the first that is true decides
    // the word. In this test none gives READY, running gives CHECKING, reading with running gives
    // READING GUIDE, and reports alone give CHECK COMPLETE.
    EXPECT_EQ(BrandGuardianTexts::statusWord(false, state->running(), !state->reports().isEmpty()), u"READY"_s);
    ASSERT_TRUE(state->checkLayouts(QList<QUrl>{good}));
    EXPECT_EQ(BrandGuardianTexts::statusWord(false, state->running(), !state->reports().isEmpty()), u"CHECKING"_s);
    // A reading at the same time outranks the run.
    state->setAnalyzing(u"Reading Acme.pdf…"_s);
    EXPECT_EQ(BrandGuardianTexts::statusWord(state->analyzing().has_value(), state->running(), false),
              u"READING GUIDE"_s);
    // The reading ends but the run has gone on meanwhile, and it still delivers its report below.
    state->setAnalyzing(std::nullopt);
    ASSERT_TRUE(ranOut(*state));

    ASSERT_EQ(state->reports().size(), 1);
    // The file holds the legal line, which is the one thing the saved guide asks for, so neither a
    // failure nor a warning may appear.
    EXPECT_EQ(state->count(Preflight::Status::fail) + state->count(Preflight::Status::warn), 0);
    EXPECT_GE(state->count(Preflight::Status::pass), 1);
    // Zero findings are named only when there are reports; without them the title stays bare, so
    // that "not checked" does not read like "all passed".
    EXPECT_EQ(BrandGuardianTexts::reviewTitle(true, 0), u"Review · 0 findings"_s);
    EXPECT_EQ(BrandGuardianTexts::reviewTitle(false, 0), u"Review"_s);
    EXPECT_EQ(BrandGuardianTexts::statusWord(false, state->running(), !state->reports().isEmpty()),
              u"CHECK COMPLETE"_s);
}

TEST_F(BrandGuardianStateTest, DroppedLayoutsLeaveFoldersOutAndAreRefusedWhileBusyOrWithNothingToCheck)
{
    savedGuide();
    const std::unique_ptr<BrandGuardianState> state = makeState();
    const QList<QUrl> dropped{pdf(u"a.pdf"_s), url(u"l"_s), pdf(u"b.pdf"_s)};
    // The drop is made from the guide page, so that a switch to the review would be noticed.
    state->setPage(1);
    EXPECT_TRUE(test::runTask(state->dropLayouts(dropped)));
    EXPECT_EQ(state->lastChecked(), (QList<QUrl>{url(u"l/a.pdf"_s), url(u"l/b.pdf"_s)}));
    EXPECT_EQ(state->page(), 1) << "a drop leaves the page where it is";
    // The drop is refused, but pdf() has written c.pdf by then, and the drops further down use
    // that file.
    EXPECT_FALSE(test::runTask(state->dropLayouts({pdf(u"c.pdf"_s)}))) << "a run is going on";
    ASSERT_TRUE(ranOut(*state));
    ASSERT_EQ(state->reports().size(), 2);

    EXPECT_FALSE(test::runTask(state->dropLayouts({url(u"l"_s)}))) << "folders only";
    state->setAnalyzing(u"Reading…"_s);
    EXPECT_FALSE(test::runTask(state->dropLayouts({url(u"l/c.pdf"_s)}))) << "a guide is being read";
    // Each hold is taken back before the next, so that every refusal has a single cause.
    state->setAnalyzing(std::nullopt);
    state->setGuide(BrandGuide(u"E"_s, u"Empty"_s));
    EXPECT_FALSE(test::runTask(state->dropLayouts({url(u"l/c.pdf"_s)}))) << "nothing to check against";
    // None of the refused drops may touch the files remembered or the reports of the last run.
    EXPECT_EQ(state->lastChecked(), (QList<QUrl>{url(u"l/a.pdf"_s), url(u"l/b.pdf"_s)}));
    EXPECT_EQ(state->reports().size(), 2);

    // The layouts zone checks; the guide zone refuses what it cannot take.
    state->setGuide(*store().current());
    state->setPage(0);
    EXPECT_FALSE(test::runTask(state->dropOnGuideZone({url(u"l"_s)}))) << "a folder alone";
    EXPECT_EQ(state->page(), 0);
    // handleDrop gives no result to wait on, so the test waits until the file has been taken. With
    // ranOut alone it could go on before the run had started.
    state->handleDrop(BrandDropZone::layouts, {url(u"l/c.pdf"_s)});
    EXPECT_TRUE(spinUntil([&] { return state->lastChecked() == QList<QUrl>{url(u"l/c.pdf"_s)}; }));
    ASSERT_TRUE(ranOut(*state));
}

} // namespace
} // namespace tarnwick
