/*
 * Checks the function-key bar at the foot of the real window and the commands behind it. A click
 * on a cap and the key itself must both lead to real work on files, so the tests act on one pane
 * and wait for the result in the other or in the trash. A finished copy makes the receiving pane
 * active, so the step after it first waits for that change and then sets the side and selection it
 * needs.
 */
#include "MainWindowFixture.h"
#include "platform/files/FileSystem.h"
#include "state/chrome/WindowBars.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/strips/StatusBar.h"

#include <QFile>

namespace tarnwick {
namespace {

class MainWindowBarTest : public test::MainWindowTest {
protected:
    // The keys and the caps are kept in the same order, so the position found in one list picks
    // the button from the other. An id that no key has gives null.
    QAbstractButton* cap(const QString& id)
    {
        const QList<FunctionKeyBar::Key>& keys = FunctionKeyBar::keys();
        for (qsizetype at = 0; at < keys.size(); ++at) {
            if (keys[at].id == id)
                return main->functionBar().caps()[at];
        }
        return nullptr;
    }

    bool arrived(const QString& relative)
    {
        return test::spinUntil([&] { return entryExists(url(relative)); });
    }
};

TEST_F(MainWindowBarTest, TheBarSitsUnderThePanesWhileTheSettingIsOn)
{
    FunctionKeyBar& bar = main->functionBar();
    // The content under the window's title row.
    const QWidget& content = *main->panes().parentWidget();
    EXPECT_TRUE(bar.isVisible());
    // QRect::bottom() is the last pixel row inside the rectangle: in content 700 high, a bar at
    // the foot has 699, hence the minus one.
    EXPECT_EQ(bar.geometry().bottom(), content.height() - 1);
    EXPECT_EQ(bar.width(), content.width());
    EXPECT_LE(main->panes().geometry().bottom(), bar.y() - 1);

    state().bars().setShowFunctionBar(false);
    EXPECT_FALSE(bar.isVisible());
    // Hiding shows in isVisible() at once, but the geometry read below is right only after the
    // layout has run.
    settle();
    // The status bar is the last line then, right under the panes.
    const QRect status = main->statusStrip().geometry();
    EXPECT_EQ(status.bottom(), content.height() - 1);
    EXPECT_EQ(main->panes().geometry().bottom(), status.top() - 1);
    state().bars().setShowFunctionBar(true);
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(MainWindowBarTest, CopyAndDeleteCapsCopyAndTrashRealFiles)
{
    list(PaneSide::left, "Left", {"apple.txt"});
    QTest::mouseClick(cap("F5"), Qt::LeftButton);
    ASSERT_TRUE(arrived("Right/apple.txt"));
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    // The finished copy makes the other pane active with the copy selected;
    // Delete then works on the original, chosen again.
    ASSERT_TRUE(test::spinUntil([&] { return state().activeSide() == PaneSide::right; }));
    settle();
    state().setActiveSide(PaneSide::left);
    list(PaneSide::left, "Left", {"apple.txt"});

    QTest::mouseClick(cap("F8"), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Left/apple.txt")); }));
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Trash/files/apple.txt"));
    EXPECT_TRUE(entryExists(url("Right/apple.txt")));
}

TEST_F(MainWindowBarTest, TheWindowBindsTheMenusFunctionKeys)
{
    list(PaneSide::left, "Left", {"banana.txt"});
    table(PaneSide::left)->setFocus();
    press(Qt::Key_F5);
    ASSERT_TRUE(arrived("Right/banana.txt"));
    // The copy comes selected in the other pane, which becomes active.
    ASSERT_TRUE(test::spinUntil([&] { return state().activeSide() == PaneSide::right; }));
    settle();

    list(PaneSide::right, "Right", {"cherry.txt"});
    state().setActiveSide(PaneSide::right);
    press(Qt::Key_F6);
    ASSERT_TRUE(arrived("Left/cherry.txt"));
    EXPECT_TRUE(test::spinUntil([&] { return !entryExists(url("Right/cherry.txt")); }));

    CommandTable& commands = main->commands();
    EXPECT_EQ(commands.action(CommandTable::Command::editFile).shortcut(), QKeySequence(Qt::Key_F4));
    // Qt fires an action's shortcut only when the action belongs to a widget, so a command not
    // added to the window would have a dead key.
    for (const CommandTable::Command command : CommandTable::allCommands)
        EXPECT_TRUE(main->actions().contains(&commands.action(command)));
}

} // namespace
} // namespace tarnwick
