/*
 * Checks the menu bar against what a user sees and types: the titles in order, the shortcuts, and
 * which items are enabled. The menus and the command table share the same QAction objects, so a
 * key pressed in the window can be matched to the menu item it fired. Quit ends in the fixture's
 * counter and not in the program's exit, which lets the shortcut test press it too. The settings
 * window is shared by the whole program, so tests that open it close it again.
 */
#include "MenuBarFixture.h"

#include "state/chrome/WindowBars.h"
#include "state/settings/SettingsWindow.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/settings/SettingsFrame.h"

#include <QApplication>
#include <QMenuBar>

#include <map>

namespace tarnwick {
namespace {

using test::MenuBarTest;
using Command = CommandTable::Command;

// Every action a menu reaches, its submenus' too.
void collect(const QMenu& menu, QList<QAction*>& into)
{
    // An action that opens a submenu is replaced by that submenu's items: Row Shading adds None,
    // Zebra, Gradient, By Size, By Date, Stronger and Subtler, but neither itself nor its
    // separator.
    for (QAction* item : menu.actions()) {
        if (item->menu())
            collect(*item->menu(), into);
        else if (!item->isSeparator())
            into.append(item);
    }
}

TEST_F(MenuBarTest, TheBarReadsFileEditViewTagsPocketsGoToolsHelpAndEachMenuItsItems)
{
    QStringList bar;
    for (const QAction* menu : main->menuBar()->actions())
        bar.append(menu->text());
    EXPECT_EQ(bar, (QStringList{"File", "Edit", "View", "Tags", "Pockets", "Go", "Tools", "Help"}));

    // Where Linux programs keep them: Quit ends File, Settings ends Edit,
    // About and the update check are Help's.
    EXPECT_EQ(titles(menus().fileMenu()).mid(titles(menus().fileMenu()).size() - 2),
              (QStringList{"-", "Quit Tarnwick"}));
    EXPECT_EQ(titles(menus().helpMenu()), (QStringList{"Check for Updates…", "-", "About Tarnwick"}));
    // This menu and the ones below are compared whole, so an item added, renamed or moved has to
    // be entered here in its place, separators included.
    EXPECT_EQ(titles(menus().editMenu()),
              (QStringList{"Undo Last Command", "-", "Cut", "Copy", "Paste", "Move Items Here", "Copy Path", "Share — Copy Link", "-",
                           "Select All", "Invert Selection", "Custom Fields…", "Filter This Folder",
                           "Advanced Selection…", "-", "Settings…"}));
    EXPECT_EQ(titles(menus().viewMenu()),
              (QStringList{"Dual Pane", "Sidebar", "Inspector", "Themes…", "Font Manager", ">Row Shading",
                           "Function Key Bar", "Command Line", "Shortcut Bar", "System Monitor", "Share Shelf",
                           "Meetings Button", "-", "Show Hidden Files", "Show Package Contents", "Folders First",
                           "-", "View: Detailed List", "View: Preview Tiles", "View: Images", "View: Video",
                           "View: Preview Pane", "View: Slides & PDF", "Larger Previews", "Smaller Previews", "-",
                           "Calculate Folder Sizes", "Refresh"}));
    // The index counts all entries from zero: Dual Pane is 0, Font Manager 4 and Row Shading 5. An
    // entry put in above it shifts the number.
    QMenu* shading = menus().viewMenu().actions().at(5)->menu();
    ASSERT_TRUE(shading);
    EXPECT_EQ(titles(*shading),
              (QStringList{"None", "Zebra", "Gradient", "By Size", "By Date", "-", "Stronger", "Subtler"}));
    EXPECT_EQ(titles(menus().tagsMenu()),
              (QStringList{"Red", "Blue", "Orange", "Gray", "-", "Clear Tags", "-", "Browse “Red”…",
                           "Browse “Blue”…", "Browse “Orange”…", "Browse “Gray”…"}));
    EXPECT_EQ(titles(menus().pocketsMenu()),
              (QStringList{"Put in Pocket 1", "Put in Pocket 2", "Put in Pocket 3", "-", "Unload Pocket 1 Here",
                           "Unload Pocket 2 Here", "Unload Pocket 3 Here", "-", "New Note…"}));
    EXPECT_EQ(titles(menus().goMenu()),
              (QStringList{"Back", "Forward", "Enclosing Folder", "-", "Home", "Computer Root", "Go to Folder…",
                           "Connect to Server…", "-", "Match Other Pane", "Swap Panes", "Next Pane", ">Panes",
                           "Next Tab", "Previous Tab"}));
    // Separators count as well: the two at 3 and 8 bring Next Pane to 11 and Panes to 12.
    QMenu* panes = menus().goMenu().actions().at(12)->menu();
    ASSERT_TRUE(panes);
    EXPECT_EQ(titles(*panes), (QStringList{"2 Panes", "3 Panes", "4 Panes"}));
}

TEST_F(MenuBarTest, EveryChordFiresExactlyItsItemAndADisabledItemsNothing)
{
    // Counts the triggers of all the table's actions, not just of the item under test, so that a
    // chord shared by two commands is noticed.
    std::map<QAction*, int> fired;
    for (QAction* action : main->commands().actions())
        QObject::connect(action, &QAction::triggered, action, [&fired, action] { ++fired[action]; });
    QList<QAction*> items;
    for (const QMenu* menu : {&menus().helpMenu(), &menus().editMenu(), &menus().viewMenu(),
                              &menus().tagsMenu(), &menus().pocketsMenu(), &menus().goMenu()})
        collect(*menu, items);
    // The File menu's items act on the files (FileMenuTest); only its Quit
    // is tried here.
    items.append(&action(Command::quit));
    // Keys the keyboard layout decides are tried on a real keyboard
    // (KeyboardLayoutTest): "+" and ">" are shifted keys there.
    const QList<QKeySequence> layoutChords{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Period),
                                           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Greater)};

    // The keys start from the file list, so a chord has to get past the list's own key handling to
    // reach its item.
    table(PaneSide::left)->setFocus();
    int tried = 0;
    for (QAction* item : items) {
        // An item can have several shortcuts, and each is a try of its own.
        for (const QKeySequence& chord : item->shortcuts()) {
            if (layoutChords.contains(chord))
                continue;
            SCOPED_TRACE((item->text() + " " + chord.toString()).toStdString());
            // Read before the key goes out, because a command may change what is enabled, its own
            // item included.
            const bool enabled = item->isEnabled();
            // Starting from an empty map makes the counts below those of this one chord.
            fired.clear();
            // The command line, once a chord showed it, would take the keys.
            main->state().bars().setShowCommandLine(false);
            // Presses the first combination of the sequence.
            key(chord[0]);
            // Settings… opens its own window, which takes the keyboard.
            if (FrameWindow* settings = SettingsFrame::shared().window(); settings && settings->isVisible()) {
                // With the settings window still active, the next chords would go there, so it is
                // closed and both the active window and the list's focus are restored.
                settings->close();
                QApplication::setActiveWindow(main.get());
                table(PaneSide::left)->setFocus();
                QCoreApplication::processEvents();
            }
            int total = 0;
            for (const auto& [action, count] : fired)
                total += count;
            if (enabled) {
                // Together the two checks mean this item and no other: a count of 1 here with a
                // total of 2 would be a second command on the same chord.
                EXPECT_EQ(fired[item], 1);
                EXPECT_EQ(total, 1) << "another item fired too";
            } else {
                // Nothing at all may fire, so a disabled item's chord must not fall through to
                // another command either.
                EXPECT_EQ(total, 0) << "a disabled item's key fired";
            }
            ++tried;
        }
    }
    // If the items or their shortcuts came back empty, the loop would check nothing and still
    // pass. Disabled items count as tried too.
    EXPECT_GT(tried, 40) << "the table did not run";
    // Quit was put last in the list, and triggering it just raised the fixture's counter.
    EXPECT_EQ(ends, 1) << "Ctrl+Q asked the quit coordinator once";
}

TEST_F(MenuBarTest, SettingsOpensTheSettingsWindowOnThePageItShowedLast)
{
    // The section is set before the window opens, so the last check shows that opening leaves it
    // as it was.
    main->state().settingsWindow().setSection(SettingsWindow::Section::tools);
    action(Command::settings).trigger();
    FrameWindow* settings = SettingsFrame::shared().window();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(main->state().settingsWindow().section(), SettingsWindow::Section::tools);
    // The frame is shared and would stay open into the tests that follow.
    settings->close();
}

TEST_F(MenuBarTest, ItemsWhoseWindowsAndServicesAreNotBuiltStayDisabledAndAboutIsAlwaysEnabled)
{
    // The enabled states follow the selection after a delay on the test's clock, so they are read
    // only after that delay has been moved past.
    follow();
    for (const Command command : {Command::checkForUpdates, Command::meetingsButton})
        EXPECT_FALSE(action(command).isEnabled()) << action(command).text().toStdString();
    // These have to be enabled although the fixture has selected no file.
    for (const Command command : {Command::about, Command::settings, Command::quit, Command::themes, Command::goToFolder, Command::clearTags,
                                  Command::browseRed, Command::computerRoot, Command::swapPanes, Command::customFields,
                                  Command::connectToServer, Command::newNote})
        EXPECT_TRUE(action(command).isEnabled()) << action(command).text().toStdString();
}

} // namespace
} // namespace tarnwick
