/*
 * Runs the commands of the Go and Edit menus on the main window, by key chord or by triggering the
 * menu action, and checks the tabs, panes, clipboard and files they change. Navigation and file
 * work may finish after the key press, so the tests wait for them with shows() or
 * test::spinUntil(). Focus and active side decide what a chord works on, so they are set before
 * key(). The two undo tests work through the file at AgentUndo::fileURL(), whose presence enables
 * the menu item.
 */
#include "MenuBarFixture.h"
#include "agent/run/AgentUndo.h"
#include "files/clipboard/ClipboardReaders.h"
#include "state/sharing/Sharing.h"
#include "support/EventLoop.h"
#include "ui/pathbar/PaneFilterField.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

class GoAndEditMenuTest : public test::MenuBarTest {
protected:
    // Waits for the folder and also for the end of its load, as the address alone does not tell
    // that the rows are there. Settling in each round lets late effects of a key in, which matters
    // for steps that must stay where they are.
    bool shows(TabModel& shown, const QUrl& folder)
    {
        return test::spinUntil([&] {
            settle();
            return shown.url() == folder && !shown.isLoading();
        });
    }
};

TEST_F(GoAndEditMenuTest, BackForwardEnclosingHomeAndRootMoveTheActiveTab)
{
    temp.folder("Left/Sub");
    TabModel& left = tab(PaneSide::left);
    left.navigate(url("Left/Sub"), true);
    ASSERT_TRUE(shows(left, url("Left/Sub")));
    table(PaneSide::left)->setFocus();
    const QUrl home = fileURL(QDir::homePath());
    // Each step starts where the last one ended, so the order matters. Going up from the root must
    // add nothing to the history: the last "back" then leads from the root to home, where a second
    // entry for the root would lead to the root again. A step without a chord triggers its action
    // instead.
    const struct {
        const char* what;
        std::optional<QKeyCombination> chord;
        Command command;
        QUrl folder;
    } steps[] = {
        {"back", Qt::ALT | Qt::Key_Left, Command::back, url("Left")},
        {"forward", Qt::ALT | Qt::Key_Right, Command::forward, url("Left/Sub")},
        {"forward with nothing ahead", Qt::ALT | Qt::Key_Right, Command::forward, url("Left/Sub")},
        {"back by bracket", Qt::CTRL | Qt::Key_BracketLeft, Command::back, url("Left")},
        {"forward by bracket", Qt::CTRL | Qt::Key_BracketRight, Command::forward, url("Left/Sub")},
        {"enclosing folder", Qt::ALT | Qt::Key_Up, Command::enclosingFolder, url("Left")},
        {"home", Qt::ALT | Qt::Key_Home, Command::home, home},
        {"computer root", std::nullopt, Command::computerRoot, fileURL(QStringLiteral("/"))},
        {"enclosing folder of the root", Qt::ALT | Qt::Key_Up, Command::enclosingFolder, fileURL(QStringLiteral("/"))},
        {"back to home", Qt::ALT | Qt::Key_Left, Command::back, home},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.chord)
            key(*step.chord);
        else
            action(step.command).trigger();
        EXPECT_TRUE(shows(left, step.folder)) << left.url().toString().toStdString();
    }
}

TEST_F(GoAndEditMenuTest, TheMouseBackAndForwardButtonsGoBackAndForwardOncePerPress)
{
    temp.folder("Left/Sub/Deeper");
    TabModel& left = tab(PaneSide::left);
    left.navigate(url("Left/Sub"), true);
    ASSERT_TRUE(shows(left, url("Left/Sub")));
    left.navigate(url("Left/Sub/Deeper"), true);
    ASSERT_TRUE(shows(left, url("Left/Sub/Deeper")));
    // A press twice taken would go two steps.
    QWidget* list = table(PaneSide::left)->viewport();
    // The folders are two deep for this: from "Left/Sub/Deeper" a press handled twice would end in
    // "Left" with two folders ahead, not in "Left/Sub" with one.
    QTest::mouseClick(list, Qt::BackButton, {}, QPoint(20, 20));
    EXPECT_TRUE(shows(left, url("Left/Sub")));
    EXPECT_EQ(left.forwardStack().size(), 1);
    QTest::mouseClick(list, Qt::ForwardButton, {}, QPoint(20, 20));
    EXPECT_TRUE(shows(left, url("Left/Sub/Deeper")));
    EXPECT_TRUE(left.forwardStack().isEmpty());
}

TEST_F(GoAndEditMenuTest, TheEnclosingFolderSelectsTheFolderItCameFrom)
{
    temp.folder("Left/Sub");
    TabModel& left = tab(PaneSide::left);
    left.navigate(url("Left/Sub"), true);
    ASSERT_TRUE(shows(left, url("Left/Sub")));
    action(Command::enclosingFolder).trigger();
    ASSERT_TRUE(shows(left, url("Left")));
    EXPECT_TRUE(test::spinUntil([&] { return left.selectedURLs() == QSet<QUrl>{url("Left/Sub")}; }));
}

TEST_F(GoAndEditMenuTest, ThePaneCountItemsTurnDualPaneOnAndSaveAndKeepTheActiveSideInRange)
{
    // Each case starts with dual pane off and four panes. Going to two panes takes the fourth side
    // away, and the active side falls back to the left, not to the nearest side in use; a side
    // still in range stays, as right does with four.
    const struct {
        Command command;
        int count;
        PaneSide::Value activeBefore, activeAfter;
    } cases[] = {
        {Command::threePanes, 3, PaneSide::left, PaneSide::left},
        {Command::fourPanes, 4, PaneSide::right, PaneSide::right},
        {Command::twoPanes, 2, PaneSide::fourth, PaneSide::left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        state().setDualPane(false);
        state().setPaneCount(4);
        state().setActiveSide(c.activeBefore);
        action(c.command).trigger();
        EXPECT_EQ(state().paneCount(), c.count);
        EXPECT_TRUE(state().dualPane());
        EXPECT_EQ(state().activeSide(), c.activeAfter);
        // The second Defaults reads the file afresh, so the values must have reached the disk and
        // not just the memory of the first.
        defaults.flush();
        const Defaults stored(temp / "defaults.json");
        EXPECT_EQ(stored.integer("paneCount"), c.count);
        EXPECT_TRUE(stored.flag("dualPane"));
    }
}

TEST_F(GoAndEditMenuTest, NextPaneRunsThroughTheSidesInUse)
{
    // With dual pane off the count is ignored: four panes still walk right, left, right. With it
    // on and three panes the walk is right, third and back to left.
    const struct {
        bool dual;
        int count;
        QList<PaneSide::Value> order;
    } cases[] = {
        {false, 4, {PaneSide::right, PaneSide::left, PaneSide::right}},
        {true, 3, {PaneSide::right, PaneSide::third, PaneSide::left}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dual ? "dual" : "single");
        state().setPaneCount(c.count);
        state().setDualPane(c.dual);
        state().setActiveSide(PaneSide::left);
        for (const PaneSide::Value expected : c.order) {
            key(Qt::ALT | Qt::CTRL | Qt::Key_Right);
            EXPECT_EQ(state().activeSide(), expected);
        }
    }
}

TEST_F(GoAndEditMenuTest, NextAndPreviousTabWrapAroundAndOneTabStays)
{
    PaneModel& pane = state().left();
    table(PaneSide::left)->setFocus();
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_Right);
    EXPECT_EQ(pane.activeIndex(), 0) << "one tab moved";
    pane.openTab(url("Right"));
    pane.openTab(url("Left"));
    ASSERT_EQ(pane.tabs().size(), 3);
    ASSERT_EQ(pane.activeIndex(), 2);
    // openTab() leaves the new tab active, so the walk starts at index 2, the last of three: next
    // wraps to 0, previous wraps back to 2 and then goes to 1.
    const struct {
        QKeyCombination chord;
        int index;
    } steps[] = {{Qt::SHIFT | Qt::CTRL | Qt::Key_Right, 0},
                 {Qt::SHIFT | Qt::CTRL | Qt::Key_Left, 2},
                 {Qt::SHIFT | Qt::CTRL | Qt::Key_Left, 1}};
    for (const auto& step : steps) {
        key(step.chord);
        EXPECT_EQ(pane.activeIndex(), step.index);
    }
}

TEST_F(GoAndEditMenuTest, MatchOtherPaneHasNoKeyAndSendsTheOtherTabToThisFolder)
{
    EXPECT_TRUE(action(Command::matchOtherPane).shortcuts().isEmpty())
        << "Ctrl+Shift+= is Ctrl++ on many keyboards";
    action(Command::matchOtherPane).trigger();
    EXPECT_TRUE(shows(tab(PaneSide::right), url("Left")));
    action(Command::swapPanes).trigger();
    EXPECT_TRUE(shows(tab(PaneSide::left), url("Left")));
}

TEST_F(GoAndEditMenuTest, CopyPathOfTwoItemsIsTwoLinesWithoutALineFeedAfterTheLast)
{
    list(PaneSide::left, "Left", {"banana.txt", "apple.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::ALT | Qt::CTRL | Qt::Key_C);
    // The names were given with banana first, yet apple comes first in the text. The / binds
    // tighter than the +, so each path is whole before the line feed is joined on.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temp / "Left/apple.txt" + "\n" + temp / "Left/banana.txt");

    // Listed without names, the folder has no selection: the command beeps and leaves the two
    // earlier paths on the clipboard.
    list(PaneSide::left, "Left");
    key(Qt::ALT | Qt::CTRL | Qt::Key_C);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temp / "Left/apple.txt" + "\n" + temp / "Left/banana.txt")
        << "nothing selected changed the clipboard";
}

TEST_F(GoAndEditMenuTest, ShareCopyLinkSharesTheSelectionAndBeepsWithoutOne)
{
    list(PaneSide::left, "Left");
    table(PaneSide::left)->setFocus();
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_L);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(state().notice());

    // A file outside a synced Drive folder goes through the share run, which
    // finds no Drive client folder in the test's home, asks rclone (installed
    // with the other dependencies) for a drive remote, finds none and says so
    // on the shelf.
    list(PaneSide::left, "Left", {"apple.txt"});
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_L);
    // Still the one beep from the try without a selection, as the count runs on through the test.
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(test::spinUntil([&] { return !state().sharing().isSharing(); }));
    EXPECT_EQ(state().sharing().shareError(), "No Google Drive account in rclone yet. In Terminal: rclone config");
}

TEST_F(GoAndEditMenuTest, InALineEditTheEditingKeysWorkOnTheTextWhileCtrlAltCCopiesPaths)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    // Placed inside the window so that the window's shortcuts compete with the field for the same
    // keys. The central widget owns it.
    auto* field = new QLineEdit(main->centralWidget());
    field->show();
    field->setText("draft words");
    field->setFocus();
    field->selectAll();
    key(Qt::CTRL | Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "draft words");
    EXPECT_TRUE(Clipboard::pasteboardFileURLs().isEmpty()) << "Ctrl+C in the field copied files";

    // Moving the cursor drops the selection, so Ctrl+A has to make it anew.
    field->setCursorPosition(0);
    key(Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(field->selectedText(), "draft words");
    EXPECT_EQ(tab(PaneSide::left).selectedURLs(), QSet<QUrl>{url("Left/apple.txt")}) << "Ctrl+A selected files";

    key(Qt::ALT | Qt::CTRL | Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temp / "Left/apple.txt");
    // Goes to the end without selecting, so that the paste adds to the text instead of replacing
    // it.
    field->end(false);
    key(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(field->text(), "draft words" + temp / "Left/apple.txt") << "Ctrl+V in the field pasted no text";
}

TEST_F(GoAndEditMenuTest, CopyThenPasteInTheOtherPaneCopiesTheFile)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::CTRL | Qt::Key_C);
    // Paste works on the pane now active, so the side changes before the key is sent. The file in
    // the left folder has to stay, as this is a copy and not a move.
    state().setActiveSide(PaneSide::right);
    table(PaneSide::right)->setFocus();
    key(Qt::CTRL | Qt::Key_V);
    EXPECT_TRUE(test::spinUntil([&] { return QFile::exists(temp / "Right/apple.txt"); }));
    EXPECT_TRUE(QFile::exists(temp / "Left/apple.txt"));
}

TEST_F(GoAndEditMenuTest, SelectAllAndInvertSelectionWorkOnTheListedFiles)
{
    list(PaneSide::left, "Left");
    table(PaneSide::left)->setFocus();
    key(Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(tab(PaneSide::left).selectedURLs(), (QSet<QUrl>{url("Left/apple.txt"), url("Left/banana.txt")}));
    tab(PaneSide::left).setSelection({url("Left/apple.txt")});
    key(Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(tab(PaneSide::left).selectedURLs(), QSet<QUrl>{url("Left/banana.txt")});
}

TEST_F(GoAndEditMenuTest, FilterThisFolderFocusesTheActivePanesFilterFieldEveryTime)
{
    temp.file("Right/notes.txt", "n");
    state().setActiveSide(PaneSide::right);
    settle();
    PaneFilterField* field = nullptr;
    for (PaneFilterField* each : main->findChildren<PaneFilterField*>()) {
        if (each->tab() == &tab(PaneSide::right))
            field = each;
    }
    ASSERT_NE(field, nullptr);
    // The order matters: the second step types "abc" into the field that the first one focused,
    // and the third finds that text on coming back from the list. In the first step the field is
    // empty, so selected and whole text are both empty and only the focus counts.
    const struct {
        const char* from;
        bool fromList;
    } steps[] = {{"the list", true}, {"the field itself, holding text", false}, {"the list again", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        if (step.fromList)
            table(PaneSide::right)->setFocus();
        else
            QTest::keyClicks(&field->editor(), "abc");
        settle();
        key(Qt::CTRL | Qt::Key_F);
        // The text is selected once the focus has settled.
        EXPECT_TRUE(test::spinUntil([&] {
            settle();
            return field->isFocused() && field->editor().selectedText() == field->editor().text();
        })) << "focused: " << field->isFocused() << ", selected: " << field->editor().selectedText().toStdString();
    }
    EXPECT_EQ(field->editor().text(), "abc");
    for (PaneFilterField* each : main->findChildren<PaneFilterField*>()) {
        if (each != field) {
            EXPECT_FALSE(each->isFocused()) << "a field of another pane took the focus";
        }
    }
}

TEST_F(GoAndEditMenuTest, UndoLastCommandFollowsTheUndoFile)
{
    QAction& undo = action(Command::undoLastCommand);
    menus().refresh();
    // The item may be updated after refresh() returns, so the wait gives a wrong enabling time to
    // happen.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_FALSE(undo.isEnabled());

    const QString file = localPath(AgentUndo::fileURL());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    // An empty object holds no command, so the file's presence alone enables the item.
    saved.write("{}");
    saved.close();
    // The item is brought up to date on two paths: here as the menu opens, below by refresh().
    Q_EMIT menus().editMenu().aboutToShow();
    EXPECT_TRUE(test::spinUntil([&] { return undo.isEnabled(); }));

    ASSERT_TRUE(QFile::remove(file));
    menus().refresh();
    EXPECT_TRUE(test::spinUntil([&] { return !undo.isEnabled(); }));
}

TEST_F(GoAndEditMenuTest, UndoLastCommandUndoesTheSavedCommand)
{
    // The saved entry says this file came from a copy, so undoing it means deleting the file.
    const QString copy = temp.file("Left/logo copy.svg", "<svg/>");
    AgentUndo::save({QDateTime::currentDateTimeUtc(), "copy the logo", {Agent::Entry::copied(fileURL(copy))}},
                    AgentUndo::fileURL());
    QAction& undo = action(Command::undoLastCommand);
    Q_EMIT menus().editMenu().aboutToShow();
    // trigger() does nothing on a disabled action, so the item must be enabled first.
    ASSERT_TRUE(test::spinUntil([&] { return undo.isEnabled(); }));
    undo.trigger();
    EXPECT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_EQ(state().notice()->text, QStringLiteral("“copy the logo” — undone."));
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The saved command goes with its undo, so it cannot be undone twice.
    EXPECT_FALSE(QFileInfo::exists(localPath(AgentUndo::fileURL())));
    EXPECT_EQ(beeps, 0);
}

} // namespace
} // namespace tarnwick
