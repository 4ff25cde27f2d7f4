/*
 * Drives the folder-against-sheet side of the preflight window end to end: real clips and sheets
 * on disk, real buttons and actions, and a scripted prompter in place of the file dialogs. A test
 * opens the panel, chooses a sheet through its button, and compares the cards, rows and report
 * with what the sheet and folder should give, before or after a check. Choosing, reading and
 * checking finish on later turns of the event loop, so the tests wait on the model's state before
 * they compare. The measuring step of the check is wrapped so that a run can be held at a known
 * file and stopped there.
 */
#include "ui/preflight/SpecSheetPanel.h"

#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSheetTexts.h"
#include "checks/specs/SpecSheetModel.h"
#include "checks/specs/SpecTable.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"
#include "support/VideoClips.h"
#include "ui/kit/ColorDot.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/preflight/PreflightFixture.h"
#include "ui/preflight/PreflightNoticeBox.h"
#include "ui/preflight/PreflightResultArea.h"
#include "ui/preflight/PreflightSheet.h"
#include "ui/preflight/SpecExtrasCard.h"
#include "ui/preflight/SpecRowList.h"
#include "ui/preflight/SpecRowModel.h"
#include "ui/preflight/SpecSourceCard.h"
#include "ui/preflight/SpecSummaryCard.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Two sections; in the folder Spot_A is too small, Spot_D asks for
// nothing, the check is stopped while it reads Spot_H so Spot_E keeps no
// report, Spot_B_15s is missing and Spot_B_30s nearly names it.
const QString kSheet = u"Social\n"
                       u"Naming Convention,Dimensions,Vendor,Status\n"
                       u"Spot_A,1920x1080,Meta,approved\n"
                       u"Spot_D,,Meta,\n"
                       u"TV\n"
                       u"Naming Convention,Dimensions,Vendor,Status\n"
                       u"Spot_H,,,\n"
                       u"Spot_E,,,\n"
                       u"Spot_B_15s,,,\n"_s;

// Lays out the folder, the sheets and the prompter the tests share. The measuring step captures
// the fixture and reads its flags, so a check has to be over before the fixture goes away.
class SpecSheetPanelTest : public test::PreflightSheetFixture {
protected:
    void SetUp() override
    {
        PreflightSheetFixture::SetUp();
        temp.folder(u"work/d"_s);
        ASSERT_TRUE(test::makeClip(temp / u"work/d/Spot_A.mp4"_s, {}));
        // All five files are copies of one clip, so the verdicts differ only through what the
        // sheet asks: Spot_A has a frame size to meet, Spot_D, Spot_H and Spot_E have none.
        for (const QString& name : {u"Spot_D"_s, u"Spot_H"_s, u"Spot_E"_s, u"Spot_B_30s"_s})
            ASSERT_TRUE(QFile::copy(temp / u"work/d/Spot_A.mp4"_s, temp / (u"work/d/"_s + name + u".mp4"_s)));
        temp.file(u"work/sheets/delivery.csv"_s, kSheet.toUtf8());
        temp.file(u"work/sheets/brief.gsheet"_s, R"({"url": "https://docs.google.com/spreadsheets/d/x"})");
        // Answers the folder questions; the sheet chooser is handed to the panel separately in
        // openPanel.
        state().setPrompter(&prompter);
    }

    // The measuring of the check, held at Spot_H until the check is
    // stopped (bounded, so a broken stop fails instead of hanging).
    SpecCheck::Steps specSteps()
    {
        SpecCheck::Steps steps = SpecCheck::Steps::real();
        // The real step is copied out before it is replaced, so that the wrapper calls it and not
        // itself.
        const auto measure = steps.measure;
        steps.measure = [this, measure](const QUrl& file, const SpecCheck::IsCancelled& isCancelled) {
            // Other files, and Spot_H too while holdAtH is false, go straight to the real step. A
            // held Spot_H waits in 2 ms naps until the check is cancelled or the deadline passes,
            // and is then measured with the same cancel test. The wait must run off the test's
            // thread, or the test could not see specHolding turn true and press stop.
            if (file.fileName() == u"Spot_H.mp4"_s && holdAtH) {
                specHolding = true;
                const QDeadlineTimer deadline(test::kEventWait);
                while (!isCancelled() && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                specHolding = false;
            }
            return measure(file, isCancelled);
        };
        return steps;
    }

    // The window's sheet over the folder "work/d" selected alone: the
    // folder-against-sheet mode, nothing chosen yet.
    SpecSheetPanel& openPanel()
    {
        list(PaneSide::left, u"work"_s, {u"d"_s});
        sheet = new PreflightSheet(state(), nullptr, steps(), specSteps());
        window.layout()->addWidget(sheet);
        showWindow(1000, 800);
        // Fatal assertions need a function returning void, so this helper, which returns the
        // panel, records failures and carries on.
        EXPECT_TRUE(checked());
        // The folder's lookup of a remembered sheet has ended.
        EXPECT_TRUE(test::spinUntil([&] { return !spec().loading(); }));
        SpecSheetPanel& panel = sheet->specPanel();
        // Sheet questions land in the same scripted prompter: they are recorded in filesQuestions
        // and answered from files.
        panel.setSheetChooser([this](FileOps::FilesQuestion question) { return prompter.ask(std::move(question)); });
        return panel;
    }

    SpecSheetModel& spec() const { return sheet->state().spec(); }

    // Chooses the sheet through the panel's button and waits for its read.
    void chooseSheet(SpecSheetPanel& panel, const QString& relative)
    {
        // The chooser answers on a later turn; the load then clears the
        // result at once, and its read may end within it or later.
        QSignalSpy loaded(&spec(), &SpecSheetModel::resultChanged);
        // The answer is queued and the spy set up before the click, so neither a quick question
        // nor a quick signal is missed.
        prompter.files.push_back({url(relative)});
        panel.sourceCard().sheetButton().click();
        // Right after the click loading() can still be false, since no load has begun; the signal
        // is what shows that it has. A failed assertion here leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(test::spinUntil([&] { return !loaded.isEmpty() && !spec().loading(); }));
        ASSERT_EQ(spec().sheet(), url(relative));
    }

    // Item views take their mouse events on the viewport, and visualRect is in its coordinates, so
    // the centre of the row can be clicked as it is.
    void clickRow(SpecRowList& list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
    }

    test::ScriptedPrompter prompter;
    // Set by the test and read by the measuring step. Atomic, as the two run on different threads.
    std::atomic<bool> holdAtH{false};
    // The other direction: tells the test that the check now stands at Spot_H.
    std::atomic<bool> specHolding{false};
};

TEST_F(SpecSheetPanelTest, BeforeASheetOnlyTheSourceCardShowsAndTheChoosersAskFromTheRightFolder)
{
    SpecSheetPanel& panel = openPanel();
    ASSERT_EQ(sheet->state().mode(), 1);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(sheet->filesContent().isVisible());
    SpecSourceCard& source = panel.sourceCard();
    EXPECT_EQ(source.sheetValue().text(), u"Choose an .xlsx or .csv…"_s);
    EXPECT_EQ(source.sheetButton().text(), u"Choose…"_s);
    EXPECT_EQ(source.folderValue().text(), u"d"_s);
    EXPECT_EQ(source.folderButton().text(), u"Change…"_s);
    EXPECT_FALSE(source.counts().isVisible());
    // The casts bring the blocks to one pointer type, which the braced list needs to deduce its
    // own.
    for (QWidget* block : {static_cast<QWidget*>(&panel.errorBox()), static_cast<QWidget*>(&panel.unusedNote()),
                           static_cast<QWidget*>(&panel.unreadableNote()), &panel.results()})
        EXPECT_FALSE(block->isVisible());

    // A cancelled chooser changes nothing; the first asks from the folder.
    prompter.files.push_back({});
    source.sheetButton().click();
    ASSERT_TRUE(test::spinUntil([&] { return prompter.files.empty(); }));
    // The empty queue only shows that the answer was taken; this turn lets the panel act on it, so
    // that a wrongly chosen sheet would show below.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.filesQuestions.size(), 1u);
    const FileOps::FilesQuestion& first = prompter.filesQuestions.back();
    EXPECT_EQ(first.startFolder, url(u"work/d"_s));
    EXPECT_TRUE(first.oneFile);
    ASSERT_EQ(first.nameFilters.size(), 1);
    for (const char* pattern : {"*.xlsx", "*.xlsm", "*.csv", "*.tsv", "*.gsheet"})
        EXPECT_TRUE(first.nameFilters.first().contains(QLatin1String(pattern))) << pattern;
    EXPECT_FALSE(spec().sheet());

    chooseSheet(panel, u"work/sheets/delivery.csv"_s);
    EXPECT_EQ(source.sheetValue().text(), u"delivery.csv"_s);
    EXPECT_EQ(source.sheetButton().text(), u"Change…"_s);
    // Nine lines less two section titles and two header rows leave five deliverables.
    EXPECT_EQ(source.counts().text(), u"5 deliverables in 2 sections"_s);
    EXPECT_TRUE(source.counts().isVisible());
    // With a sheet chosen the next asks from the sheet's folder.
    prompter.files.push_back({});
    source.sheetButton().click();
    ASSERT_TRUE(test::spinUntil([&] { return prompter.files.empty(); }));
    EXPECT_EQ(prompter.filesQuestions.back().startFolder, url(u"work/sheets"_s));

    // The folder goes through the application's prompter, from the folder.
    temp.folder(u"work/other"_s);
    prompter.folders.push_back(url(u"work/other"_s));
    source.folderButton().click();
    ASSERT_TRUE(test::spinUntil([&] { return prompter.folders.empty() && !spec().loading(); }));
    ASSERT_EQ(prompter.folderQuestions.size(), 1u);
    EXPECT_EQ(prompter.folderQuestions.front().startFolder, url(u"work/d"_s));
    EXPECT_EQ(source.folderValue().text(), u"other"_s);
    prompter.folders.push_back(std::nullopt);
    source.folderButton().click();
    ASSERT_TRUE(test::spinUntil([&] { return prompter.folders.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(spec().folder(), url(u"work/other"_s)) << "a cancelled chooser keeps the folder";
}

TEST_F(SpecSheetPanelTest, AGoogleSheetsFileShowsItsTextInTheErrorBoxAndNoCountsOrNotes)
{
    SpecSheetPanel& panel = openPanel();
    // The sheet stays the chosen one although it cannot be read: chooseSheet asserts that, and the
    // failure is kept beside it in error().
    chooseSheet(panel, u"work/sheets/brief.gsheet"_s);
    ASSERT_TRUE(spec().error());
    EXPECT_TRUE(panel.errorBox().isVisible());
    EXPECT_EQ(panel.errorText().text(), QString::fromUtf8(SpecSheet::Failure::googleLink().what()));
    EXPECT_TRUE(panel.errorText().text().contains(u"Google Sheets"_s));
    EXPECT_FALSE(panel.sourceCard().counts().isVisible());
    EXPECT_FALSE(panel.unusedNote().isVisible());
    EXPECT_FALSE(panel.unreadableNote().isVisible());

    // A sheet that reads takes the error box away.
    chooseSheet(panel, u"work/sheets/delivery.csv"_s);
    EXPECT_FALSE(panel.errorBox().isVisible());
    EXPECT_TRUE(panel.sourceCard().counts().isVisible());
}

TEST_F(SpecSheetPanelTest, TheNotesListTheColumnsNotUnderstoodAndTheCellsThatDidNotRead)
{
    // A workbook of a real third-party writer: two columns no field knows
    // and a frame size that does not read.
    const QString workbookPath = temp / u"work/sheets/columns.xlsx"_s;
    lxw_workbook* workbook = workbook_new(workbookPath.toUtf8().constData());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet* sheetOfRows = workbook_add_worksheet(workbook, "Deliverables");
    const QList<QStringList> rows{{u"Naming Convention"_s, u"Dimensions"_s, u"A"_s, u"B"_s},
                                  {u"Spot_A"_s, u"1920x1080"_s, u"x"_s, u"y"_s},
                                  {u"Spot_D"_s, u"huge"_s, u""_s, u""_s}};
    // Empty strings are skipped, so Spot_D has no cells at all under A and B.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                worksheet_write_string(sheetOfRows, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(),
                                       nullptr);
    // The library writes the file on closing, so nothing can read it before this.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    temp.file(u"work/sheets/budget.csv"_s, "Naming Convention,Duration,Budget\nSpot_A,15s,100\n");

    SpecSheetPanel& panel = openPanel();
    chooseSheet(panel, u"work/sheets/columns.xlsx"_s);
    ASSERT_TRUE(spec().table());
    EXPECT_TRUE(panel.unusedNote().isVisible());
    EXPECT_EQ(panel.unusedCaption().text(), u"SHEET / 2 COLUMNS NOT CHECKED"_s);
    EXPECT_EQ(panel.unusedText().text(), u"“A”, “B” — not understood, so nothing in them is checked."_s);
    EXPECT_TRUE(panel.unreadableNote().isVisible());
    const QList<SpecSheet::Warning>& warnings = spec().table()->warnings;
    // Only “huge” fails to read; Spot_D's missing cells give no warning.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(panel.unreadableCaption().text(), u"SHEET / 1 UNREADABLE CELL"_s);
    ASSERT_EQ(panel.unreadableLines().size(), 1);
    EXPECT_EQ(panel.unreadableLines().first()->text(), warnings.first().label());
    // Rows count from 1 with the header as the first, which puts Spot_D in row 3.
    EXPECT_TRUE(panel.unreadableLines().first()->text().startsWith(u"Row 3, column “Dimensions”"_s));
    // No section title in the workbook, and yet its rows count as one section.
    EXPECT_EQ(panel.sourceCard().counts().text(), u"2 deliverables in 1 section"_s);

    chooseSheet(panel, u"work/sheets/budget.csv"_s);
    EXPECT_TRUE(panel.unusedNote().isVisible());
    // Duration is a known column, so of the three only Budget is left over and the singular
    // wording is used.
    EXPECT_EQ(panel.unusedCaption().text(), u"SHEET / 1 COLUMN NOT CHECKED"_s);
    EXPECT_EQ(panel.unusedText().text(), u"“Budget” — not understood, so nothing in it is checked."_s);
    EXPECT_FALSE(panel.unreadableNote().isVisible());
    EXPECT_TRUE(panel.unreadableLines().isEmpty());
}

TEST_F(SpecSheetPanelTest, ACheckShowsSectionsRowsFilesNotInTheSheetAndTheOpenedRowsReport)
{
    SpecSheetPanel& panel = openPanel();
    chooseSheet(panel, u"work/sheets/delivery.csv"_s);
    SpecSourceCard& source = panel.sourceCard();

    // While the check runs the choosers stay, only the switch stands still.
    holdAtH = true;
    // The hold is switched on first, because the check may reach Spot_H at any moment after this.
    sheet->checkAction().trigger();
    ASSERT_TRUE(test::spinUntil([&] { return specHolding.load(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(spec().running());
    EXPECT_TRUE(source.sheetButton().isEnabled());
    EXPECT_TRUE(source.folderButton().isEnabled());
    EXPECT_FALSE(source.subfolders().isEnabled());
    EXPECT_FALSE(sheet->modeSwitch().isEnabled());
    EXPECT_FALSE(panel.results().isVisible());
    // Stopping makes isCancelled true, which frees the held step. What was measured until then is
    // kept as a result.
    sheet->stopAction().trigger();
    ASSERT_TRUE(test::spinUntil([&] { return !spec().running(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(source.subfolders().isEnabled());
    ASSERT_TRUE(spec().result());
    EXPECT_TRUE(panel.results().isVisible());

    // Sections: Social delivered but failing, TV with one missing.
    SpecSummaryCard& summary = panel.summaryCard();
    ASSERT_EQ(summary.lines().size(), 2);
    // Social: Spot_A and Spot_D are there, and Spot_A fails its size, so 1 of 2 passes. TV: Spot_H
    // and Spot_E are there, Spot_B_15s is not; Spot_E counts as passing although it has no report,
    // which makes 2.
    EXPECT_EQ(summary.lines()[0]->text(), u"Social — 2 of 2 delivered, 1 passing"_s);
    EXPECT_EQ(summary.lines()[1]->text(), u"TV — 2 of 3 delivered, 2 passing"_s);
    // A short line takes one line of the card, not the height its text
    // would need at its narrowest.
    EXPECT_LT(summary.lines()[0]->height(), 2 * QFontMetrics(summary.lines()[0]->styledFont()).height());
    // A section with every file delivered but one failing warns; a missing file turns the dot to
    // danger.
    EXPECT_EQ(summary.dots()[0]->ink(), Theme::outlineInk(Theme::warning()));
    EXPECT_EQ(summary.dots()[1]->ink(), Theme::outlineInk(Theme::danger()));
    EXPECT_TRUE(summary.footnote().text().startsWith(u"4 files checked in "_s)) << summary.footnote().text().toStdString();

    // Rows, in sheet order.
    SpecRowModel& rows = panel.rowList().rows();
    ASSERT_EQ(rows.rowCount(), 5);
    const auto verdict = [&](int at) {
        return PreflightSheetTexts::verdict(rows.row(at).status, rows.row(at).missing).word;
    };
    EXPECT_EQ(rows.row(0).name, u"Spot_A"_s);
    EXPECT_EQ(verdict(0), u"FAILED"_s);
    EXPECT_EQ(rows.row(0).note, u"approved"_s);
    EXPECT_EQ(rows.row(0).detail, u"Row 3 · Social · Meta · 1920×1080"_s);
    EXPECT_FALSE(rows.row(0).problems.isEmpty());
    EXPECT_EQ(rows.row(3).name, u"Spot_E"_s);
    EXPECT_TRUE(rows.row(3).hasReport == false && !rows.row(3).missing) << "matched, stopped before its report";
    // The verdict depends on problems found, and a file without a report has none.
    EXPECT_EQ(verdict(3), u"PASSED"_s);
    EXPECT_TRUE(rows.row(3).problems.isEmpty());
    EXPECT_EQ(rows.row(4).name, u"Spot_B_15s"_s);
    EXPECT_EQ(verdict(4), u"MISSING"_s);
    EXPECT_TRUE(rows.row(4).problems.startsWith(u"missing"_s));
    EXPECT_TRUE(rows.row(4).problems.contains(u"Spot_B_30s.mp4"_s));

    // The file no row names, with the row it nearly matches.
    SpecExtrasCard& extras = panel.extrasCard();
    EXPECT_TRUE(extras.isVisible());
    EXPECT_EQ(extras.caption().text(), u"NOT IN THE SHEET / 1"_s);
    ASSERT_EQ(extras.names().size(), 1);
    EXPECT_EQ(extras.names()[0]->text(), u"Spot_B_30s.mp4"_s);
    ASSERT_NE(extras.nearMisses()[0], nullptr);
    EXPECT_TRUE(extras.nearMisses()[0]->text().startsWith(u"did you mean “Spot_B_15s”"_s));

    // Opening a failing row shows its report on the Issues page.
    EXPECT_FALSE(panel.fileCaption().isVisible());
    // Starting from page 2 makes sure that the click itself brings page 0 back.
    sheet->state().setPage(2);
    clickRow(panel.rowList(), 0);
    EXPECT_EQ(spec().selected(), u"Spot_A"_s);
    EXPECT_EQ(sheet->state().page(), 0);
    EXPECT_TRUE(panel.fileCaption().isVisible());
    EXPECT_EQ(panel.fileCaption().text(), u"FILE / Spot_A.mp4"_s);
    ASSERT_TRUE(panel.reportArea().isVisible());
    EXPECT_TRUE(panel.reportArea().pageSwitch().titles().first().startsWith(u"Issues · "_s));
    EXPECT_NE(panel.reportArea().pageSwitch().titles().first(), u"Issues · 0"_s);
    // Clicking the open row keeps it open.
    clickRow(panel.rowList(), 0);
    EXPECT_EQ(spec().selected(), u"Spot_A"_s);

    // A row without a report closes the details.
    sheet->state().setPage(1);
    // Spot_E has a file but no report, so nothing can be opened for it: the selection is cleared,
    // not left on the row before.
    clickRow(panel.rowList(), 3);
    EXPECT_EQ(spec().selected(), std::nullopt);
    EXPECT_EQ(sheet->state().page(), 0);
    EXPECT_FALSE(panel.fileCaption().isVisible());
    EXPECT_FALSE(panel.reportArea().isVisible());

    // A row without issues: the all-clear names the files mode's profile.
    clickRow(panel.rowList(), 1);
    ASSERT_EQ(spec().selected(), u"Spot_D"_s);
    ASSERT_TRUE(panel.reportArea().isVisible());
    ASSERT_EQ(panel.reportArea().pageSwitch().titles().first(), u"Issues · 0"_s);
    const QString profile = sheet->state().currentProfile().name;
    bool named = false;
    for (const ThemeText* text : panel.reportArea().page()->findChildren<ThemeText*>())
        named = named || text->text().contains(profile);
    EXPECT_TRUE(named) << profile.toStdString();

    // The opened row survives a new check.
    holdAtH = false;
    // With the hold off, the run goes through to Spot_E, which gets the report it lacked.
    sheet->checkAction().trigger();
    ASSERT_TRUE(test::spinUntil([&] { return spec().result() && !spec().running(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.fileCaption().isVisible());
    EXPECT_EQ(panel.fileCaption().text(), u"FILE / Spot_D.mp4"_s);
    EXPECT_TRUE(panel.rowList().rows().row(3).hasReport) << "checked to the end this time";

    // Choosing the same sheet again clears the results and the opened row
    // until the next check.
    chooseSheet(panel, u"work/sheets/delivery.csv"_s);
    EXPECT_FALSE(spec().result());
    EXPECT_FALSE(panel.results().isVisible());
    EXPECT_EQ(spec().selected(), std::nullopt);
    sheet->checkAction().trigger();
    ASSERT_TRUE(test::spinUntil([&] { return spec().result() && !spec().running(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.results().isVisible());
    // The new check brings the results back but opens no row, since the selection went with the
    // old result.
    EXPECT_FALSE(panel.fileCaption().isVisible());
}

} // namespace
} // namespace tarnwick
