/*
 * Checks the sheet that compares the folders of both panes: its summary, table, options, log and
 * buttons. Each test fills "L" and "R" on disk, opens the sheet over the listed panes and drives
 * it with clicks, keys or its model. Opening starts a comparison, and tests wait for the model to
 * stop being busy before they read a result. States that exist only during a comparison or a sync
 * are looked at while a file system call is held, which must be released before the next wait.
 */
#include "ui/compare/CompareSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/compare/CompareResultsModel.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"

#include <QDateTime>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Call = FileSystemFaults::Call;

// The compare-folders sheet over real panes on "L" and "R".
class CompareSheetTest : public test::PaneWidgetTest {
protected:
    // Both folders are made here, so a test without files still compares two existing, empty
    // folders. The dismiss handler counts calls and leaves the sheet alive.
    void SetUp() override
    {
        state().setPrompter(&prompter);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
        temp.folder(u"L"_s);
        temp.folder(u"R"_s);
    }
    void TearDown() override
    {
        // The sheet is deleted while the prompter and the window it was given still exist.
        delete sheet;
        settle();
    }

    // Two files of one content and date on both sides.
    void same(const QString& name)
    {
        for (const QString& side : {u"L/"_s, u"R/"_s}) {
            QFile file(temp.file(side + name, "same"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Without one fixed date the two copies could differ by the time of writing, and date
            // is part of what makes files alike.
            file.setFileTime(QDateTime::fromSecsSinceEpoch(1'600'000'000), QFileDevice::FileModificationTime);
        }
    }

    // With wait off the sheet is returned while its comparison may still be running. With
    // listPanes off the test must have listed both panes itself, which lets it hold a call that
    // listing the panes would otherwise have used up.
    CompareSheet& open(bool wait = true, bool listPanes = true)
    {
        if (listPanes) {
            list(PaneSide::left, u"L"_s);
            list(PaneSide::right, u"R"_s);
        }
        // Built after the panes are listed, since the sheet takes the folders to compare from
        // them.
        sheet = new CompareSheet(state(), &window);
        window.layout()->addWidget(sheet);
        showWindow(CompareSheet::kWidth, CompareSheet::kHeight);
        if (wait)
            idle();
        return *sheet;
    }
    // Covers comparisons and syncs alike, as the sync test waits here for its run to end.
    void idle()
    {
        EXPECT_TRUE(test::spinUntil([this] { return !sheet->model().busy(); }));
        settle();
    }

    test::ScriptedPrompter prompter;
    CompareSheet* sheet = nullptr;
    int dismissed = 0;
};

TEST_F(CompareSheetTest, TheSummaryNamesIdenticalResultsSingularPluralAndEmpty)
{
    CompareSheet& empty = open();
    EXPECT_EQ(empty.summary().text(), u"Identical — the folders match"_s);
    EXPECT_EQ(empty.summary().ink(), matchGreen());
    // Identical folders leave an empty result, so there is nothing a sync could do.
    EXPECT_FALSE(empty.syncButton().isEnabled()) << "nothing to synchronize without entries";

    // Written after the first comparison. The sheet learns of it when the click on the option
    // makes it compare again.
    same(u"one.txt"_s);
    QTest::mouseClick(&empty.showIdenticalBox(), Qt::LeftButton);
    idle();
    EXPECT_EQ(empty.summary().text(), u"Identical — 1 item match"_s);
    // Eleven more files and one.txt make the 12 of the plural sentence. Changes on disk are picked
    // up by the Compare button, not by themselves.
    for (int i = 0; i < 11; ++i)
        same(u"f%1.txt"_s.arg(i));
    QTest::mouseClick(&empty.compareButton(), Qt::LeftButton);
    idle();
    EXPECT_EQ(empty.summary().text(), u"Identical — 12 items match"_s);
    EXPECT_EQ(empty.table().model()->rowCount(), 12);

    // While it compares again the summary counts the previous result's
    // differences: none.
    test::HeldCall held(Call::list, temp / u"L"_s, 1);
    QTest::mouseClick(&empty.compareButton(), Qt::LeftButton);
    // From here until the release the comparison stands still, so its passing state can be read
    // without a race.
    ASSERT_TRUE(held.waitEntered());
    settle();
    EXPECT_EQ(empty.summary().text(), u"only left: 0 · only right: 0 · different: 0"_s);
    EXPECT_TRUE(empty.busyIndicator().isVisibleTo(&empty));
    EXPECT_FALSE(empty.compareButton().isEnabled());
    EXPECT_FALSE(empty.stopButton().isVisibleTo(&empty)) << "Stop is for a sync, never for a comparison";
    held.release();
    idle();
    EXPECT_FALSE(empty.busyIndicator().isVisibleTo(&empty));
}

TEST_F(CompareSheetTest, TheTableListsEveryEntryWithItsStatusAndSizes)
{
    temp.file(u"L/left.txt"_s, "12345");
    temp.file(u"R/right.txt"_s, "123");
    CompareSheet& view = open();
    // The summary puts "only left" in lower case inside a sentence, while the table's status
    // column says "Only left".
    EXPECT_EQ(view.summary().text(), u"only left: 1 · only right: 1 · different: 0"_s);
    const QAbstractItemModel& table = *view.table().model();
    ASSERT_EQ(table.rowCount(), 2);
    // Column 1 is the path, 2 the status, 3 the left size and 4 the right size. A side without the
    // file shows a dash and not 0 B.
    EXPECT_EQ(table.columnCount(), 5);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), u"Relative path"_s);
    EXPECT_EQ(table.index(0, 1).data().toString(), u"left.txt"_s);
    EXPECT_EQ(table.index(0, 2).data().toString(), u"Only left"_s);
    EXPECT_EQ(table.index(0, 3).data().toString(), u"5 B"_s);
    EXPECT_EQ(table.index(0, 4).data().toString(), u"—"_s);
    EXPECT_EQ(table.index(1, 2).data().toString(), u"Only right"_s);
    EXPECT_EQ(table.index(1, 3).data().toString(), u"—"_s);
    EXPECT_EQ(table.index(1, 2).data(Qt::ForegroundRole).value<QColor>(),
              CompareResultsModel::statusColor(CompareEntry::Status::onlyRight));
    EXPECT_TRUE(view.syncButton().isEnabled());
    EXPECT_EQ(view.leftPath().text(), temp / u"L"_s);
    EXPECT_EQ(view.rightPath().text(), temp / u"R"_s);
}

TEST_F(CompareSheetTest, BothWaysDisablesTheMirrorBoxWhichKeepsItsTick)
{
    CompareSheet& view = open();
    QTest::mouseClick(&view.mirrorBox(), Qt::LeftButton);
    EXPECT_TRUE(view.model().mirror());
    view.model().setDirection(SyncDirection::bidirectional);
    settle();
    // Mirroring has no meaning both ways, so the box is disabled. Its tick stays and counts again
    // once the direction is one-way.
    EXPECT_FALSE(view.mirrorBox().isEnabled());
    EXPECT_TRUE(view.mirrorBox().isOn());
    EXPECT_EQ(view.directionPicker().selection().toInt(), int(SyncDirection::bidirectional));
    view.model().setDirection(SyncDirection::rightToLeft);
    settle();
    EXPECT_TRUE(view.mirrorBox().isEnabled());
    EXPECT_TRUE(view.mirrorBox().isOn());
}

TEST_F(CompareSheetTest, OtherFoldersInThePanesDisableSynchronizeUntilCompared)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"Other/b.txt"_s, "b");
    CompareSheet& view = open();
    ASSERT_TRUE(view.syncButton().isEnabled());
    // What the sheet shows the moment the folders move, before the new
    // comparison starts: the old result, and no Synchronize for it.
    int rowsWhenMoved = -1;
    // Starts as true, and the row count as -1, so that neither value can pass for something the
    // handler has read: zero rows would be a possible result.
    bool syncWhenMoved = true;
    QObject::connect(&view.model(), &CompareFolderModel::foldersChanged, &view, [&] {
        rowsWhenMoved = view.table().model()->rowCount();
        syncWhenMoved = view.syncButton().isEnabled();
    });
    // Only the right pane moves. The sheet follows by itself and compares again without a click.
    state().pane(PaneSide::right).activeTab()->navigate(url(u"Other"_s));
    ASSERT_TRUE(test::spinUntil([&] { return rowsWhenMoved >= 0; }));
    EXPECT_EQ(rowsWhenMoved, 1) << "the old result stays";
    EXPECT_FALSE(syncWhenMoved) << "it belongs to other folders";
    idle();
    EXPECT_TRUE(view.syncButton().isEnabled());
    // a.txt is now only on the left and b.txt only on the right, so the new result has two rows.
    EXPECT_EQ(view.table().model()->rowCount(), 2);
}

TEST_F(CompareSheetTest, TheLogPanelShowsOnlyWithALogAndReturnSynchronizes)
{
    temp.file(u"L/a.txt"_s, "a");
    CompareSheet& view = open();
    EXPECT_FALSE(view.logPanel().isVisibleTo(&view));
    view.model().setDirection(SyncDirection::rightToLeft);
    settle();
    // Right to left without mirror plans nothing for an item only on the left.
    window.activateWindow();
    // The focus is in the table when Return is sent to the sheet, as it would be for a user going
    // through the list.
    view.table().setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return !view.model().log().isEmpty(); }));
    settle();
    EXPECT_TRUE(view.logPanel().isVisibleTo(&view));
    EXPECT_EQ(view.logText().toPlainText(), u"Nothing to synchronize."_s);
    // An empty plan is reported in the log without asking, so the prompter needs no answer here.
    EXPECT_TRUE(prompter.confirmations.empty());
}

TEST_F(CompareSheetTest, CtrlEscapeAndCloseDismiss)
{
    CompareSheet& view = open();
    window.activateWindow();
    view.table().setFocus();
    QTest::keyClick(&view, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 1);
    // The handler has closed nothing, so the same sheet can be dismissed a second time by its
    // button.
    QTest::mouseClick(&view.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(CompareSheetTest, ANarrowSheetWrapsItsOptionsAndFooter)
{
    CompareSheet& view = open();
    EXPECT_FALSE(view.optionsWrapped());
    EXPECT_FALSE(view.footerWrapped());
    // Positions are mapped into the sheet's own coordinates, because the widgets may sit in
    // different parents.
    const int summaryMiddle = view.summary().mapTo(&view, view.summary().rect().center()).y();
    const QRect compare(view.compareButton().mapTo(&view, QPoint()), view.compareButton().size());
    // The middle of the summary lies within the height of the Compare button, which holds for two
    // widgets in one row even if their heights differ.
    EXPECT_TRUE(summaryMiddle >= compare.top() && summaryMiddle <= compare.bottom()) << "one row";
    // The sheet gets a fixed width besides the resized window, so its layout really has to work
    // with 430.
    view.setFixedWidth(430);
    window.resize(430, CompareSheet::kHeight);
    settle();
    EXPECT_TRUE(view.optionsWrapped());
    EXPECT_TRUE(view.footerWrapped());
    EXPECT_GT(view.summary().mapTo(&view, QPoint()).y(), view.compareButton().mapTo(&view, QPoint()).y())
        << "the summary moves under the options";
    const QRect sync(view.syncButton().mapTo(&view, QPoint()), view.syncButton().size());
    const QRect mirror(view.mirrorBox().mapTo(&view, QPoint()), view.mirrorBox().size());
    EXPECT_GT(sync.top(), mirror.bottom()) << "the buttons have a row of their own";
    // At a width of 430 the right edge of the button has to reach at least 416.
    EXPECT_GE(sync.right(), view.width() - 12 - 2) << "aligned to the right";
}

TEST_F(CompareSheetTest, StopShowsWhileASyncRunsAndUndoSyncAfterIt)
{
    temp.file(u"L/a.txt"_s, "a");
    CompareSheet& view = open();
    EXPECT_FALSE(view.undoButton().isVisibleTo(&view));
    // The answer must be queued before the click, as the sync asks before it starts.
    prompter.confirms.push_back(true);
    // Holds the first creation in the right folder, which keeps the sync running while the buttons
    // are checked.
    test::HeldCall held(Call::create, temp / u"R/"_s, 1);
    QTest::mouseClick(&view.syncButton(), Qt::LeftButton);
    // The question and the start of the run come on the event loop.
    ASSERT_TRUE(test::spinUntil([&] { return held.entered(); }));
    settle();
    EXPECT_TRUE(view.stopButton().isVisibleTo(&view));
    EXPECT_FALSE(view.syncButton().isEnabled());
    EXPECT_FALSE(view.compareButton().isEnabled());
    EXPECT_TRUE(view.directionPicker().isEnabled()) << "the direction stays usable";
    // Stop is pressed while the copy of a.txt is already under way. Once released that copy still
    // completes, so there is something to undo.
    QTest::mouseClick(&view.stopButton(), Qt::LeftButton);
    held.release();
    idle();
    EXPECT_FALSE(view.stopButton().isVisibleTo(&view));
    EXPECT_TRUE(view.logPanel().isVisibleTo(&view));
    EXPECT_TRUE(view.undoButton().isVisibleTo(&view)) << "the copy that ran can be undone";
    EXPECT_TRUE(view.undoButton().isEnabled());
}

TEST_F(CompareSheetTest, ClosingTheSheetAbandonsItsComparison)
{
    temp.file(u"L/a.txt"_s, "a");
    list(PaneSide::left, u"L"_s);
    list(PaneSide::right, u"R"_s);
    // Held only once the panes have listed, so only the comparison waits.
    test::HeldCall held(Call::list, temp / u"L"_s, 1);
    // Neither waits nor lists: the panes are listed already, and waiting for a held comparison
    // would not end.
    CompareSheet& view = open(false, false);
    ASSERT_TRUE(held.waitEntered());
    QTest::mouseClick(&view.closeButton(), Qt::LeftButton);
    held.release();
    // The result must not arrive, so there is no condition to wait for; 200 ms give the released
    // comparison time to finish.
    test::runEventLoop(std::chrono::milliseconds(200));
    settle();
    EXPECT_FALSE(view.model().compared()) << "the result of a closed sheet is never stored";
}

} // namespace
} // namespace tarnwick
