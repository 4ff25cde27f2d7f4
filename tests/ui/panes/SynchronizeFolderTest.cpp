/*
 * Runs the command that makes a local copy of a cloud folder, and checks when it asks for a place,
 * what it records and where the tab ends up. Answers for the chooser are queued in the prompter
 * before run(), and the questions asked are read from it afterwards. The copying itself goes on
 * after run() returns, so tests that need its result wait for the work copy store to change.
 */
#include "ui/panes/WorkCopyBarFixture.h"

#include "core/files/ResolvedPath.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

namespace tarnwick {
namespace {

// The command over the fixture's cloud folder, before any copy of it is
// tracked; the prompter answers the chooser.
class SynchronizeFolderTest : public test::WorkCopyBarTest {
protected:
    void SetUp() override
    {
        WorkCopyBarTest::SetUp();
        // The base fixture has already made and recorded a copy. Both the record and its folder
        // go, or the command would find the folder tracked and never ask.
        state().workCopies().remove(made);
        QDir(made.local).removeRecursively();
        state().setPrompter(&prompter);
    }
    // The prompter is a member of this fixture, so the state must drop its pointer before the
    // fixture is destroyed.
    void TearDown() override { state().setPrompter(nullptr); }

    void run() { test::runTask(WorkCopyBar::synchronizeFolder(state())); }

    test::ScriptedPrompter prompter;
};

TEST_F(SynchronizeFolderTest, TheChooserAsksWhereTheCopyLivesAndTheTabOpensIt)
{
    list(PaneSide::left, QStringLiteral("Cloud"));
    prompter.folders.push_back(url(QStringLiteral("Copies")));
    temp.folder(QStringLiteral("Copies"));
    run();

    ASSERT_EQ(prompter.folderQuestions.size(), 1u);
    const FileOps::FolderQuestion& asked = prompter.folderQuestions.front();
    // No parent has been stored yet, so the chooser starts in the default folder under the home
    // folder.
    EXPECT_EQ(asked.startFolder, QUrl::fromLocalFile(home.path() + QStringLiteral("/Tarnwick Sync")));
    EXPECT_EQ(asked.confirmTitle, QStringLiteral("Synchronize Here"));
    EXPECT_EQ(asked.message, QStringLiteral("Where should the local copy of “Cloud” live? A folder with its name is made "
                                            "inside the one you choose."));
    EXPECT_EQ(defaults.text(QStringLiteral("workcopy.parent")), temp / QStringLiteral("Copies"));
    // This notice stands while the copy is still being made. The store gets its record later,
    // hence the wait below.
    EXPECT_EQ(noticeText(), QStringLiteral("Copying “Cloud” to “Copies”…"));

    ASSERT_TRUE(test::spinUntil([&] { return !state().workCopies().copies().isEmpty(); }));
    const WorkCopy copy = state().workCopies().copies().front();
    EXPECT_EQ(copy.cloud, temp / QStringLiteral("Cloud"));
    // The copy goes into a folder named after the source inside the chosen one, and the record
    // holds the resolved path.
    EXPECT_EQ(copy.local, resolvedPath(url(QStringLiteral("Copies/Cloud"))));
    settle();
    EXPECT_EQ(tab().url(), QUrl::fromLocalFile(copy.local));
    EXPECT_EQ(noticeText(), QStringLiteral("Working on a local copy — press Sync to send changes back to “Cloud”."));
    EXPECT_TRUE(test::spinUntil([&] { return view->workCopyBar() != nullptr; }));

    // The next time the chooser starts where this copy went.
    list(PaneSide::left, QStringLiteral("Cloud/sub"));
    // An empty answer stands for a cancelled chooser. The subfolder is used because it has no copy
    // of its own, so the command has to ask again.
    prompter.folders.push_back(std::nullopt);
    run();
    ASSERT_EQ(prompter.folderQuestions.size(), 2u);
    EXPECT_EQ(prompter.folderQuestions.back().startFolder, url(QStringLiteral("Copies")));
}

TEST_F(SynchronizeFolderTest, ATrackedFolderWhoseCopyIsThereOpensWithoutAsking)
{
    // SetUp() removed the local folder, so the copy is made afresh and both record and folder
    // exist.
    made = WorkCopy::make(url(QStringLiteral("Cloud")), url(QStringLiteral("Local")));
    state().workCopies().add(made);
    list(PaneSide::left, QStringLiteral("Cloud"));
    run();
    EXPECT_TRUE(prompter.folderQuestions.empty());
    EXPECT_EQ(tab().url(), QUrl::fromLocalFile(made.local));
    EXPECT_EQ(noticeText(), QStringLiteral("Already working on a local copy of “Cloud”."));
    EXPECT_FALSE(state().notice()->failed);
}

TEST_F(SynchronizeFolderTest, AStaleRecordIsPassedOverAndReplacedByTheNewCopy)
{
    made = WorkCopy::make(url(QStringLiteral("Cloud")), url(QStringLiteral("Local")));
    WorkCopy stale = made;
    // An old creation time is what later tells this record from the one that replaces it.
    stale.created = QDateTime::fromSecsSinceEpoch(1'000'000'000, Qt::UTC);
    state().workCopies().add(stale);
    // Now the record names a folder that no longer exists.
    QDir(made.local).removeRecursively();
    list(PaneSide::left, QStringLiteral("Cloud"));
    prompter.folders.push_back(url(QStringLiteral("Local")));
    run();
    ASSERT_EQ(prompter.folderQuestions.size(), 1u) << "a copy whose folder is gone is not opened";
    // The store may hold one record before and after, so waiting for a count would prove nothing.
    // The creation time is what changes.
    ASSERT_TRUE(test::spinUntil([&] { return state().workCopies().copies().front().created != stale.created; }));
    ASSERT_EQ(state().workCopies().copies().size(), 1);
    EXPECT_EQ(state().workCopies().copies().front().local, made.local);
}

TEST_F(SynchronizeFolderTest, AParentInsideTheFolderIsRefusedAndNothingIsStored)
{
    // Both the folder itself and a folder below it are refused.
    for (const QString& inside : {QStringLiteral("Cloud"), QStringLiteral("Cloud/sub")}) {
        SCOPED_TRACE(inside.toStdString());
        list(PaneSide::left, QStringLiteral("Cloud"));
        prompter.folders.push_back(url(inside));
        run();
        EXPECT_EQ(noticeText(),
                  QStringLiteral("Choose a folder outside “Cloud” — the copy can't go inside the folder itself."));
        EXPECT_EQ(state().notice()->title, QStringLiteral("Synchronize Folder"));
        EXPECT_TRUE(state().notice()->failed);
        EXPECT_FALSE(defaults.contains(QStringLiteral("workcopy.parent")));
        // The store would gain a record only after a while, so the event loop runs for a moment to
        // let a copy started by mistake show up.
        test::runEventLoop(std::chrono::milliseconds(50));
        EXPECT_TRUE(state().workCopies().copies().isEmpty());
    }
    prompter.folders.push_back(std::nullopt);
    run();
    EXPECT_FALSE(defaults.contains(QStringLiteral("workcopy.parent"))) << "a cancelled chooser stores nothing";
}

TEST_F(SynchronizeFolderTest, OneSelectedFolderIsCopiedElseTheTabsOwnFolder)
{
    temp.folder(QStringLiteral("Other"));
    temp.file(QStringLiteral("note.txt"));
    // An empty source stands for the tab's own folder. Files in the selection don't count: Cloud
    // with note.txt still gives Cloud, while Cloud with Other is two folders and falls back to the
    // tab's.
    struct Case {
        QStringList selected;
        QString source;
    };
    const QList<Case> cases{
        {{QStringLiteral("Cloud")}, QStringLiteral("Cloud")},
        {{QStringLiteral("Cloud"), QStringLiteral("Other")}, QString()},
        {{QStringLiteral("note.txt")}, QString()},
        {{QStringLiteral("Cloud"), QStringLiteral("note.txt")}, QStringLiteral("Cloud")},
        {{}, QString()},
    };
    TabModel& shown = list(PaneSide::left, QStringLiteral("."));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.selected.join(u',').toStdString());
        QSet<QUrl> selection;
        for (const QString& name : one.selected)
            selection.insert(url(name));
        shown.setSelection(selection);
        // Should a name not match a row, the selection would come out short and the fallback cases
        // could pass for the wrong reason.
        ASSERT_EQ(shown.selectedItems().size(), one.selected.size());
        // Both sides are standardized because the tab was opened as "." and the expected URL is
        // built from an empty name.
        EXPECT_EQ(standardizedPath(WorkCopy::source(state())), standardizedPath(url(one.source)));
    }
}

} // namespace
} // namespace tarnwick
