/*
 * Runs shell lines and cd from the window's command line in a folder whose name is not valid
 * UTF-8. A sibling folder bears the name that a lossy conversion to text would produce, so a path
 * that went through display text ends up in a real but wrong place and is noticed. Set-up makes
 * the folders, navigates the left pane and opens the panel; the tests then type lines and compare
 * native paths, prompt and output.
 */
#include "MainWindowFixture.h"
#include "actions/shell/CommandSession.h"
#include "platform/files/NativePath.h"
#include "state/chrome/WindowBars.h"
#include "support/ByteFiles.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "ui/command/CommandField.h"
#include "ui/command/CommandLinePanel.h"

#include <QLabel>

namespace tarnwick {
namespace {

// The command line of the real window over a folder whose name is Latin-1
// ("Caf\xe9"), beside the folder that name becomes when its byte is read as
// text ("Caf" and U+FFFD).
class CommandLineWindowTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up, so everything that is started there already sees this shell.
        environment.set("SHELL", "/bin/bash");
        test::MainWindowTest::SetUp();
        files.makeFolder("Caf\xe9");
        files.makeFolder("Caf\xe9/Shots");
        files.makeFolder("Caf\xef\xbf\xbd");
        // Both parents get a Shots folder: a cd through the wrong parent would succeed, and only
        // the comparison of native paths tells the two apart.
        files.makeFolder("Caf\xef\xbf\xbd/Shots");
        tab(PaneSide::left).navigate(files.at("Caf\xe9"));
        state().setActiveSide(PaneSide::left);
        state().bars().setShowCommandLine(true);
        settle();
        panel = main->findChild<CommandLinePanel*>();
        ASSERT_TRUE(panel);
    }

    void type(const QString& line)
    {
        panel->field().setText(line);
        QTest::keyClick(&panel->field(), Qt::Key_Return);
    }

    test::ScopedEnvironment environment;
    // Uses the base class's temp folder, which is constructed before the members of this class.
    test::ByteFiles files{temp.folder("Bytes")};
    CommandLinePanel* panel = nullptr;
};

TEST_F(CommandLineWindowTest, ALineRunsInTheFolderWhoseNameIsNotUtf8)
{
    EXPECT_EQ(panel->prompt().text(), QString::fromUtf8("Caf\xef\xbf\xbd $"));
    type("touch made-here");
    ASSERT_TRUE(test::spinUntil([&] { return !state().command().isRunning(); }));
    EXPECT_TRUE(files.there("Caf\xe9/made-here")) << state().command().output().toStdString();
    EXPECT_FALSE(files.there("Caf\xef\xbf\xbd/made-here")) << "the line ran in the U+FFFD sibling";
    // A lone surrogate that carries the byte E9 in its low half (0xDC00 + 0xE9 = 0xDCE9). It can
    // stand in a path but is not printable text.
    EXPECT_FALSE(state().command().output().contains(QChar(0xDCE9))) << "the prompt line shows text, not path text";
    EXPECT_TRUE(state().command().output().startsWith(QString::fromUtf8("Caf\xef\xbf\xbd $ touch made-here\n")))
        << state().command().output().toStdString();
}

TEST_F(CommandLineWindowTest, ACdReachesTheFolderBelowTheOneWhoseNameIsNotUtf8)
{
    type("cd Shots");
    settle();
    EXPECT_EQ(nativePath(tab(PaneSide::left).url()), files.native("Caf\xe9/Shots"));
    EXPECT_EQ(panel->prompt().text(), "Shots $");
    EXPECT_EQ(panel->prompt().toolTip(), displayText(files.native("Caf\xe9/Shots")));
    type("cd ..");
    settle();
    EXPECT_EQ(nativePath(tab(PaneSide::left).url()), files.native("Caf\xe9"));
    type("cd missing");
    settle();
    // The whole output is compared, so this also shows that nothing from the earlier lines is left
    // in front of the message.
    EXPECT_EQ(state().command().output(),
              "cd: no such directory: " + displayText(files.native("Caf\xe9/missing")) + "\n");
    EXPECT_EQ(nativePath(tab(PaneSide::left).url()), files.native("Caf\xe9"));
}

} // namespace
} // namespace tarnwick
