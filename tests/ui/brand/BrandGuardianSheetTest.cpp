/*
 * Drives the whole brand guardian sheet in its two homes, a window and a tool tab. The sheet's
 * state holds the guide, the page, the reports and the previewed file; the tests change that state
 * or click, then read the widgets that follow it. Opening the sheet starts a probe for the model,
 * and the probe starts a check if there are files and a usable guide, so the tests spin the event
 * loop until the state has got there. The rest covers the preview layer over the content and the
 * places that build the sheet.
 */
#include "ui/brand/BrandGuardianSheet.h"

#include "core/theme/Appearance.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandLayoutsBox.h"
#include "ui/brand/BrandPreviewPage.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"

#include <QFile>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

// Adds nothing to the fixture; the type of its own gives these tests their own suite name in
// gtest.
class BrandGuardianSheetTest : public test::BrandFixture {};

TEST_F(BrandGuardianSheetTest, WithoutGuidesTheSheetOpensOnTheBrandGuidePageAt940By700)
{
    BrandGuardianSheet& shown = openSheet({});
    EXPECT_FALSE(shown.inTab());
    EXPECT_EQ(shown.scaffold(), nullptr) << "no tab header";
    // The window is shown at 1000 by 760, larger than the sheet, so this also shows that the sheet
    // is not stretched to fill it.
    EXPECT_EQ(shown.size(), QSize(BrandGuardianSheet::kWidth, BrandGuardianSheet::kHeight));
    ASSERT_NE(shown.scrollArea(), nullptr);
    EXPECT_EQ(shown.state().guide().name, u"New brand"_s);
    EXPECT_TRUE(shown.state().editing());
    // Cell 1 is the brand guide page, since with no saved guide there is nothing to review against
    // yet.
    EXPECT_EQ(shown.pageSwitch().selection(), 1);
    EXPECT_EQ(shown.pageSwitch().titles(), (QStringList{u"Review"_s, u"Brand guide"_s}));
    EXPECT_TRUE(shown.guidePage().isVisible());
    EXPECT_EQ(shown.guidePage().height(), BrandGuardianSheet::kGuidePageHeight);
    EXPECT_FALSE(shown.reviewPage().isVisible());
    EXPECT_FALSE(shown.noticeLine().isVisible());

    // The switch picks the page.
    QTest::mouseClick(&shown.pageSwitch(), Qt::LeftButton, {}, shown.pageSwitch().cellRect(0).center().toPoint());
    EXPECT_EQ(shown.state().page(), 0);
    EXPECT_TRUE(shown.reviewPage().isVisible());
    // There are no reports, so the review page has the drop box in their place.
    EXPECT_TRUE(shown.layoutsBox().isVisible());
    EXPECT_EQ(shown.layoutsBox().symbol().symbol(), u"doc.badge.arrow.up"_s);
    EXPECT_EQ(shown.layoutsBox().line().text(), u"Drop layouts here — PDF, AI, images, PPTX, DOCX, video."_s);
}

TEST_F(BrandGuardianSheetTest, AfterTheProbeTheSelectedLayoutsAreCheckedWithTheCardsUnsavedGuide)
{
    savedGuide();
    // Each file carries one of the two lines that the edited guide will ask for: a.pdf the phone
    // line, b.pdf the legal line.
    pdf(u"a.pdf"_s, {u"Call 555 0100"_s});
    pdf(u"b.pdf"_s);
    // A folder selected between the two files shows that the filter keeps the order of what
    // remains.
    temp.folder(u"l/Old"_s);
    // This runs before the window is shown, so the edit is in place when the automatic check
    // starts.
    BrandGuardianSheet& shown = openSheet({u"a.pdf"_s, u"Old"_s, u"b.pdf"_s}, [](BrandGuardianSheet& made) {
        // An edit on the card, not saved yet.
        BrandGuide edited = made.state().guide();
        edited.legalText.append(u"Call 555 0100"_s);
        // Set but not saved, so the guide in the store still asks for the legal line alone.
        made.state().setGuide(edited);
    });
    EXPECT_FALSE(shown.state().editing()) << "a saved guide opens on the review";
    EXPECT_EQ(shown.state().page(), 0);
    // Both conditions are needed: two reports may be there while the run is still going on.
    ASSERT_TRUE(spinUntil([&] { return shown.state().reports().size() == 2 && !shown.state().running(); }));
    EXPECT_TRUE(shown.state().qwenReady());
    EXPECT_EQ(shown.state().lastChecked(), (QList<QUrl>{url(u"l/a.pdf"_s), url(u"l/b.pdf"_s)})) << "the folder left out";
    const auto failed = [&](qsizetype index) { return shown.state().reports()[index].failCount(); };
    EXPECT_EQ(failed(0), 1) << "a.pdf lacks the saved line";
    // This tells the two guides apart. Against the saved guide b.pdf would have no failure at all.
    EXPECT_EQ(failed(1), 1) << "b.pdf lacks the card's new line";
    EXPECT_FALSE(shown.layoutsBox().isVisible());
    // Warnings count as findings too, so the title is compared with the state's own counts and not
    // with a fixed 2.
    const qsizetype findings = shown.state().count(Preflight::Status::fail) + shown.state().count(Preflight::Status::warn);
    EXPECT_EQ(shown.pageSwitch().titles().front(), u"Review · %1 findings"_s.arg(findings));
}

TEST_F(BrandGuardianSheetTest, WithoutSelectedFilesTheProbeStartsNothing)
{
    savedGuide();
    BrandGuardianSheet& shown = openSheet({});
    ASSERT_TRUE(spinUntil([&] { return shown.state().qwenReady(); }));
    // Gives a check that the probe might have started the time to show itself; without it the next
    // line could pass too early.
    settle();
    EXPECT_FALSE(shown.state().running());
    EXPECT_TRUE(shown.state().lastChecked().isEmpty());
    EXPECT_TRUE(shown.layoutsBox().isVisible());
}

TEST_F(BrandGuardianSheetTest, DuringARunWithoutReportsTheBoxShowsTheHourglassAndTheProgress)
{
    savedGuide();
    BrandGuardianSheet& shown = openSheet({});
    ASSERT_TRUE(spinUntil([&] { return shown.state().qwenReady(); }));
    // checkLayouts is expected to take files without the model as well, so readiness is no
    // condition for a run.
    shown.state().setQwenReady(false);
    ASSERT_TRUE(shown.state().checkLayouts(QList<QUrl>{pdf(u"a.pdf"_s), pdf(u"b.pdf"_s)}));
    // Read before the event loop spins again, so the symbol and the first progress line must be
    // set as the run starts.
    EXPECT_EQ(shown.layoutsBox().symbol().symbol(), u"hourglass"_s);
    EXPECT_EQ(shown.layoutsBox().line().text(), u"Checking 1 of 2: a.pdf…"_s);
    EXPECT_TRUE(shown.layoutsBox().isVisible());
    // Waits for the first report, not for the end of the run, because the box has to give way as
    // soon as there is something to show.
    ASSERT_TRUE(spinUntil([&] { return !shown.state().reports().isEmpty(); }));
    EXPECT_FALSE(shown.layoutsBox().isVisible()) << "the first report takes the box's place";
    ASSERT_TRUE(ranOut(shown.state()));
}

TEST_F(BrandGuardianSheetTest, InATabTheHeaderShowsTheStatusWordAndTheTabIsBusyWhileARunGoesOn)
{
    savedGuide();
    const QList<QUrl> sources{pdf(u"a.pdf"_s), pdf(u"b.pdf"_s)};
    std::vector<bool> busy;
    // No files are selected in the pane here; the tab gets its files as the sources it was opened
    // with.
    BrandGuardianSheet& shown = openTab(sources);
    ASSERT_TRUE(shown.inTab());
    ASSERT_NE(shown.scaffold(), nullptr);
    // Connected before the wait for the run, so that the changes of the busy flag during it are
    // recorded.
    QObject::connect(tool, &ToolTab::busyChanged, tool, [&] { busy.push_back(tool->busy()); });
    EXPECT_NE(shown.size(), QSize(BrandGuardianSheet::kWidth, BrandGuardianSheet::kHeight));
    EXPECT_EQ(shown.width(), host_->width()) << "the tab fills its pane";
    EXPECT_EQ(shown.state().paneWidth(), shown.scaffold()->measuredWidth());
    // Nobody asks for this run: the probe starts it over the tab's sources.
    ASSERT_TRUE(spinUntil([&] { return shown.state().running(); }));
    EXPECT_EQ(shown.scaffold()->head().state, u"CHECKING"_s);
    EXPECT_EQ(shown.scaffold()->head().stateColor, signalOrange());
    ASSERT_TRUE(ranOut(shown.state()));
    // Lets the header and the tab take in the end of the run before they are read.
    settle();
    EXPECT_EQ(shown.state().lastChecked(), sources) << "the tab's sources";
    EXPECT_EQ(shown.scaffold()->head().state, u"CHECK COMPLETE"_s);
    EXPECT_EQ(shown.scaffold()->head().stateColor, Theme::textDim().resolve());
    EXPECT_FALSE(tool->busy());
    EXPECT_EQ(busy.back(), false);
}

TEST_F(BrandGuardianSheetTest, TheCurrentLayoutsLeaveFoldersOutButKeepAFileDeletedSinceItWasChosen)
{
    // No guide is saved in this test, so there is nothing to check against and no run starts over
    // these files.
    temp.folder(u"l/Old"_s);
    const QList<QUrl> sources{pdf(u"a.pdf"_s), url(u"l/Old"_s), pdf(u"gone.pdf"_s)};
    BrandGuardianSheet& shown = openTab(sources);
    // Removed after the tab was opened, so the path is among the sources but no longer on disk.
    ASSERT_TRUE(QFile::remove(temp / u"l/gone.pdf"_s));
    settle();
    EXPECT_EQ(shown.state().currentLayouts(), (QList<QUrl>{url(u"l/a.pdf"_s), url(u"l/gone.pdf"_s)}));
    // Without a tab the files come from the pane's selection, which openTab left empty.
    EXPECT_EQ(BrandGuardianSheet::layoutsOf(state(), nullptr), QList<QUrl>{}) << "nothing selected in the pane";
}

TEST_F(BrandGuardianSheetTest, APreviewCoversTheSheetOnThePaneColourAndInAGlassTabHidesTheContent)
{
    savedGuide();
    const QUrl poster = pdf(u"Poster.pdf"_s);
    const auto withPage = [](BrandGuardianSheet& made) {
        made.setPreviewPageMaker([](const QUrl& file) {
            auto* page = new QWidget;
            page->setObjectName(file.fileName());
            return page;
        });
    };
    BrandGuardianSheet& modal = openSheet({}, withPage);
    ASSERT_TRUE(modal.offersPreview());
    modal.requestPreview(poster);
    EXPECT_EQ(modal.state().previewURL(), poster);
    ASSERT_TRUE(modal.previewLayer().isVisible());
    ASSERT_NE(modal.previewLayer().page(), nullptr);
    EXPECT_EQ(modal.previewLayer().page()->objectName(), u"Poster.pdf"_s);
    EXPECT_EQ(modal.previewLayer().geometry(), modal.rect());
    EXPECT_FALSE(modal.previewLayer().clear());
    EXPECT_EQ(modal.previewLayer().grab().toImage().pixelColor(4, 4), Theme::pane().resolve());
    // The layer is opaque here and hides the content by itself, so the content keeps its opacity
    // and is only closed to the mouse.
    EXPECT_EQ(modal.contentOpacity(), 1.0);
    EXPECT_TRUE(modal.content().testAttribute(Qt::WA_TransparentForMouseEvents)) << "inert beneath";
    QTest::keyClick(&modal.previewLayer(), Qt::Key_Escape);
    EXPECT_FALSE(modal.state().previewURL());
    EXPECT_FALSE(modal.previewLayer().isVisible());
    EXPECT_FALSE(modal.content().testAttribute(Qt::WA_TransparentForMouseEvents));

    // The theme store is shared by the whole process, so the old theme is kept and selected again
    // below. Use only EXPECT in between: a failing ASSERT would leave the test early and the glass
    // theme would stay on for the tests after it.
    const ThemeSpec saved = ThemeStore::shared().current();
    ThemeSpec glass = saved;
    glass.id = u"test-glass"_s;
    glass.glass = true;
    ThemeStore::shared().select(glass);
    BrandGuardianSheet& inTab = openTab({poster});
    withPage(inTab);
    inTab.requestPreview(poster);
    EXPECT_TRUE(inTab.previewLayer().clear());
    // On glass the layer paints no ground of its own, so the content would be seen behind the
    // preview unless it is faded out.
    EXPECT_EQ(inTab.contentOpacity(), 0.0) << "the glass shows through, not the sheet";
    inTab.state().closePreview();
    EXPECT_EQ(inTab.contentOpacity(), 1.0);
    ThemeStore::shared().select(saved);

    // Without a page to show, nothing is offered.
    BrandGuardianSheet plain(state(), nullptr);
    // An empty maker means there is no page to show, and a request must then leave the preview URL
    // unset.
    plain.setPreviewPageMaker({});
    plain.requestPreview(poster);
    EXPECT_FALSE(plain.state().previewURL());
}

TEST_F(BrandGuardianSheetTest, AsBuiltAPreviewIsTheBrandPreviewPageOfTheFileAndItsReviewClosesIt)
{
    savedGuide();
    const QUrl poster = pdf(u"Poster.pdf"_s);
    BrandGuardianSheet& modal = openSheet({});
    ASSERT_TRUE(modal.offersPreview());
    // No page maker is set in this test, so the page comes from the sheet's own default.
    modal.requestPreview(poster);
    auto* page = qobject_cast<BrandPreviewPage*>(modal.previewLayer().page());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !page->loading(); }));
    // The key goes to the page itself this time, not to the layer around it, and must close the
    // preview all the same.
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(modal.state().previewURL());
    EXPECT_FALSE(modal.previewLayer().isVisible());
}

TEST_F(BrandGuardianSheetTest, TheWindowAndTheTabBothBuildTheBrandGuardian)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::brandGuardian));
    // The pointer takes ownership, so the view is destroyed at the end of the test.
    std::unique_ptr<QWidget> view(SheetRouter::sheetContent(SheetKind::brandGuardian, state()));
    EXPECT_NE(dynamic_cast<BrandGuardianSheet*>(view.get()), nullptr);
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::brandGuardian));
}

} // namespace
} // namespace tarnwick
