/*
 * Drives the File menu's commands through the main window, by triggering their actions or sending
 * keys to the focus widget, and reads the outcome from the pane models, the open sheet or the
 * files in the temporary folder. Menu state trails the selection, so tests call follow() before
 * they read an item's title or enabled flag. Outcomes that take a while are awaited with
 * spinUntil; where nothing may happen, the event loop runs for a fixed time before the check.
 */
#include "MainWindowFixture.h"
#include "core/journal/OperationJournal.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystem.h"
#include "platform/sound/SystemBeep.h"
#include "state/selection/SelectionCommands.h"
#include "support/AlertDriver.h"
#include "support/EventLoop.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/commands/CommandTable.h"
#include "ui/filelist/FileListEditor.h"
#include "ui/menubar/AppCommands.h"
#include "ui/sheets/NewFolderSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Command = CommandTable::Command;

class FileMenuTest : public test::JournaledWindowTest {
protected:
    QAction& action(Command command) { return main->commands().action(command); }
    // Lets the menu selection follow (it waits kMenuDelay on the state's
    // clock, which the test moves).
    void follow()
    {
        // The first settle lets the change arrive and start its wait; moving the clock before that
        // would leave the wait still to run. The second lets the work released by the clock
        // finish.
        settle();
        advance(SelectionCommands::kMenuDelay + 10ms);
        settle();
    }
    void key(QKeyCombination combination)
    {
        // Keys go to whatever has the focus at that moment, so a test must focus the list or wait
        // for the editor first. The window stands in when nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main.get(), combination.key(), combination.keyboardModifiers());
        settle();
    }
};

TEST_F(FileMenuTest, TheFileMenuHoldsTheTableActionsInItsTwoGroups)
{
    QStringList titles;
    // Separators become "-", so the comparison fixes the grouping and order as well as the titles.
    // The lock titles are those of an unlocked tab; they change with the lock.
    for (QAction* item : main->menus().fileMenu().actions())
        titles.append(item->isSeparator() ? "-" : item->text());
    EXPECT_EQ(titles, (QStringList{"New Tab", "Close Tab", "-", "Lock Tab", "Lock Tab, Allow Folder Changes",
                                   "Return to Locked Folder", "-", "New Folder…", "-", "Open", "Quick Look",
                                   "Open With…", "Open in New Tab", "Show in Enclosing Folder",
                                   "Reveal in File Manager", "Open in Terminal", "-", "Edit File",
                                   "Copy to Other Pane", "Move to Other Pane", "-", "Edit Comment…", "Rename",
                                   "Undo Rename", "Duplicate", "Compress to ZIP", "Send via Úschovna…",
                                   "Extract Here", "Extract All into One Folder", "Extract To…",
                                   "Open Archive as Folder", "Toggle Hidden Flag", "-", "Move to Trash",
                                   "Delete Immediately", "Shred…", "-", "Quit Tarnwick"}));
    // shortcuts() compares the whole list, so a second key on one of these three commands fails
    // too; shortcut(), used below, looks at the first key alone.
    EXPECT_EQ(action(Command::rename).shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F2)});
    EXPECT_EQ(action(Command::moveToTrash).shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_Delete)});
    EXPECT_EQ(action(Command::deleteImmediately).shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    EXPECT_EQ(action(Command::returnToLockedFolder).shortcut(), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(action(Command::closeTab).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
}

TEST_F(FileMenuTest, TheMenuTitlesReadOnTheBarInBothAppearancesAndFollowAChange)
{
    QMenuBar* bar = main->menuBar();
    const auto contrast = [&] {
        // Each call paints the bar afresh, so the reading belongs to the appearance set just
        // before it.
        const QImage shot = bar->grab().toImage();
        const QRect title = bar->actionGeometry(main->menus().fileMenu().menuAction());
        // The bar's own ground, beside the title.
        const QColor ground = shot.pixelColor(bar->width() - 2, bar->height() / 2);
        return inkContrast(shot, title, ground);
    };
    appear(AppearanceMode::dark);
    EXPECT_GT(contrast(), 120) << "dark";
    appear(AppearanceMode::light);
    EXPECT_GT(contrast(), 120) << "light";
    // Going back to dark catches a title colour left over from the light appearance, which the
    // first dark reading could not show.
    appear(AppearanceMode::dark);
    EXPECT_GT(contrast(), 120) << "dark again";
}

TEST_F(FileMenuTest, CtrlShiftNThenReturnMakesUntitledFolderSelected)
{
    table(PaneSide::left)->setFocus();
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    ASSERT_EQ(state().sheet(), SheetKind::newFolder);
    auto* sheet = qobject_cast<NewFolderSheet*>(main->overlay()->content());
    ASSERT_TRUE(sheet);
    // Return goes to the focus widget, so it must not be sent before the name field has the focus
    // and its suggested name is selected.
    ASSERT_TRUE(test::spinUntil([&] { return sheet->nameField().hasFocus() && sheet->nameField().hasSelectedText(); }));
    key(Qt::Key_Return);
    EXPECT_TRUE(QFileInfo(temp / "Left/untitled folder").isDir());
    // The folder is there as soon as Return is handled, but it can be selected only once the
    // listing holds it, so each turn settles and looks again.
    EXPECT_TRUE(test::spinUntil([&] {
        settle();
        return tab(PaneSide::left).selectedURLs() == QSet<QUrl>{url("Left/untitled folder")};
    }));
    EXPECT_EQ(state().sheet(), std::nullopt);
}

TEST_F(FileMenuTest, F2RenamesInPlaceAndEscapeCancels)
{
    temp.file("Left/archive.tar.gz", "x");
    list(PaneSide::left, "Left", {"archive.tar.gz"});
    table(PaneSide::left)->setFocus();
    // Looked up anew on each call, because the editor exists only during a rename and null is how
    // the test sees that it ended.
    const auto editor = [&] {
        auto* controller = qobject_cast<FileListController*>(table(PaneSide::left)->model());
        return controller->activeEditor();
    };
    key(Qt::Key_F2);
    ASSERT_TRUE(test::spinUntil([&] { return editor() && editor()->hasFocus(); }));
    // The last extension stays out of the selection: of "archive.tar.gz" only "archive.tar" is
    // selected, so typing "bundle" over it gives "bundle.gz".
    EXPECT_EQ(editor()->selectedText(), "archive.tar");
    key(Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !editor(); }));
    EXPECT_TRUE(entryExists(url("Left/archive.tar.gz")));

    key(Qt::Key_F2);
    ASSERT_TRUE(test::spinUntil([&] { return editor() && editor()->hasFocus(); }));
    QTest::keyClicks(editor(), "bundle");
    key(Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return !editor(); }));
    EXPECT_TRUE(entryExists(url("Left/bundle.gz")));
    EXPECT_EQ(state().lastRename().size(), 1);
}

TEST_F(FileMenuTest, DeleteAndBackspaceInATextFieldEditItAndTrashNothing)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    key(Qt::Key_F2);
    auto* controller = qobject_cast<FileListController*>(table(PaneSide::left)->model());
    ASSERT_TRUE(test::spinUntil([&] { return controller->activeEditor() && controller->activeEditor()->hasFocus(); }));
    FileListEditor* editor = controller->activeEditor();
    // Traced through the keys: Ctrl+Backspace takes the word "apple" and leaves "red ", Backspace
    // takes the space, and Delete from the start takes the "r", leaving "ed".
    editor->setText("red apple");
    editor->end(false);
    key(Qt::CTRL | Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "red ");
    key(Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "red");
    editor->home(false);
    key(Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "ed");
    key(Qt::SHIFT | Qt::Key_Delete);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question of Delete Immediately";
    // A file on its way to the Trash may take a moment to vanish, so an immediate check could pass
    // wrongly. The folder is compared as well, to show that Backspace did not navigate.
    test::runEventLoop(200ms);
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    EXPECT_EQ(tab(PaneSide::left).url(), url("Left"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(test::spinUntil([&] { return !controller->activeEditor(); }));

    // In the list Ctrl+Backspace is nothing, Delete moves the selection to the Trash.
    table(PaneSide::left)->setFocus();
    key(Qt::CTRL | Qt::Key_Backspace);
    test::runEventLoop(100ms);
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    // The same key that edited the name now removes the file, which shows that the shortcut works
    // and the field really held it back.
    key(Qt::Key_Delete);
    EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Left/apple.txt")); }));
}

TEST_F(FileMenuTest, DeleteImmediatelyAlwaysAsksWithCancelAsTheDefault)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    table(PaneSide::left)->setFocus();
    bool asked = false;
    // Set up before the key is sent, since a modal box can hold up key() until it is answered.
    // Clicking the default button does what Return would do, so the file must survive it.
    test::whenShown([&](QMessageBox& box) {
        asked = true;
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), test::buttonTitled(box, "Cancel"));
        box.defaultButton()->click();
    });
    key(Qt::SHIFT | Qt::Key_Delete);
    ASSERT_TRUE(test::spinUntil([&] { return asked; }));
    settle();
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
}

TEST_F(FileMenuTest, CtrlWClosesTheActiveTab)
{
    PaneModel& left = state().pane(PaneSide::left);
    left.openTab(url("Right"));
    test::deliverListings();
    ASSERT_EQ(left.tabs().size(), 2);
    ASSERT_EQ(left.activeTab()->url(), url("Right"));
    // Close Tab's key works only while its item is enabled, so the menu must catch up with the new
    // tab first.
    follow();
    table(PaneSide::left)->setFocus();
    key(Qt::CTRL | Qt::Key_W);
    EXPECT_TRUE(test::spinUntil([&] { return left.tabs().size() == 1; }));
    EXPECT_EQ(left.activeTab()->url(), url("Left"));
}

// Two commands cover three lock states. Each reads "Unlock" only in its own state, where
// triggering it clears the lock; triggered in the other locked state, it switches straight over.
TEST_F(FileMenuTest, LockItemsFollowTheLockAndCloseTabAndCtrlAltWFollowIt)
{
    TabModel& active = tab(PaneSide::left);
    follow();
    EXPECT_EQ(action(Command::lockTab).text(), "Lock Tab");
    EXPECT_TRUE(action(Command::closeTab).isEnabled());
    EXPECT_FALSE(action(Command::returnToLockedFolder).isEnabled());

    action(Command::lockTab).trigger();
    follow();
    EXPECT_EQ(active.lock(), TabModel::Lock::locked);
    EXPECT_EQ(action(Command::lockTab).text(), "Unlock Tab");
    EXPECT_EQ(action(Command::lockTabAllowingChanges).text(), "Lock Tab, Allow Folder Changes");
    EXPECT_FALSE(action(Command::closeTab).isEnabled());
    EXPECT_TRUE(action(Command::returnToLockedFolder).isEnabled());

    action(Command::lockTabAllowingChanges).trigger();
    follow();
    EXPECT_EQ(active.lock(), TabModel::Lock::lockedAllowingChanges) << "straight from locked";
    EXPECT_EQ(action(Command::lockTab).text(), "Lock Tab");
    EXPECT_EQ(action(Command::lockTabAllowingChanges).text(), "Unlock Tab (Folder Changes Allowed)");
    EXPECT_FALSE(action(Command::closeTab).isEnabled());

    // Ctrl+Alt+W brings the tab back to its locked home.
    temp.folder("Left/Sub");
    // With folder changes allowed, navigate moves this tab itself to Sub while its locked home
    // stays Left.
    active.navigate(url("Left/Sub"));
    test::deliverListings();
    follow();
    table(PaneSide::left)->setFocus();
    key(Qt::ALT | Qt::CTRL | Qt::Key_W);
    EXPECT_TRUE(test::spinUntil([&] { return active.url() == url("Left"); }));

    action(Command::lockTabAllowingChanges).trigger();
    follow();
    EXPECT_EQ(active.lock(), TabModel::Lock::none);
    EXPECT_FALSE(action(Command::returnToLockedFolder).isEnabled());
    active.navigate(url("Left/Sub"));
    test::deliverListings();
    table(PaneSide::left)->setFocus();
    key(Qt::ALT | Qt::CTRL | Qt::Key_W);
    // Time for a command run by mistake to move the tab before its folder is compared.
    test::runEventLoop(100ms);
    EXPECT_EQ(active.url(), url("Left/Sub")) << "a disabled item's key does nothing";
}

TEST_F(FileMenuTest, ArchiveItemsFollowHowManyArchivesAreSelected)
{
    temp.file("Left/one.zip", "PK");
    temp.file("Left/two.zip", "PK");
    // `some` is expected of the items that need at least one archive, `all` of Extract All into
    // One Folder, which one archive does not enable but two do.
    const struct {
        QStringList selected;
        bool some, all;
    } cases[] = {{{"apple.txt"}, false, false}, {{"one.zip"}, true, false}, {{"one.zip", "two.zip"}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.join(",").toStdString());
        list(PaneSide::left, "Left", c.selected);
        follow();
        EXPECT_EQ(action(Command::extractHere).isEnabled(), c.some);
        EXPECT_EQ(action(Command::extractTo).isEnabled(), c.some);
        EXPECT_EQ(action(Command::openArchiveAsFolder).isEnabled(), c.some);
        EXPECT_EQ(action(Command::extractAllIntoOneFolder).isEnabled(), c.all);
    }
}

TEST_F(FileMenuTest, ShowInEnclosingFolderOnlyForAVirtualListingWithASelection)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    follow();
    main->menus().refresh();
    EXPECT_FALSE(action(Command::showInEnclosingFolder).isEnabled());
    // The listing mixes two folders and the file from Right is selected, so arriving in Right
    // proves that the target comes from the selected file, not from the first entry or the tab's
    // earlier folder.
    tab(PaneSide::left).showList("Results", {url("Left/apple.txt"), url("Right/date.txt")});
    tab(PaneSide::left).setSelection({url("Right/date.txt")});
    follow();
    main->menus().refresh();
    EXPECT_TRUE(action(Command::showInEnclosingFolder).isEnabled());
    action(Command::showInEnclosingFolder).trigger();
    EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).url() == url("Right"); }));
}

TEST_F(FileMenuTest, SheetCommandsAreEnabledWithTheirViews)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    follow();
    EXPECT_TRUE(action(Command::sendViaUschovna).isEnabled());
    EXPECT_TRUE(action(Command::newFolder).isEnabled());
    EXPECT_TRUE(action(Command::editComment).isEnabled());
}

TEST_F(FileMenuTest, TextControlTakesFollowsTheTableOfEditingCommands)
{
    using Selector = AppCommands::EditSelector;
    // The central widget owns these controls and deletes them with the window.
    auto* line = new QLineEdit(main->centralWidget());
    auto* readOnlyLine = new QLineEdit(main->centralWidget());
    readOnlyLine->setReadOnly(true);
    auto* selectableView = new QTextEdit(main->centralWidget());
    selectableView->setReadOnly(true);
    selectableView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* plainView = new QPlainTextEdit(main->centralWidget());
    plainView->setReadOnly(true);
    // Both views are read-only; the interaction flags make the difference, so this one takes not
    // even Copy.
    plainView->setTextInteractionFlags(Qt::NoTextInteraction);
    const struct {
        QWidget* focus;
        const char* what;
        bool cut, copy, paste, selectAll;
    } cases[] = {
        {line, "line edit", true, true, true, true},
        {readOnlyLine, "read-only line edit", false, true, false, true},
        {selectableView, "read-only selectable view", false, true, false, true},
        {plainView, "plain view", false, false, false, false},
        {table(PaneSide::left), "list", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A child added to a visible parent starts hidden and cannot take the focus until shown.
        // textControlTakes gets no widget as an argument, so the focus must be right before it is
        // asked.
        c.focus->show();
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        // The line edit is still empty here, yet Cut and Copy are expected: the answer goes by
        // what the control can do, not by what it holds.
        EXPECT_EQ(AppCommands::textControlTakes(Selector::cut), c.cut);
        EXPECT_EQ(AppCommands::textControlTakes(Selector::copy), c.copy);
        EXPECT_EQ(AppCommands::textControlTakes(Selector::paste), c.paste);
        EXPECT_EQ(AppCommands::textControlTakes(Selector::selectAll), c.selectAll);
    }

    // Select All goes to the field's text, else to the files.
    line->setText("words");
    line->setFocus();
    // Counts the runs of the fallback: none while the field takes the command, one once the list
    // has the focus.
    int fallbacks = 0;
    AppCommands::sendOrPerform(Selector::selectAll, [&] { ++fallbacks; });
    EXPECT_EQ(line->selectedText(), "words");
    EXPECT_EQ(fallbacks, 0);
    table(PaneSide::left)->setFocus();
    AppCommands::sendOrPerform(Selector::selectAll, [&] { ++fallbacks; });
    EXPECT_EQ(fallbacks, 1);
}

} // namespace
} // namespace tarnwick
