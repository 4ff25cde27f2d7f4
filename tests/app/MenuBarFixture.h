#pragma once

#include "MainWindowFixture.h"
#include "platform/sound/SystemBeep.h"
#include "state/selection/SelectionCommands.h"
#include "ui/commands/CommandTable.h"
#include "ui/menubar/AppCommands.h"

#include <QAction>
#include <QMenu>

#include <chrono>

namespace tarnwick::test {

// The main window with its menu bar: the table's actions, the menu
// selection followed on the test's clock, keys pressed where the keyboard
// would deliver them, and the alert sound counted.
class MenuBarTest : public MainWindowTest {
protected:
    using Command = CommandTable::Command;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        beepSound = [this] { ++beeps; };
    }
    void TearDown() override
    {
        beepSound = nullptr;
        MainWindowTest::TearDown();
    }

    QAction& action(Command command) { return main->commands().action(command); }
    AppCommands& menus() { return main->menus(); }

    // Lets the menu selection follow (it waits kMenuDelay on the state's
    // clock, which the test moves).
    void follow()
    {
        settle();
        advance(SelectionCommands::kMenuDelay + std::chrono::milliseconds(10));
        settle();
    }
    void key(QKeyCombination combination)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main.get(), combination.key(), combination.keyboardModifiers());
        settle();
    }

    // A menu's items as their titles ("&" as shown), "-" for a separator
    // and ">" before a submenu's title.
    static QStringList titles(const QMenu& menu)
    {
        QStringList shown;
        for (const QAction* item : menu.actions()) {
            if (item->isSeparator())
                shown.append(QStringLiteral("-"));
            else
                shown.append((item->menu() ? QStringLiteral(">") : QString()) + item->text().replace("&&", "&"));
        }
        return shown;
    }

    int beeps = 0;
};

} // namespace tarnwick::test
