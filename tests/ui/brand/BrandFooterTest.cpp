/*
 * Tests the row of buttons at the foot of the brand guardian sheet against a real state: when
 * checking is on, off or dimmed, which files a repeated check takes, and how the footer differs
 * between a sheet, a tab and a narrow width. The tests save a guide first, open the sheet or tab
 * through the fixture, and then read the footer beside the state it follows. Where files are
 * selected, opening alone starts a check once the model has been found, so most tests let that
 * settle before they click or expect anything.
 */
#include "ui/brand/BrandFooter.h"

#include "ui/brand/BrandCheckButtons.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandLayoutsBox.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

class BrandFooterTest : public test::BrandFixture {
protected:
    // EXPECT is used here because gtest's fatal ASSERT returns without a value, which a function
    // returning a reference cannot do.
    static BrandFooter& footerOf(BrandGuardianSheet& shown)
    {
        BrandFooter* found = shown.findChild<BrandFooter*>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // These buttons sit inside the layouts box, not in the footer, so the search starts at the
    // box.
    static BrandCheckButtons& buttonsOf(BrandGuardianSheet& shown)
    {
        return *shown.layoutsBox().findChild<BrandCheckButtons*>();
    }
    // Waits for the probe and for the run it may start.
    static void probed(BrandGuardianSheet& shown)
    {
        // Readiness has to come first: ranOut is satisfied at once while nothing runs, so on its
        // own it could return before the automatic check had started.
        ASSERT_TRUE(spinUntil([&] { return shown.state().qwenReady(); }));
        ASSERT_TRUE(ranOut(shown.state()));
        settle();
    }
};

TEST_F(BrandFooterTest, WhatHoldsTheCheckButtonBackDecidesWhetherItIsDimmed)
{
    savedGuide();
    // Nothing is selected, so no check starts by itself and the footer can be seen before any
    // report exists.
    BrandGuardianSheet& shown = openSheet({});
    probed(shown);
    BrandFooter& footer = footerOf(shown);
    BrandCheckButtons& buttons = buttonsOf(shown);
    BrandGuardianState& state = shown.state();
    EXPECT_FALSE(footer.reportButton().isEnabled()) << "nothing to report";
    EXPECT_EQ(footer.checkButton().text(), u"Check"_s);

    // A usable guide and no files: off, at full strength; the chooser is on.
    EXPECT_FALSE(footer.checkButton().isEnabled());
    // Missing files and a real hold both disable the button, but only a hold dims it. Here the
    // guide is usable, so the opacity stays at 1.0.
    EXPECT_EQ(footer.checkOpacity(), 1.0);
    EXPECT_TRUE(footer.checkButton().actionEnabled()) << "drawn as an available action";
    EXPECT_TRUE(footer.checkFilesButton().isEnabled());
    EXPECT_TRUE(buttons.checkFiles().isEnabled());
    EXPECT_FALSE(buttons.checkSelection().isEnabled()) << "nothing selected";

    // Each row sets one hold and takes it back, so the rows do not build on each other and the
    // dimming is seen to go as well as come.
    const struct {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    } holds[] = {
        {"a guide with nothing to check against", [&] { state.setGuide(BrandGuide(u"E"_s, u"Empty"_s)); },
         [&] { state.setGuide(*store().current()); }},
        {"a guide being read", [&] { state.setAnalyzing(u"Reading…"_s); }, [&] { state.setAnalyzing(std::nullopt); }},
    };
    for (const auto& row : holds) {
        SCOPED_TRACE(row.what);
        row.apply();
        EXPECT_FALSE(footer.checkButton().isEnabled());
        EXPECT_EQ(footer.checkOpacity(), BrandFooter::kDimmed);
        EXPECT_FALSE(footer.checkFilesButton().isEnabled());
        EXPECT_FALSE(buttons.checkFiles().isEnabled());
        EXPECT_FALSE(buttons.checkSelection().isEnabled());
        row.undo();
        // Only the opacity comes back. The button itself is still off, because there are still no
        // files to check.
        EXPECT_EQ(footer.checkOpacity(), 1.0);
    }

    // The expectations up to ranOut need the run to be under way, so nothing that spins the event
    // loop may be put between them.
    ASSERT_TRUE(state.checkLayouts(QList<QUrl>{pdf(u"a.pdf"_s)}));
    EXPECT_FALSE(footer.checkButton().isEnabled()) << "a run is going on";
    EXPECT_EQ(footer.checkOpacity(), BrandFooter::kDimmed);
    EXPECT_FALSE(footer.checkFilesButton().isEnabled());
    ASSERT_TRUE(ranOut(state));
    // Nothing is selected even now; the files of the finished run are what the button can take
    // again.
    EXPECT_TRUE(footer.checkButton().isEnabled());
    EXPECT_EQ(footer.checkButton().text(), u"Check again"_s);
    EXPECT_TRUE(footer.reportButton().isEnabled());
}

TEST_F(BrandFooterTest, CheckAgainChecksTheLatestFilesWhateverIsSelectedAlsoAfterAnotherGuide)
{
    savedGuide();
    pdf(u"a.pdf"_s);
    pdf(u"b.pdf"_s);
    pdf(u"c.pdf"_s);
    BrandGuardianSheet& shown = openSheet({u"a.pdf"_s, u"b.pdf"_s});
    probed(shown);
    BrandGuardianState& state = shown.state();
    const QList<QUrl> first{url(u"l/a.pdf"_s), url(u"l/b.pdf"_s)};
    // This list comes from the automatic check of the selection, before any click.
    ASSERT_EQ(state.lastChecked(), first);
    BrandFooter& footer = footerOf(shown);
    TabModel& tab = *this->state().pane(PaneSide::left).activeTab();
    // c.pdf exists on disk, so it would be a valid choice if the button followed the selection.
    tab.setSelection({url(u"l/c.pdf"_s)});
    settle();
    QTest::mouseClick(&footer.checkButton(), Qt::LeftButton);
    EXPECT_EQ(state.lastChecked(), first);
    ASSERT_TRUE(ranOut(state));
    // Two reports, not four: the second run replaces the first one's reports.
    ASSERT_EQ(state.reports().size(), 2);

    // Another guide empties the reports; the button reads "Check" and still
    // takes the latest files, now against that guide.
    BrandGuide other(u"OTHER"_s, u"Other"_s);
    // Both files carry only the Acme line, so each must fail once against this guide. With the old
    // guide still in use the count would be 0.
    other.legalText = {u"© Other GmbH"_s};
    // The test empties the reports itself, so that the label and the click are tried with no
    // reports but with files remembered.
    state.setReports({});
    state.setGuide(other);
    EXPECT_EQ(footer.checkButton().text(), u"Check"_s);
    QTest::mouseClick(&footer.checkButton(), Qt::LeftButton);
    EXPECT_EQ(state.lastChecked(), first);
    ASSERT_TRUE(ranOut(state));
    ASSERT_EQ(state.reports().size(), 2);
    EXPECT_EQ(state.reports().front().profileName, u"Other"_s);
    EXPECT_EQ(state.reports().front().failCount(), 1);
}

TEST_F(BrandFooterTest, TheSheetClosesOnEscapeAndATabHasNoCloseButReturnPressesTheCheckButton)
{
    savedGuide();
    pdf(u"a.pdf"_s);
    BrandGuardianSheet& modal = openSheet({u"a.pdf"_s});
    probed(modal);
    BrandFooter& sheetFooter = footerOf(modal);
    ASSERT_NE(sheetFooter.closeButton(), nullptr);
    QTest::keyClick(&modal.pageSwitch(), Qt::Key_Escape);
    // The fixture's dismiss action adds one to the counter each time, so Escape makes it 1 and the
    // close button makes it 2.
    EXPECT_EQ(dismissed, 1);
    QTest::mouseClick(sheetFooter.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 2);
    // The sheet sits in the window's layout, which openTab also uses, so it is removed before the
    // tab's view is added.
    delete sheet;

    BrandGuardianSheet& inTab = openTab({url(u"l/a.pdf"_s)});
    probed(inTab);
    BrandFooter& tabFooter = footerOf(inTab);
    EXPECT_EQ(tabFooter.closeButton(), nullptr);
    ASSERT_TRUE(tabFooter.checkButton().defaultAction().armed());
    const qsizetype before = inTab.state().reports().size();
    // The focus is put on another control on purpose: Return has to reach the check button as the
    // default action, not as the focused widget.
    inTab.pageSwitch().setFocus();
    QTest::keyClick(&inTab.pageSwitch(), Qt::Key_Return);
    EXPECT_TRUE(inTab.state().running()) << "Return pressed the check button";
    ASSERT_TRUE(ranOut(inTab.state()));
    EXPECT_EQ(inTab.state().reports().size(), before);
    EXPECT_EQ(dismissed, 2) << "Escape is the tab's, not a Close";
}

TEST_F(BrandFooterTest, TheNoteWithoutTheModelShowsOnlyInTheWideRow)
{
    savedGuide();
    // This comes before the sheet opens, so that its probe does not find the model.
    server->stopAfter(0);
    BrandGuardianSheet& shown = openSheet({});
    settle();
    BrandFooter& footer = footerOf(shown);
    ASSERT_FALSE(shown.state().qwenReady());
    EXPECT_FALSE(footer.stacked());
    EXPECT_TRUE(footer.reviewMissingNote().isVisible());
    EXPECT_EQ(footer.reviewMissingNote().text(), u"Without Qwen review"_s);
    EXPECT_LT(footer.checkButton().width(), footer.width() / 3) << "its natural width";

    // A second footer over the same state, narrow enough to stack while the first stays wide, so
    // only the width can explain the difference.
    BrandFooter narrow(shown.state(), false, [] {}, window);
    narrow.resize(420, 120);
    narrow.show();
    settle();
    EXPECT_TRUE(narrow.stacked());
    EXPECT_FALSE(narrow.reviewMissingNote().isVisible());
    // With 24 on either side, a footer 420 wide leaves 420 - 48 = 372 for the button.
    EXPECT_EQ(narrow.checkButton().width(), narrow.width() - 2 * 24) << "spans the footer";

    // Readiness is set by hand, which shows that the note follows the state and not the probe
    // itself.
    shown.state().setQwenReady(true);
    settle();
    EXPECT_FALSE(footer.reviewMissingNote().isVisible());
}

} // namespace
} // namespace tarnwick
