/*
 * Drives the two file lists with simulated keys and mouse events and checks what comes of them,
 * from selecting and renaming to copying and trashing. A test fills a temporary folder, calls
 * focusLeft to show it and take the keyboard, sends its input, and reads the result from the tab,
 * the table's selection model or the disk. Tab and table each hold a selection, and the two must
 * stay in step, so settle runs after input before they are compared. Work that ends later is
 * awaited with spinUntil.
 */
#include "MainWindowFixture.h"
#include "core/journal/OperationJournal.h"
#include "platform/files/FileSystem.h"
#include "platform/sound/SystemBeep.h"
#include "support/EventLoop.h"
#include "support/WorkspaceRecorder.h"
#include "ui/kit/DelayedFocus.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyleHints>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Keys and clicks on the real window's two panes of real folders.
class ListInputTest : public test::JournaledWindowTest {
protected:
    // The left list shows `folder` with the named rows selected, and has the
    // keyboard.
    QTableView& focusLeft(const QString& folder, const QStringList& selected = {})
    {
        list(PaneSide::left, folder, selected);
        QTableView& shown = *table(PaneSide::left);
        shown.setFocus();
        settle();
        return shown;
    }

    // The key goes to the widget with the focus, as a real one would, or to the window when none
    // has it. type() below has no such fallback and needs a focused widget.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main.get(), key, modifiers);
        settle();
    }

    void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }

    // Sorted, so the order in which rows were selected does not matter; an expected list must be
    // in sorted order too.
    QStringList selectedNames(PaneSide side = PaneSide::left)
    {
        QStringList names;
        for (const QUrl& selected : tab(side).selectedURLs())
            names.append(selected.fileName());
        names.sort();
        return names;
    }

    // The row numbers are sorted as text, so 10 comes before 2. Expected rows must follow that
    // order, which for numbers of two digits, such as 38, 39 and 40, is also the numeric one.
    QStringList selectedRows(PaneSide side = PaneSide::left)
    {
        QStringList rows;
        for (const QModelIndex& index : table(side)->selectionModel()->selectedRows())
            rows.append(QString::number(index.row()));
        rows.sort();
        return rows;
    }

    // Where a row's name text lies, in the viewport.
    QPoint onName(int row)
    {
        QTableView& shown = *table(PaneSide::left);
        return QPoint(shown.columnViewportPosition(0) + 60, shown.rowViewportPosition(row) + shown.rowHeight(row) / 2);
    }
};

TEST_F(ListInputTest, ReturnEntersAFolderAndTheParentRowGoesUp)
{
    temp.file("Left/Sub/inner.txt", "x");
    focusLeft("Left", {"Sub"});
    key(Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).url() == url("Left/Sub"); }));
    settle();
    // An entered folder selects its first row, the parent row.
    ASSERT_EQ(selectedRows(), QStringList{"0"});
    table(PaneSide::left)->setFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).url() == url("Left"); }));
}

TEST_F(ListInputTest, ReturnWithNothingSelectedOrWithCtrlIsPassedOn)
{
    temp.file("Left/Sub/inner.txt", "x");
    focusLeft("Left");
    key(Qt::Key_Return);
    EXPECT_EQ(tab(PaneSide::left).url(), url("Left"));
    // Now a folder is selected that plain Return would enter, so Ctrl alone is what keeps the list
    // where it is.
    tab(PaneSide::left).setSelection({url("Left/Sub")});
    settle();
    key(Qt::Key_Return, Qt::ControlModifier);
    test::runEventLoop(50ms);
    EXPECT_EQ(tab(PaneSide::left).url(), url("Left"));
}

TEST_F(ListInputTest, ReturnOnAFileOpensItWithItsApplicationAndF2RenamesIt)
{
    const test::WorkspaceRecorder workspace;
    focusLeft("Left", {"apple.txt"});
    key(Qt::Key_Return);
    EXPECT_FALSE(tab(PaneSide::left).renaming());
    EXPECT_EQ(workspace.opened(1), QStringList{temp / "Left/apple.txt"});
    // The keypad's Enter is a key of its own in Qt, Key_Enter rather than Key_Return. The path
    // listed twice shows that each press opened the file once.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(tab(PaneSide::left).renaming());
    EXPECT_EQ(workspace.opened(2), (QStringList{temp / "Left/apple.txt", temp / "Left/apple.txt"}));

    key(Qt::Key_F2);
    EXPECT_EQ(tab(PaneSide::left).renaming(), url("Left/apple.txt"));
}

TEST_F(ListInputTest, F5CopiesAndF6MovesTheSelectionIntoTheOtherPane)
{
    // Transfers record into the program's journal.
    OperationJournal& shared = OperationJournal::shared();
    // The shared journal may already hold entries, so the counts are taken against this one. New
    // entries go in at the front: first() is the copy after one transfer and the move after two.
    const qsizetype before = shared.entries().size();
    focusLeft("Left", {"apple.txt"});
    key(Qt::Key_F5);
    ASSERT_TRUE(test::spinUntil([&] { return entryExists(url("Right/apple.txt")); }));
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    ASSERT_TRUE(test::spinUntil([&] { return selectedNames(PaneSide::right) == QStringList{"apple.txt"}; }));
    ASSERT_TRUE(test::spinUntil([&] { return shared.entries().size() == before + 1; }));
    EXPECT_EQ(shared.entries().first().kind, JournalEntry::Kind::copy);

    state().setActiveSide(PaneSide::left);
    focusLeft("Left", {"banana.txt"});
    key(Qt::Key_F6);
    ASSERT_TRUE(test::spinUntil([&] { return entryExists(url("Right/banana.txt")); }));
    EXPECT_FALSE(entryExists(url("Left/banana.txt")));
    ASSERT_TRUE(test::spinUntil([&] { return selectedNames(PaneSide::right) == QStringList{"banana.txt"}; }));
    ASSERT_TRUE(test::spinUntil([&] { return shared.entries().size() == before + 2; }));
    EXPECT_EQ(shared.entries().first().kind, JournalEntry::Kind::move);
}

TEST_F(ListInputTest, DeleteTrashesTheSelectionAndNothingWithoutOne)
{
    const QString trash = home.path() + "/.local/share/Trash/files/";
    focusLeft("Left", {"banana.txt"});
    key(Qt::Key_Delete);
    EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Left/banana.txt")); }));
    EXPECT_TRUE(entryExists(QUrl::fromLocalFile(trash + "banana.txt")));
    // Nothing selected: nothing is trashed.
    temp.file("Left/kept.txt", "x");
    focusLeft("Left");
    key(Qt::Key_Delete);
    // A deletion could come with a delay, so the loop runs on before the file is looked for.
    test::runEventLoop(100ms);
    EXPECT_TRUE(entryExists(url("Left/kept.txt")));
}

// The key must put the new selection in place in one step. Clearing the old rows first and then
// selecting the new ones would signal twice, and a listener would see an empty selection in
// between.
TEST_F(ListInputTest, APageKeyChangesTheSelectionOnce)
{
    // Two digits with a leading zero make the name order equal the number order, so names.mid(30,
    // 4) is file 30 to file 33 and can be compared with the sorted selectedNames().
    QStringList names;
    for (int number = 0; number < 60; ++number)
        names.append(QString("file %1.txt").arg(number, 2, 10, QChar(u'0')));
    for (const QString& name : names)
        temp.file("Left/Many/" + name, "x");
    QTableView& shown = focusLeft("Left/Many");
    int tabChanges = 0;
    int tableChanges = 0;
    QObject::connect(&tab(PaneSide::left).selectionState(), &TabSelection::selectionChanged, &shown,
                     [&] { ++tabChanges; });
    QObject::connect(shown.selectionModel(), &QItemSelectionModel::selectionChanged, &shown, [&] { ++tableChanges; });
    // From one row, and a Shift run from a run of four rows, whose anchor
    // is another row than the one the page leaves from.
    const struct {
        const char* what;
        QStringList selected;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"page down", names.mid(0, 1), Qt::Key_PageDown, {}},
        {"page down from a run", names.mid(0, 4), Qt::Key_PageDown, {}},
        {"shift page down from a run", names.mid(0, 4), Qt::Key_PageDown, Qt::ShiftModifier},
        {"shift page up from a run", names.mid(30, 4), Qt::Key_PageUp, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        focusLeft("Left/Many", c.selected);
        ASSERT_EQ(selectedNames(), c.selected);
        // Setting up the case changes the selection as well, so the counters start again just
        // before the key.
        tabChanges = 0;
        tableChanges = 0;
        key(c.key, c.modifiers);
        EXPECT_NE(selectedNames(), c.selected);
        EXPECT_EQ(tabChanges, 1);
        EXPECT_EQ(tableChanges, 1);
    }
}

// Letters typed in quick succession form a prefix, matched without regard to case, but one letter
// repeated steps through the names beginning with it: Andes, alpha, amber, apple, avocado and
// round to Andes. Taken as a prefix, "aa" would match none of these.
TEST_F(ListInputTest, RepeatedLetterCyclesTypeSelectAndAPauseStartsAnew)
{
    for (const QString name : {"alpha.txt", "amber.txt", "avocado.txt"})
        temp.file("Left/" + name, "x");
    temp.folder("Left/Andes");
    focusLeft("Left");
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"Andes"}) << "folders first";
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"alpha.txt"});
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"amber.txt"});
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"apple.txt"});
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"avocado.txt"});
    type("a");
    EXPECT_EQ(selectedNames(), QStringList{"Andes"}) << "from the last back to the first";
    test::runEventLoop(1100ms);
    type("av");
    EXPECT_EQ(selectedNames(), QStringList{"avocado.txt"});
    // The prefix is now "avx"; with no match the selection stays where it was.
    type("x");
    EXPECT_EQ(selectedNames(), QStringList{"avocado.txt"}) << "nothing begins with x";
    test::runEventLoop(1100ms);
    type("b");
    EXPECT_EQ(selectedNames(), QStringList{"banana.txt"}) << "a pause starts a new sequence";
}

TEST_F(ListInputTest, MinusFirstIsTheGroupKeyButInsideTypingItIsAName)
{
    temp.file("Left/a-b.txt", "x");
    focusLeft("Left");
    type("-");
    EXPECT_EQ(beeps, 0);
    // The advanced selection opened and took the prepared rule.
    EXPECT_FALSE(state().pendingSelectRule());
    // Its field asks for the keyboard a few times as it comes up; the list
    // takes it back once that is over, as a user turning back to it would.
    test::runEventLoop(kDelayedFocusDelays[1] + kDelayedFocusDelays[2] + 100ms);
    focusLeft("Left");
    EXPECT_TRUE(selectedNames().isEmpty());
    // Here the "a" has begun a name, so the minus joins it: "a-" fits a-b.txt but neither
    // apple.txt nor banana.txt.
    type("a-");
    EXPECT_EQ(selectedNames(), QStringList{"a-b.txt"});
    EXPECT_EQ(beeps, 0);
}

TEST_F(ListInputTest, StarInvertsAndTypingFiltersTakesLettersUntilEscape)
{
    focusLeft("Left", {"apple.txt"});
    type("*");
    EXPECT_EQ(selectedNames(), QStringList{"banana.txt"});

    // With this setting on, typed letters collect in the tab's filter, and Escape empties it.
    state().setTypingFilters(true);
    type("ban");
    EXPECT_EQ(tab(PaneSide::left).filter(), "ban");
    key(Qt::Key_Escape);
    EXPECT_EQ(tab(PaneSide::left).filter(), "");
}

TEST_F(ListInputTest, HomeEndAndPageKeysMoveAndShiftExtendsFromItsAnchor)
{
    temp.folder("Many");
    for (int n = 0; n < 40; ++n)
        temp.file(QString("Many/f%1.txt").arg(n, 2, 10, QChar('0')), "x");
    QTableView& shown = focusLeft("Many");
    // Row 0 is the parent row; the files are rows 1 to 40.
    key(Qt::Key_Home);
    EXPECT_EQ(selectedRows(), QStringList{"0"}) << "Home with nothing selected";
    tab(PaneSide::left).setSelection({});
    settle();
    key(Qt::Key_End);
    EXPECT_EQ(selectedRows(), QStringList{"40"}) << "End with nothing selected";

    // f09 lies in row 10, one more than its number because of the parent row. That row stays the
    // anchor: Shift+End takes 10 to 40, and Shift+Home then swings over to 0 to 10 instead of
    // adding to the run.
    tab(PaneSide::left).setSelection({url("Many/f09.txt")});
    settle();
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows().size(), 31) << "rows 10 to 40";
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows().size(), 11) << "rows 0 to 10: the anchor stayed";
    EXPECT_TRUE(selectedRows().contains("10") && selectedRows().contains("0"));

    const int rowHeight = shown.verticalHeader()->defaultSectionSize();
    // A page is one row less than fits in the viewport. With a viewport 500 high and rows of 25 it
    // is 20 - 1 = 19, and from row 1 the key reaches row 20. A page of one row could not be told
    // from an arrow key, hence the check below.
    const int page = shown.viewport()->height() / rowHeight - 1;
    ASSERT_GE(page, 2);
    tab(PaneSide::left).setSelection({url("Many/f00.txt")});
    settle();
    key(Qt::Key_PageDown);
    EXPECT_EQ(selectedRows(), QStringList{QString::number(1 + page)});

    // Page Down on the last row: with several selected and no Shift the
    // selection collapses to the cursor; with Shift nothing happens.
    tab(PaneSide::left).setSelection({url("Many/f37.txt")});
    settle();
    key(Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(selectedRows(), (QStringList{"38", "39", "40"}));
    key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows().size(), 3);
    key(Qt::Key_PageDown);
    EXPECT_EQ(selectedRows(), QStringList{"40"});

    // The table's own Shift+arrows go on from the keyboard cursor.
    key(Qt::Key_Up, Qt::ShiftModifier);
    // The collapse left the cursor on row 40, so Shift+Up keeps 40 and adds 39.
    EXPECT_EQ(selectedRows(), (QStringList{"39", "40"}));
}

TEST_F(ListInputTest, UpAndDownAfterASelectionMadeElsewhereGoOnFromTheSelectedRow)
{
    temp.file("Left/cherry.txt", "c");
    temp.file("Left/date.txt", "d");
    // The table keeps a cursor of its own, which must follow a selection made through the tab. The
    // third case shows a stale one best: the case before ended on banana.txt, and Up from there
    // would reach apple.txt instead of cherry.txt.
    const struct {
        const char* selected;
        Qt::Key key;
        const char* reached;
    } cases[] = {{"banana.txt", Qt::Key_Down, "cherry.txt"},
                 {"cherry.txt", Qt::Key_Up, "banana.txt"},
                 {"date.txt", Qt::Key_Up, "cherry.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // As a command or the agent selects: through the tab, not the table.
        focusLeft("Left", {c.selected});
        ASSERT_EQ(selectedNames(), QStringList{c.selected});
        key(c.key);
        EXPECT_EQ(selectedNames(), QStringList{c.reached});
    }
}

// A click on the name of the selected row arms a rename that starts once the double-click interval
// is over, since until then a second click may follow. The waits are built on the platform's own
// interval: with 400 ms, the last part looks after 200 ms, when nothing may have begun, and again
// 350 ms later.
TEST_F(ListInputTest, ASlowSecondClickOnTheNameRenamesButADoubleClickNever)
{
    QTableView& shown = focusLeft("Left", {"apple.txt"});
    QWidget* viewport = shown.viewport();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPoint apple = onName(1);

    // A double click on the only selected row opens it and renames nothing:
    // a click, then the second press as Qt delivers it (a press and the
    // double-click event), then the release.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, apple);
    QTest::mousePress(viewport, Qt::LeftButton, {}, apple);
    QMouseEvent second(QEvent::MouseButtonDblClick, apple, viewport->mapToGlobal(apple), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, apple);
    test::runEventLoop(std::chrono::milliseconds(interval + 150));
    EXPECT_FALSE(tab(PaneSide::left).renaming());

    // A click on the icon does not arm it.
    tab(PaneSide::left).setSelection({url("Left/apple.txt")});
    settle();
    // More than a whole interval passes, so the next click is a slow one of its own and not part
    // of the double click above.
    test::runEventLoop(std::chrono::milliseconds(interval + 20));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(shown.columnViewportPosition(0) + 14, apple.y()));
    test::runEventLoop(std::chrono::milliseconds(interval + 150));
    EXPECT_FALSE(tab(PaneSide::left).renaming());

    // A slow second click on the name text does, after the interval.
    test::runEventLoop(std::chrono::milliseconds(interval + 20));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, apple);
    test::runEventLoop(std::chrono::milliseconds(interval / 2));
    EXPECT_FALSE(tab(PaneSide::left).renaming()) << "not before the interval";
    test::runEventLoop(std::chrono::milliseconds(interval / 2 + 150));
    EXPECT_EQ(tab(PaneSide::left).renaming(), url("Left/apple.txt"));
}

// The first click only selects banana in row 2. The second finds it selected and arms the rename,
// which the Down key then calls off before the interval has passed.
TEST_F(ListInputTest, AFirstClickOnAnUnselectedRowOrAKeyCancelsTheRename)
{
    QTableView& shown = focusLeft("Left", {"apple.txt"});
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, onName(2));
    test::runEventLoop(std::chrono::milliseconds(interval + 150));
    EXPECT_FALSE(tab(PaneSide::left).renaming()) << "banana was not selected before";

    test::runEventLoop(std::chrono::milliseconds(interval + 20));
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, onName(2));
    key(Qt::Key_Down);
    test::runEventLoop(std::chrono::milliseconds(interval + 150));
    EXPECT_FALSE(tab(PaneSide::left).renaming());
}

// The release decides, by how far the pointer has moved since the double-click event. The two
// offsets are not simply added: (2, 3) makes 5 and still opens, while (0, 4) makes 4 and counts as
// a drag. Up counts like down, as (0, -4) shows.
TEST_F(ListInputTest, ADoubleClickOpensOnReleaseUnlessItMovesLikeADrag)
{
    temp.file("Left/Sub/inner.txt", "x");
    const struct {
        QPoint moved;
        bool opens;
    } cases[] = {{{0, 0}, true}, {{2, 3}, true}, {{5, 0}, false}, {{0, 4}, false}, {{0, -4}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.moved.x()) + "," + std::to_string(c.moved.y()));
        QTableView& shown = focusLeft("Left");
        int row = 0;
        while (row < tab(PaneSide::left).displayItems().size() && tab(PaneSide::left).displayItems()[row].url != url("Left/Sub"))
            ++row;
        const QPoint sub = onName(row);
        QWidget* viewport = shown.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, sub);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, sub);
        QMouseEvent second(QEvent::MouseButtonDblClick, sub, viewport->mapToGlobal(sub), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &second);
        EXPECT_EQ(tab(PaneSide::left).url(), url("Left")) << "nothing opens before the release";
        // A move event names no button as its cause, but its button state must still hold the left
        // one, or it would be a plain hover and no drag.
        QMouseEvent move(QEvent::MouseMove, sub + c.moved, viewport->mapToGlobal(sub + c.moved), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, sub + c.moved);
        settle();
        EXPECT_EQ(tab(PaneSide::left).url() == url("Left/Sub"), c.opens);
        // Some cases have entered Sub and others have not; going back to Left gives the next one
        // the same start, and the pause keeps its first press apart from this double click.
        tab(PaneSide::left).navigate(url("Left"));
        settle();
        test::runEventLoop(600ms);
    }
}

} // namespace
} // namespace tarnwick
