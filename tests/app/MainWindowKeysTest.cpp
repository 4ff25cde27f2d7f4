/*
 * Checks where a key press ends up when the real main window is open: in the active pane's list,
 * in the focus widget, in a shelf pocket or with a command. The tests place the focus, send the
 * key through the fixture's press() and then read the application state, the selection and the
 * focus. A KeyRecorder often stands in as focus widget, so the keys it logs are those the window
 * let through. Where work finishes later, as in moving a file to the trash or handing a key to a
 * grid, the test runs the event loop before it looks.
 */
#include "MainWindowFixture.h"
#include "platform/files/FileSystem.h"
#include "state/opening/ViewHandlers.h"
#include "support/EventLoop.h"
#include "ui/chrome/CommanderKeyWatcher.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/KeyRecorder.h"
#include "ui/fileviews/FileGridView.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/shelf/ShelfSlotView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

namespace tarnwick {
namespace {

using test::KeyRecorder;

class MainWindowKeysTest : public test::MainWindowTest {
protected:
    // Helper widgets get this parent, so main->focusWidget() can find them and they go with the
    // window at tear-down.
    QWidget& content() { return *main->centralWidget(); }
};

TEST_F(MainWindowKeysTest, ALetterTypedWithTheWindowFocusedSelectsByNameInTheActiveList)
{
    // The right side is made active because a D has a match there, date.txt, and none among
    // apple.txt and banana.txt. A key sent to the wrong list would therefore select nothing.
    state().setActiveSide(PaneSide::right);
    main->setFocus();
    ASSERT_EQ(main->focusWidget(), main.get());
    press(Qt::Key_D);
    settle();
    EXPECT_EQ(main->focusWidget(), table(PaneSide::right));
    EXPECT_EQ(tab(PaneSide::right).selectedURLs(), QSet<QUrl>{url("Right/date.txt")});
    EXPECT_TRUE(tab(PaneSide::left).selectedURLs().isEmpty());
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    // The bar follows the selection the list made.
    for (QAbstractButton* cap : main->functionBar().caps())
        EXPECT_TRUE(cap->isEnabled()) << cap->text().toStdString();
}

TEST_F(MainWindowKeysTest, DOverAFilledPocketEmptiesItAndThePaneNeverSeesTheKey)
{
    QList<ShelfSlotView*> tiles = main->findChildren<ShelfSlotView*>();
    ASSERT_EQ(tiles.size(), 3) << "the sidebar shows three pockets";
    // Pockets count from zero here: pocketFolder(1), tiles[1], slots()[1] and a hoveredPocket() of
    // 1 all mean the same, second, pocket.
    const QString pocket = localPath(state().shelf().pocketFolder(1));
    ASSERT_TRUE(QFile(url("Right/date.txt").toLocalFile()).copy(pocket + "/parked.txt"));
    // The file was copied straight into the pocket's folder on disk, so the shelf is told to read
    // its folders again before the key is tried.
    state().shelf().reload();
    state().setActiveSide(PaneSide::right);
    // With the window focused the window's key watcher hands a letter on to
    // the list; the pocket's watcher still takes it.
    main->setFocus();

    // The hover is a synthetic enter event, which leaves the real pointer where it is. It is sent,
    // not posted, so hoveredPocket() has changed by the next line.
    QEnterEvent entering(QPointF(5, 5), QPointF(5, 5), tiles[1]->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(tiles[1], &entering);
    ASSERT_EQ(state().hoveredPocket(), 1);
    press(Qt::Key_D);
    settle();
    EXPECT_TRUE(state().shelf().slots()[1].isEmpty());
    EXPECT_TRUE(tab(PaneSide::right).selectedURLs().isEmpty()) << "type-to-select never saw the D";

    // Once the pointer has left, the same D with the same focus goes to the list again and selects
    // date.txt.
    QEvent leaving(QEvent::Leave);
    QApplication::sendEvent(tiles[1], &leaving);
    press(Qt::Key_D);
    settle();
    EXPECT_EQ(tab(PaneSide::right).selectedURLs(), QSet<QUrl>{url("Right/date.txt")});
}

TEST_F(MainWindowKeysTest, ALineEditKeepsEveryKeyTabAndTheFunctionKeysIncluded)
{
    // With apple.txt selected, F3 and F8 would have something to act on, so the file still being
    // there shows that the field kept the key.
    list(PaneSide::left, "Left", {"apple.txt"});
    auto* field = new QLineEdit(&content());
    field->setGeometry(10, 10, 200, 24);
    field->show();
    field->setFocus();
    ASSERT_EQ(main->focusWidget(), field);

    press(Qt::Key_F7);
    press(Qt::Key_F8);
    press(Qt::Key_F3);
    press(Qt::Key_X);
    press(Qt::Key_Down);
    // Moving to the trash finishes in the event loop, so a command started by mistake gets 100 ms
    // to show its effect before the checks.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    EXPECT_EQ(field->text(), "x");
    EXPECT_EQ(main->focusWidget(), field);

    press(Qt::Key_Tab);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

TEST_F(MainWindowKeysTest, ShiftTabStepsBackThroughFourPanesAndTabForward)
{
    state().setPaneCount(4);
    state().setDualPane(true);
    settle();
    ASSERT_EQ(state().visibleSides().size(), 4);
    state().setActiveSide(PaneSide::third);
    table(PaneSide::third)->setFocus();

    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift. The panes run left, right,
    // third, fourth, so one step back from third is right.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(main->focusWidget(), table(PaneSide::right));

    state().setActiveSide(PaneSide::left);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(state().activeSide(), PaneSide::fourth) << "from the first to the last";
    EXPECT_EQ(main->focusWidget(), table(PaneSide::fourth));

    press(Qt::Key_Tab);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(main->focusWidget(), table(PaneSide::left));
}

TEST_F(MainWindowKeysTest, TabWithCapsLockOrWithASheetShownIsNotTaken)
{
    table(PaneSide::left)->setFocus();
    // Caps Lock, as X11 reports it among the native modifiers.
    QKeyEvent capsTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, 0, 0, 0x2, QStringLiteral("\t"));
    // The event is built by hand and sent directly because QTest::keyClick takes no native
    // modifiers, and Qt::KeyboardModifiers has no value for Caps Lock.
    QApplication::sendEvent(main->focusWidget(), &capsTab);
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    // The focus is put back on the list after the sheet opens, so it is the sheet being shown that
    // holds Tab off, not a field in it that has the keyboard.
    state().setSheet(SheetKind::newFolder);
    table(PaneSide::left)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    // The same press with the sheet gone does switch panes, which shows that the two refusals
    // above did not come from the setup.
    state().setSheet(std::nullopt);
    table(PaneSide::left)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(MainWindowKeysTest, ShiftWithALetterOrSpaceStaysButShiftDownGoesToTheList)
{
    main->setFocus();
    // banana.txt would match a redirected B, so an empty selection shows that neither Shift+B nor
    // Ctrl+B reached the list.
    press(Qt::Key_B, Qt::ShiftModifier);
    press(Qt::Key_Space, Qt::ShiftModifier);
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(main->focusWidget(), main.get());
    EXPECT_TRUE(tab(PaneSide::left).selectedURLs().isEmpty());

    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(main->focusWidget(), table(PaneSide::left));
}

TEST_F(MainWindowKeysTest, FunctionKeysRunTheirCommandsOnlyWithSomethingToActOn)
{
    QList<QUrl> lookedAt;
    state().handlers().setQuickLookHandler([&](const QList<QUrl>& urls) { lookedAt = urls; });
    auto* other = new KeyRecorder(&content());
    other->show();
    // The recorder holds the focus, so a key in its log was passed on and a key absent from it was
    // taken by the window.
    other->setFocus();

    // Nothing selected: F3 and F8 pass on to the focus widget.
    press(Qt::Key_F3);
    press(Qt::Key_F8);
    EXPECT_EQ(other->keys, QList<int>({Qt::Key_F3, Qt::Key_F8}));
    EXPECT_TRUE(lookedAt.isEmpty());
    // F7 needs nothing.
    press(Qt::Key_F7);
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);
    state().setSheet(std::nullopt);

    // Now a file is selected, and the recorder gets the focus back so that the next F3 and F8
    // would be logged if they still passed through.
    list(PaneSide::left, "Left", {"banana.txt"});
    other->setFocus();
    press(Qt::Key_F3);
    EXPECT_EQ(lookedAt, QList<QUrl>{url("Left/banana.txt")});
    press(Qt::Key_F8);
    // The move to the trash is not done when the key press returns, hence the wait. The file must
    // then lie in the Trash folder of the test's own home.
    EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Left/banana.txt")); }));
    EXPECT_TRUE(entryExists(QUrl::fromLocalFile(home.path() + "/.local/share/Trash/files/banana.txt")));
    // Shift+F7 is no command key.
    press(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(state().sheet(), std::nullopt);
    // The log has grown by the Shift+F7 alone: the F3 and F8 pressed with a selection were taken,
    // as was the plain F7.
    EXPECT_EQ(other->keys, QList<int>({Qt::Key_F3, Qt::Key_F8, Qt::Key_F7}));
}

TEST_F(MainWindowKeysTest, AGridPaneGetsTheFocusRequestAndTheKeyOnceFiftyMillisecondsLater)
{
    state().setActiveSide(PaneSide::right);
    state().right().setViewMode(ViewMode::icons);
    settle();
    QWidget& card = paneView(PaneSide::right).card();
    // Stands in for the grid, laid over the whole card. The QPointer turns null when the recorder
    // is deleted further down, which the handler below relies on.
    QPointer<KeyRecorder> grid = new KeyRecorder(&card);
    grid->setGeometry(card.rect());
    grid->show();
    QList<PaneSide> requests;
    // The notifier is shared and outlives the test, so the connection is bound to the window and
    // ends with it; otherwise the handler would run later on locals that are gone.
    QObject::connect(&AppNotifier::shared(), &AppNotifier::fileGridViewFocusRequest, main.get(), [&](PaneSide side) {
        requests.append(side);
        if (grid && side == PaneSide::right)
            grid->setFocus();
    });

    main->setFocus();
    press(Qt::Key_C);
    // The request goes out while the key is being handled, but the key itself follows on a delay:
    // not yet after 20 ms, there after a further 120 ms, that is 140 ms in all.
    EXPECT_EQ(requests, QList<PaneSide>{PaneSide::right});
    EXPECT_EQ(main->focusWidget(), grid);
    EXPECT_TRUE(grid->keys.isEmpty()) << "the key waits for the grid";
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(grid->keys.isEmpty());
    test::runEventLoop(std::chrono::milliseconds(120));
    EXPECT_EQ(grid->keys, QList<int>{Qt::Key_C});
    // The delivered key must not start a second round of request and delay. The flag is static, so
    // left true it would outlast this test.
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(CommanderKeyWatcher::skipNextRedirect);

    // The pane's own icon grid answers the request too; the key reaches it
    // once and is not sent round again.
    delete grid;
    // The handler now just records the side, since its QPointer is null, so the focus can come
    // from nowhere but the pane's own grid.
    requests.clear();
    main->setFocus();
    press(Qt::Key_C);
    test::runEventLoop(std::chrono::milliseconds(150));
    EXPECT_EQ(requests, QList<PaneSide>{PaneSide::right});
    EXPECT_EQ(main->focusWidget(), &paneView(PaneSide::right).grid());
    EXPECT_FALSE(CommanderKeyWatcher::skipNextRedirect);
}

TEST_F(MainWindowKeysTest, AReadOnlyTextViewKeepsPaneKeysUnlessItShowsAPreview)
{
    auto* text = new QTextEdit(&content());
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("one\ntwo"));
    text->setGeometry(10, 10, 200, 100);
    text->show();
    text->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(main->focusWidget(), text);

    auto* preview = new QWidget(&content());
    // The mark sits on the parent while the focus is in the text view inside it, so the window has
    // to look at the focus widget's ancestors too.
    preview->setProperty("tarnwickPreview", true);
    preview->setGeometry(300, 10, 200, 100);
    auto* shown = new QTextEdit(preview);
    shown->setReadOnly(true);
    preview->show();
    shown->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(main->focusWidget(), table(PaneSide::left));
}

TEST_F(MainWindowKeysTest, KeysOfAnotherWindowAreLeftAlone)
{
    // A top-level window without a parent. Its keys go straight to the recorder, because press()
    // aims at the main window's focus widget.
    QWidget settings;
    auto* other = new KeyRecorder(&settings);
    settings.show();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);
    QTest::keyClick(other, Qt::Key_F7);
    QTest::keyClick(other, Qt::Key_A);
    EXPECT_TRUE(other->keys.contains(Qt::Key_F7));
    EXPECT_TRUE(other->keys.contains(Qt::Key_A));
    // A Tab taken by the main window would have made the right pane active, and an F7 would have
    // opened the new-folder sheet.
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(state().sheet(), std::nullopt);
}

} // namespace
} // namespace tarnwick
