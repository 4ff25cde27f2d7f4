/*
 * Runs the launch sequence on a main window, then has the left pane's run target open the folder
 * synchronization tool. The scripted prompter goes in after the launch and before the step, and
 * answers the folder question. The test follows that answer to the recorded work copy, the files
 * on disk, the pane's new location and the notice.
 */
#include "MainWindowFixture.h"

#include "app/LaunchSequence.h"
#include "core/files/ResolvedPath.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "state/command/PaneRunTarget.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"

#include <QFile>

namespace tarnwick {
namespace {

// The assistant's "open Synchronize Folder" step, from the pane a run acts
// on, through what the launch installs, to a real copy on the disk.
class SynchronizeFolderStepTest : public test::MainWindowTest {
protected:
    void TearDown() override
    {
        // The state holds the address of a member of this derived fixture, which is destroyed
        // before the base fixture's members, so the pointer is cleared first.
        state().setPrompter(nullptr);
        MainWindowTest::TearDown();
    }

    test::ScriptedPrompter prompter;
};

TEST_F(SynchronizeFolderStepTest, TheStepAfterTheLaunchAsksWhereAndOpensTheNewCopy)
{
    LaunchSequence launch(*main, {});
    launch.run();
    state().setPrompter(&prompter);
    temp.folder(QStringLiteral("Copies"));
    // The answer is queued before the step asks. It names the parent folder: choosing Copies for
    // the folder Left gives Copies/Left.
    prompter.folders.push_back(url(QStringLiteral("Copies")));

    PaneRunTarget(state(), PaneSide::left).openTool(Agent::OpenTarget::syncFolder, {}, std::nullopt);

    ASSERT_EQ(prompter.folderQuestions.size(), 1u) << "the step did not reach the chooser";
    EXPECT_EQ(prompter.folderQuestions.front().confirmTitle, QStringLiteral("Synchronize Here"));
    ASSERT_TRUE(test::spinUntil([&] { return !state().workCopies().copies().isEmpty(); }));
    const WorkCopy copy = state().workCopies().copies().front();
    EXPECT_EQ(copy.cloud, temp / QStringLiteral("Left"));
    EXPECT_EQ(copy.local, resolvedPath(url(QStringLiteral("Copies/Left"))));
    EXPECT_TRUE(QFile::exists(copy.local + QStringLiteral("/apple.txt")));
    EXPECT_TRUE(QFile::exists(copy.local + QStringLiteral("/banana.txt")));
    EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).url() == QUrl::fromLocalFile(copy.local); }));
    EXPECT_TRUE(test::spinUntil([&] { return paneView(PaneSide::left).workCopyBar() != nullptr; }));
    ASSERT_TRUE(state().notice());
    EXPECT_FALSE(state().notice()->failed) << state().notice()->text.toStdString();
}

} // namespace
} // namespace tarnwick
