/*
 * Drives the preflight sheet with files and mouse clicks and compares what it shows with what its
 * state holds. A test opens the sheet through openSheet() or openTab(), asserts checked() before
 * it reads results, and calls settle() where widgets have to follow a change. Clicks go in at the
 * widgets and are looked for in the state, while profile changes go in at the state and are looked
 * for in the widgets. One test holds the run midway to see the busy look. The row subtitle's test
 * needs no sheet, as it calls a static function.
 */
#include "ui/preflight/PreflightSheet.h"

#include "checks/preflight/PreflightSheetState.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/VideoClips.h"
#include "ui/PaneFixture.h"
#include "ui/preflight/PreflightFixture.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightFileRow.h"
#include "ui/preflight/PreflightIndicator.h"
#include "ui/preflight/PreflightProfileCard.h"
#include "ui/preflight/PreflightReportButton.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/PreflightSummaryCard.h"
#include "ui/preflight/SafeZoneFrameView.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Indicator = PreflightSummary::Indicator;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PreflightSheetTest : public test::PreflightSheetFixture {};

TEST_F(PreflightSheetTest, TheWindowsSheetOfNothingSelectedWaitsForFiles)
{
    // With no files the run still has to finish, so checked() is asserted here as in the tests
    // that have files.
    PreflightSheet& shown = openSheet({});
    ASSERT_TRUE(checked());
    EXPECT_FALSE(shown.inTab());
    EXPECT_EQ(shown.scaffold(), nullptr) << "no tab header, no state word";
    EXPECT_EQ(shown.width(), PreflightSheet::kSheetWidth);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(shown.scrollArea(), nullptr);
    EXPECT_EQ(shown.scrollArea()->height(), PreflightSheet::kScrollHeight);
    EXPECT_EQ(shown.state().paneWidth(), 800);
    EXPECT_EQ(shown.modeSwitch().selection(), 0);

    PreflightSummaryCard& summary = shown.summaryCard();
    EXPECT_EQ(summary.headline().text(), u"Not checked yet."_s);
    EXPECT_EQ(summary.detail().text(), u"0 files checked"_s);
    EXPECT_EQ(summary.hero().value(), u"00"_s);
    // The hero's green is the one Theme::readable() returns, not matchGreen() itself, so a change
    // to that adjustment moves both sides of the comparison.
    EXPECT_EQ(summary.hero().color(), Theme::readable(matchGreen()));
    EXPECT_EQ(summary.indicator().kind(), Indicator::none);
    EXPECT_FALSE(shown.fileList().isVisible());
    EXPECT_FALSE(shown.resultArea().isVisible());
    EXPECT_EQ(shown.profileCard().name().text(), u"Report only"_s);
    EXPECT_FALSE(shown.profileCard().skipped().isVisible());

    EXPECT_FALSE(shown.stopButton().isVisible());
    ASSERT_NE(shown.closeButton(), nullptr);
    EXPECT_TRUE(shown.closeButton()->isVisible());
    EXPECT_EQ(shown.checkButton().text(), u"Check"_s);
    EXPECT_FALSE(shown.checkButton().actionEnabled()) << "nothing to check";
    EXPECT_FALSE(shown.reportButton().isEnabled()) << "no results to report";
    QTest::mouseClick(shown.closeButton(), Qt::LeftButton);
    // Counts dismissals, so a click that closed the sheet twice would fail as well.
    EXPECT_EQ(dismissed, 1);
}

// Two videos in a tab: the header's word after the run, the list picks
// the shown file, and the frame card shows on the first two pages only.
TEST_F(PreflightSheetTest, InATabTheListPicksTheShownFileAndThePagesShowItsReport)
{
    // The PDF stands between the two videos, so b.mp4 is the third file given but the second row,
    // rows[1].
    PreflightSheet& shown = openTab({u"a.mp4"_s, u"brief.pdf"_s, u"b.mp4"_s});
    ASSERT_TRUE(checked());
    settle();
    EXPECT_EQ(shown.scaffold()->head().state, u"CHECK COMPLETE"_s);
    EXPECT_EQ(shown.scaffold()->head().stateColor, Theme::textDim().resolve());
    EXPECT_FALSE(tool->busy());
    EXPECT_EQ(shown.closeButton(), nullptr) << "a tab closes as tabs do";
    EXPECT_EQ(shown.checkButton().text(), u"Check again"_s);
    EXPECT_TRUE(shown.checkButton().actionEnabled());
    EXPECT_EQ(shown.profileCard().name().text(), shown.state().currentProfile().name);
    EXPECT_EQ(shown.state().profileID(), u"tv_hd_25"_s);

    const QList<PreflightFileRow*> rows = shown.fileList().findChildren<PreflightFileRow*>();
    ASSERT_EQ(rows.size(), 2) << "the PDF is left out";
    EXPECT_TRUE(rows[0]->inList());
    // Just the start is compared: the rest is the clip's byte size, which depends on how it was
    // encoded.
    EXPECT_TRUE(rows[1]->subtitleText().text().startsWith(u"MP4 · 320 × 180 · "_s))
        << rows[1]->subtitleText().text().toStdString();

    PreflightResultArea& area = shown.resultArea();
    ASSERT_TRUE(area.isVisible());
    // A copy, so the titles are compared with the first file's report whatever the clicks below do
    // to the state.
    const Preflight::Report first = *shown.state().reportOf(media(u"a.mp4"_s));
    EXPECT_EQ(area.pageSwitch().titles(), PreflightResultArea::pageTitles(first));
    // The second title carries the number of items in the report; with 12 items it reads "All
    // checks · 12".
    EXPECT_EQ(area.pageSwitch().titles()[1], QStringLiteral("All checks · %1").arg(first.items.size()));
    QTest::mouseClick(rows[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(shown.state().selected(), media(u"b.mp4"_s));
    EXPECT_EQ(shown.state().selectedReport()->url, media(u"b.mp4"_s));
    // The frame card below needs a safe zone in the report, so a missing one stops the test here
    // instead of failing once per page.
    ASSERT_TRUE(shown.state().selectedReport()->safeZone) << "tv_hd_25 scans the zone";

    const struct {
        int page;
        bool frame;
    } pages[] = {{0, true}, {1, true}, {2, false}};
    // The pages run in the order 0, 1, 2, so the loop ends on page 2, and the count after it is
    // taken from that page's direct children.
    for (const auto& row : pages) {
        QTest::mouseClick(&area.pageSwitch(), Qt::LeftButton, {},
                          area.pageSwitch().cellRect(row.page).center().toPoint());
        settle();
        EXPECT_EQ(shown.state().page(), row.page);
        // The page is fetched anew after every click, since a pointer kept from before the switch
        // might no longer be the page shown.
        ASSERT_NE(area.page(), nullptr);
        EXPECT_EQ(area.frameCard() != nullptr, row.frame) << "page " << row.page;
    }
    // The all-checks page has a row per item, the file-info page a cell.
    EXPECT_EQ(area.page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
              shown.state().selectedReport()->items.size());

    // The tab's stop reaches the state.
    ASSERT_TRUE(tool->onStop());
    // The first call fetches the tab's stop handler, the second runs it. The run is already over,
    // so this proves that the handler reaches the state's cancelled flag, not that it interrupts
    // work.
    tool->onStop()();
    EXPECT_TRUE(shown.state().cancelled());
}

// While the first video is measured: "Checking…" with its name, the
// spinner, a busy tab and a mode switch that does not move; Stop keeps its
// report and starts no other file.
TEST_F(PreflightSheetTest, WhileRunningTheModeStaysAndStopKeepsTheReportUnderWay)
{
    // Set before the tab opens, so that the hold is in place when the run reaches the first file.
    holdFirst = true;
    PreflightSheet& shown = openTab({u"a.mp4"_s, u"b.mp4"_s});
    // Waits for the hold and for progress above 0 together: the hold alone could be seen before
    // any progress has reached the state, and the percentage below would then differ.
    ASSERT_TRUE(test::spinUntil([&] { return holding.load() && shown.state().progress() > 0; }));
    settle();
    PreflightSummaryCard& summary = shown.summaryCard();
    EXPECT_EQ(summary.headline().text(), u"Checking…"_s);
    EXPECT_EQ(summary.detail().text(), u"a.mp4"_s);
    EXPECT_EQ(summary.indicator().kind(), Indicator::spinner);
    // 0.5 × 0.85 = 0.425, which is 42.5 % and shows rounded up as 43.
    EXPECT_EQ(shown.scaffold()->head().state, u"CHECKING 43 %"_s) << "half of the 0.85 measuring share";
    EXPECT_EQ(shown.scaffold()->head().stateColor, signalOrange());
    EXPECT_TRUE(tool->busy());
    // These pointers are read again after the stop, so the rows have to survive the end of the run
    // and not be rebuilt.
    const QList<PreflightFileRow*> rows = shown.fileList().findChildren<PreflightFileRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->spinner().isVisible());
    EXPECT_FALSE(rows[1]->spinner().isVisible());
    // The mode can be changed by an action and by the switch, so both are tried: the action must
    // be disabled and the click must change neither the state nor the selection.
    EXPECT_FALSE(shown.modeAction(1).isEnabled());
    QTest::mouseClick(&shown.modeSwitch(), Qt::LeftButton, {}, shown.modeSwitch().cellRect(1).center().toPoint());
    settle();
    EXPECT_EQ(shown.state().mode(), 0);
    EXPECT_EQ(shown.modeSwitch().selection(), 0);
    EXPECT_FALSE(shown.checkButton().actionEnabled());

    ASSERT_TRUE(shown.stopButton().isVisible());
    QTest::mouseClick(&shown.stopButton(), Qt::LeftButton);
    // Stop does not end the run on the spot; the report of the file under way is there once
    // checked() returns.
    ASSERT_TRUE(checked());
    settle();
    // One report of two files: a.mp4 was finished and b.mp4 never started.
    ASSERT_EQ(shown.state().reports().size(), 1);
    EXPECT_EQ(shown.state().reports().first().url, media(u"a.mp4"_s));
    EXPECT_FALSE(shown.stopButton().isVisible());
    EXPECT_FALSE(tool->busy());
    EXPECT_FALSE(rows[0]->spinner().isVisible());
    EXPECT_EQ(shown.checkButton().text(), u"Check again"_s);

    // Idle, the switch moves and the files' content steps aside.
    QTest::mouseClick(&shown.modeSwitch(), Qt::LeftButton, {}, shown.modeSwitch().cellRect(1).center().toPoint());
    settle();
    EXPECT_EQ(shown.state().mode(), 1);
    EXPECT_FALSE(shown.filesContent().isVisible());
    EXPECT_EQ(shown.state().reports().size(), 1) << "a mode change clears nothing";
}

// One picture as the sheet: its row alone, its report shown at once; a
// profile without rules leaves nothing to fix.
TEST_F(PreflightSheetTest, ALoneFileShowsItsReportAndAnAllClearBox)
{
    PreflightSheet& shown = openSheet({u"cover.png"_s});
    ASSERT_TRUE(checked());
    EXPECT_EQ(shown.state().profileID(), u"print"_s);
    const QList<PreflightFileRow*> rows = shown.fileList().findChildren<PreflightFileRow*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0]->inList());
    EXPECT_TRUE(rows[0]->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a lone row takes no clicks";
    // Nothing is selected, yet selectedReport() below still yields a report: with a lone file it
    // needs no pick.
    EXPECT_FALSE(shown.state().selected());
    EXPECT_TRUE(shown.resultArea().isVisible());

    // A new profile starts a new run, hence the second wait before the results are read.
    shown.state().setProfileID(u"plain"_s);
    ASSERT_TRUE(checked());
    settle();
    ASSERT_TRUE(PreflightSheetState::issues(*shown.state().selectedReport()).isEmpty());
    EXPECT_EQ(shown.summaryCard().headline().text(), u"Ready to ship."_s);
    EXPECT_EQ(shown.summaryCard().indicator().kind(), Indicator::done);
    ASSERT_NE(shown.resultArea().page(), nullptr);
    // Gathers every text on the page, so that comparing the whole list also proves that no issue
    // row stands beside the all-clear line.
    QStringList texts;
    for (const ThemeText* text : shown.resultArea().page()->findChildren<ThemeText*>())
        texts.append(text->text());
    EXPECT_EQ(texts, QStringList{u"Nothing to fix — it fits Plain."_s});
    EXPECT_EQ(shown.resultArea().frameCard(), nullptr);
}

// A profile file that does not read is named under the profile card, so
// an edit that is not in force does not pass unseen.
TEST_F(PreflightSheetTest, AProfileFileThatDoesNotReadIsNamedUnderTheProfileCard)
{
    // Written before the sheet opens, so the profile is there when the profiles are read. The JSON
    // breaks off after its first key and cannot be parsed.
    writeProfile(u"broken.json"_s, "{\"id\": ");
    PreflightSheet& shown = openSheet({});
    ASSERT_TRUE(checked());
    settle();
    ASSERT_EQ(shown.state().skippedProfiles().size(), 1);
    EXPECT_TRUE(shown.profileCard().skipped().isVisible());
    // Compared up to the bracket, which leaves the wording of the reason free.
    EXPECT_TRUE(shown.profileCard().skipped().text().startsWith(u"Not read: broken.json ("_s))
        << shown.profileCard().skipped().text().toStdString();
    // The joining is checked on the static function with made-up entries: file name, reason in
    // brackets, a dot between two files, and an empty string when nothing was skipped.
    EXPECT_EQ(PreflightProfileCard::skippedLine({{u"a.json"_s, u"no id"_s}, {u"b.json"_s, u"not JSON"_s}}),
              u"Not read: a.json (no id) · b.json (not JSON)"_s);
    EXPECT_EQ(PreflightProfileCard::skippedLine({}), QString());
}

TEST_F(PreflightSheetTest, TheWindowAndTheTabBothBuildThePreflight)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::preflight));
    // The widget comes back without an owner here, so the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<QWidget> view(SheetRouter::sheetContent(SheetKind::preflight, state()));
    EXPECT_NE(dynamic_cast<PreflightSheet*>(view.get()), nullptr);
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::preflight));
}

TEST(PreflightFileRowTest, TheSubtitleJoinsTheExtensionThePictureSizeAndTheBytes)
{
    // Fills in the name and value alone; the other fields of the item keep their defaults.
    const auto item = [](const QString& name, const QString& value) {
        Preflight::Item found;
        found.name = name;
        found.value = value;
        return found;
    };
    Preflight::Report report;
    // Two items hold a × and the first one wins, so 1920 × 1080 is shown and 640 × 360 is not. The
    // file size item has none and is passed over.
    report.items = {item(u"File size"_s, u"2.1 MB"_s), item(u"Resolution"_s, u"1920 × 1080"_s),
                    item(u"Dimensions"_s, u"640 × 360"_s)};
    const QUrl clip = QUrl::fromLocalFile(u"/media/Spot.mov"_s);
    // The size shown comes from the bytes argument, not from the report: 1'500'000 gives 1.5 MB
    // although the report says 2.1 MB. Units are decimal, as 1024-based ones would give 1.4. A
    // part that is missing drops out together with its separator, and with no part left the
    // subtitle is empty.
    const struct {
        const char* what;
        QUrl file;
        std::optional<Preflight::Report> report;
        std::optional<qint64> bytes;
        QString subtitle;
    } table[] = {
        {"all three, the first size with a ×", clip, report, 1'500'000, u"MOV · 1920 × 1080 · 1.5 MB"_s},
        {"before its report", clip, std::nullopt, 999, u"MOV · 999 B"_s},
        {"no size read", clip, report, std::nullopt, u"MOV · 1920 × 1080"_s},
        {"no extension", QUrl::fromLocalFile(u"/media/README"_s), std::nullopt, std::nullopt, QString()},
    };
    for (const auto& row : table)
        EXPECT_EQ(PreflightFileRow::subtitle(row.file, row.report, row.bytes), row.subtitle) << row.what;
}

} // namespace
} // namespace tarnwick
