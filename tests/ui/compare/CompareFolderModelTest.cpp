/*
 * Tests the folder comparison model end to end on real temporary folders: compare, preview,
 * synchronize, report and undo. A test fills folders under L and R, shows them in the two panes,
 * then drives the model from the event loop while the file work runs elsewhere. The helpers wait
 * for the model to go idle and then drain queued events, because results, previews and journal
 * records arrive later than the calls that cause them. File system faults stay in force for as
 * long as their object lives, so the scope of such an object decides which step meets the fault.
 * Answers to dialogs have to be scripted on the prompter before the step that asks. The generation
 * number counts stored comparisons, and many tests use it to prove that a run was dropped or never
 * started.
 */
#include "ui/compare/CompareFolderModel.h"

#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystemFaults.h"
#include "state/FolderStateFixture.h"
#include "state/journal/SyncUndoRuns.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Kind = FolderCompare::Action::Kind;
using Call = FileSystemFaults::Call;

// Locks the items named (a lock the test's file systems cannot hold).
class Locks : public FileSystemFaults {
public:
    explicit Locks(QSet<QString> paths) : paths_(std::move(paths)) {}
    // Only raises the flag and never clears it, so an item that is locked in reality stays locked.
    // Paths are compared whole, so they must be given in full, as temp / name.
    void adjust(const QString& path, EntryStatus& status) override
    {
        if (paths_.contains(path))
            status.immutable = true;
    }

private:
    QSet<QString> paths_;
};

// Refuses listing the folder, as a folder that cannot be read refuses it.
class UnlistableFolder : public FileSystemFaults {
public:
    explicit UnlistableFolder(QString folder) : folder_(std::move(folder)) {}
    int error(Call call, const QString& path) override
    {
        // The exact match leaves subfolders listable, and calls other than a listing pass with 0,
        // which means no error.
        return call == Call::list && path == folder_ ? EACCES : 0;
    }

private:
    QString folder_;
};

// Fails every item a copy creates below the folder.
class FailingCreates : public FileSystemFaults {
public:
    // The added slash keeps a folder such as R from matching its neighbour R2, and leaves the
    // folder itself out of the match.
    explicit FailingCreates(QString folder) : folder_(std::move(folder) + u'/') {}
    int error(Call call, const QString& path) override
    {
        return call == Call::create && path.startsWith(folder_) ? ENOSPC : 0;
    }

private:
    QString folder_;
};

// Holds the first call of a kind below the folder until released, so a
// test can look at the model while a job is under way.
class HeldCall : public FileSystemFaults {
public:
    HeldCall(Call call, QString folder) : call_(call), folder_(std::move(folder) + u'/') {}
    // Wakes a waiting job even when a failed ASSERT leaves the test before its own release() call;
    // without this the job would wait on.
    ~HeldCall() override { release(); }

    // Blocks the calling thread, so the held work has to run on another thread than the test,
    // which must stay free to poll entered() and call release(). Calls that arrive before the
    // release wait as well; later ones pass straight through because released_ stays set.
    int error(Call call, const QString& path) override
    {
        if (call != call_ || !path.startsWith(folder_))
            return 0;
        std::unique_lock lock(lock_);
        entered_ = true;
        // The predicate covers a release that came before the wait as well as spurious wakeups.
        // The wait gives up lock_ meanwhile, which is what lets entered() and release() get in.
        changed_.wait(lock, [this] { return released_; });
        return 0;
    }
    bool entered()
    {
        // Read under the lock because the job's thread sets the flag.
        const std::lock_guard guard(lock_);
        return entered_;
    }
    void release()
    {
        const std::lock_guard guard(lock_);
        released_ = true;
        changed_.notify_all();
    }

private:
    Call call_;
    QString folder_;
    // Guards entered_ and released_, which the test and the job's thread share.
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

// Two real panes over "L" and "R", the test's own journal and Trash, a
// scripted prompter and the fixture's manual clock.
class CompareFolderModelTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        state().setJournal(journal);
        state().setPrompter(&prompter);
        temp.folder(u"L"_s);
        temp.folder(u"R"_s);
    }

    // The model goes first, so that late results find no receiver. What is still queued is then
    // delivered while the journal and the prompter, members of this fixture, still exist.
    void TearDown() override
    {
        model_.reset();
        settle();
    }

    void showPanes(const QString& left = u"L"_s, const QString& right = u"R"_s)
    {
        show(*state().left().activeTab(), left);
        show(*state().right().activeTab(), right);
    }

    // Creates the model on first use. The tool counts only in that creating call and is ignored
    // afterwards, so a test with a tool tab must call model(&tool) before compared() or any other
    // helper that reaches the model. Resetting model_ makes the next call build a fresh one.
    CompareFolderModel& model(ToolTab* tool = nullptr)
    {
        if (!model_)
            model_ = std::make_unique<CompareFolderModel>(state(), tool);
        return *model_;
    }

    // Shows the model and waits for its comparison.
    CompareFolderModel& compared()
    {
        model().show();
        waitIdle();
        return model();
    }

    // Waits for the model's own work to end, then settles, since the preview and the locked rows
    // are filled in after the comparison is stored. On a timeout it records a failure but lets the
    // test go on.
    void waitIdle()
    {
        EXPECT_TRUE(spinUntil([this] { return !model().busy(); }));
        settle();
    }

    // Lets the queued checks, journal records and listings arrive.
    void settle()
    {
        // A fixed stretch of event loop rather than a condition: it also serves tests that expect
        // nothing to happen, where there is no change to wait for.
        runEventLoop(std::chrono::milliseconds(30));
        QCoreApplication::sendPostedEvents(&journal);
        deliverListings();
    }

    // Runs the whole round: the task to its end, then the queued journal records, then the
    // comparison that follows a sync. Tests that look at the state in between call the model's
    // synchronize() directly.
    void synchronize() { runTask(model().synchronize()); settle(); waitIdle(); }

    // Sets whole seconds, so two files given the same number get equal dates. The ASSERTs leave
    // just this helper, not the calling test.
    static void setDate(const QString& path, qint64 secondsSince1970)
    {
        QFile file(path);
        // Setting a file time needs an open file. ReadWrite does not truncate, so the contents
        // stay as they were.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSince1970),
                                     QFileDevice::FileModificationTime));
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps an absent file apart from an empty one, which would also read as an
        // empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QString noticeTitle() { return state_notice().title; }
    AppNotice state_notice()
    {
        const std::optional<AppNotice>& notice = state().notice();
        return notice ? *notice : AppNotice{.title = u"none"_s, .text = {}, .action = std::nullopt};
    }

    // Waits for the preview to plan these kinds; the plan it has otherwise.
    QList<Kind> previewed(const QList<Kind>& expected)
    {
        // The outcome of the wait is dropped on purpose: after two seconds the plan is read again
        // and returned, so the caller's EXPECT_EQ prints what was really planned. A plan that
        // matches already returns at once, so this does not show that it stays that way.
        spinUntil([&] { return kinds(model().previewActions()) == expected; }, std::chrono::seconds(2));
        return kinds(model().previewActions());
    }

    // Keeps the order of the plan, so the tests that compare these lists check the order of the
    // actions too.
    static QList<Kind> kinds(const QList<FolderCompare::Action>& actions)
    {
        QList<Kind> list;
        for (const FolderCompare::Action& action : actions)
            list.append(action.kind);
        return list;
    }

    // The order of these members matters: the journal's path is built from journalFolder, which
    // must exist first, and model_ stands last so that it is destroyed before the journal and the
    // prompter.
    TempFolder journalFolder;
    OperationJournal journal{journalFolder / "journal.json"};
    ScriptedPrompter prompter;
    std::unique_ptr<CompareFolderModel> model_;
};

TEST_F(CompareFolderModelTest, FreshModelComparesOnceWhenShownAndPreviewsTheResult)
{
    temp.file(u"L/a.txt"_s, "left");
    showPanes();
    CompareFolderModel& folders = model();
    EXPECT_EQ(folders.filter(), CompareEntry::Filter::all);
    EXPECT_EQ(folders.direction(), SyncDirection::leftToRight);
    EXPECT_FALSE(folders.showIdentical() || folders.includeHidden() || folders.checkContents() || folders.mirror());
    EXPECT_FALSE(folders.running());

    folders.show();
    // The run begins inside show(), yet its result needs the event loop, so the state between
    // start and result can be checked here without a race.
    EXPECT_TRUE(folders.running());
    EXPECT_TRUE(folders.previewActions().isEmpty());
    EXPECT_FALSE(folders.compared());
    waitIdle();
    EXPECT_TRUE(folders.compared());
    EXPECT_EQ(folders.compareGen(), 1);
    ASSERT_EQ(folders.entries().size(), 1);
    EXPECT_EQ(previewed({Kind::copyRight}), QList<Kind>{Kind::copyRight});
    EXPECT_EQ(folders.leftURL(), url(u"L"_s));
    EXPECT_EQ(folders.rightURL(), url(u"R"_s));

    folders.hide();
    folders.show();
    EXPECT_FALSE(folders.running()) << "showing again does not compare again";
    EXPECT_EQ(folders.compareGen(), 1);
}

TEST_F(CompareFolderModelTest, TwoQuickOptionChangesStoreOnlyTheLastComparison)
{
    temp.file(u"L/.hidden"_s, "h");
    temp.file(u"L/seen.txt"_s, "s");
    showPanes();
    CompareFolderModel& folders = compared();
    ASSERT_EQ(folders.compareGen(), 1);

    // Notes the number of rows at each stored result. The run with hidden files would have given 2
    // rows, .hidden and seen.txt, while the last run gives 1.
    QList<qint64> stored;
    QObject::connect(&folders, &CompareFolderModel::compareGenChanged, [&] { stored.append(folders.entries().size()); });
    folders.setIncludeHidden(true);
    folders.setIncludeHidden(false);
    waitIdle();
    EXPECT_EQ(folders.compareGen(), 2);
    EXPECT_EQ(stored, QList<qint64>{1}) << "the run with hidden files was dropped";
}

TEST_F(CompareFolderModelTest, TurningShowIdenticalOffLeavesTheIdenticalFilter)
{
    temp.file(u"L/same.txt"_s, "x");
    temp.file(u"R/same.txt"_s, "x");
    // Same size and same date on both sides make the pair identical without reading contents, and
    // identical pairs are left out until they are asked for.
    setDate(temp / u"L/same.txt"_s, 1'700'000'000);
    setDate(temp / u"R/same.txt"_s, 1'700'000'000);
    showPanes();
    CompareFolderModel& folders = compared();
    EXPECT_TRUE(folders.entries().isEmpty());

    folders.setShowIdentical(true);
    EXPECT_TRUE(folders.running());
    // Chosen while the run is still under way: the new result must not reset the filter.
    folders.setFilter(CompareEntry::Filter::identical);
    waitIdle();
    EXPECT_EQ(folders.entries().size(), 1);
    EXPECT_EQ(folders.filter(), CompareEntry::Filter::identical);

    // With identical rows gone, the identical filter could show nothing, so the model falls back
    // to all at once, before the new result arrives.
    folders.setShowIdentical(false);
    EXPECT_EQ(folders.filter(), CompareEntry::Filter::all);
    EXPECT_TRUE(folders.running());
    waitIdle();
    EXPECT_TRUE(folders.entries().isEmpty());
}

TEST_F(CompareFolderModelTest, DirectionReplansWithoutComparingAndRefillsTheLockedRows)
{
    temp.file(u"L/new.txt"_s, "left");
    temp.file(u"R/old.txt"_s, "right");
    temp.file(u"L/both.txt"_s, "one");
    temp.file(u"R/both.txt"_s, "three");
    // Locked on both sides, so the row is found locked in either direction. The two files differ
    // in size, 3 bytes against 5, which makes the pair a difference.
    const Locks locks({temp / u"L/both.txt"_s, temp / u"R/both.txt"_s});
    showPanes();
    CompareFolderModel& folders = compared();
    EXPECT_TRUE(spinUntil([&] { return folders.lockedRows().contains(u"both.txt"_s); }));
    EXPECT_EQ(folders.lockedRows().size(), 1);

    folders.setDirection(SyncDirection::rightToLeft);
    EXPECT_FALSE(folders.running());
    EXPECT_TRUE(folders.lockedRows().isEmpty()) << "emptied at once";
    // From right to left, old.txt is new to the left and both.txt is replaced there, which gives
    // two copies; new.txt exists on the left alone and is not planned.
    EXPECT_EQ(previewed({Kind::copyLeft, Kind::copyLeft}), (QList<Kind>{Kind::copyLeft, Kind::copyLeft}));
    EXPECT_TRUE(spinUntil([&] { return folders.lockedRows().contains(u"both.txt"_s); })) << "and refilled";
    EXPECT_EQ(folders.compareGen(), 1);
}

TEST_F(CompareFolderModelTest, MirrorTrashesOnlyOneWay)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"R/extra.txt"_s, "e");
    showPanes();
    CompareFolderModel& folders = compared();
    folders.setMirror(true);
    // One way, extra.txt has no counterpart on the sending side and goes to the Trash. Both ways,
    // the same file is copied to the left instead.
    EXPECT_EQ(previewed({Kind::copyRight, Kind::trash}), (QList<Kind>{Kind::copyRight, Kind::trash}));

    folders.setDirection(SyncDirection::bidirectional);
    EXPECT_EQ(previewed({Kind::copyRight, Kind::copyLeft}), (QList<Kind>{Kind::copyRight, Kind::copyLeft}));
    // The setter is ignored while the direction is both ways, so the mirror plan comes back below
    // without being switched on again.
    folders.setMirror(false);
    EXPECT_TRUE(folders.mirror()) << "the switch is off both ways; the value stays";

    folders.setDirection(SyncDirection::leftToRight);
    EXPECT_EQ(previewed({Kind::copyRight, Kind::trash}), (QList<Kind>{Kind::copyRight, Kind::trash}));
}

TEST_F(CompareFolderModelTest, APaneMovingMidRunComparesTheNewFolderOnly)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"R2/b.txt"_s, "b");
    showPanes();
    CompareFolderModel& folders = compared();
    ASSERT_EQ(previewed({Kind::copyRight}).size(), 1);
    const QList<FolderCompare::Action> before = folders.previewActions();

    // Starts a run over L and R, then moves the right pane under it. Had both runs stored a
    // result, the generation would be 3 instead of 2.
    folders.runCompare();
    state().right().activeTab()->navigate(url(u"R2"_s));
    EXPECT_TRUE(folders.running());
    EXPECT_EQ(folders.previewActions(), before) << "the old plan stays until the new result";
    deliverListings();
    waitIdle();
    EXPECT_EQ(folders.compareGen(), 2) << "the abandoned run stored nothing";
    ASSERT_TRUE(folders.comparedPair());
    EXPECT_EQ(folders.comparedPair()->right, url(u"R2"_s));
    // a.txt is on the left alone and b.txt on the right alone, so both show as differences.
    EXPECT_EQ(folders.entries().size(), 2);
}

TEST_F(CompareFolderModelTest, StopAndCloseDropTheRunningResult)
{
    temp.file(u"L/a.txt"_s, "a");
    showPanes();
    CompareFolderModel& folders = model();
    folders.show();
    folders.stopCompare();
    EXPECT_FALSE(folders.running()) << "at once";
    settle();
    // Gives the stopped run time to deliver a late result, which must change nothing.
    runEventLoop(std::chrono::milliseconds(100));
    EXPECT_FALSE(folders.compared());
    EXPECT_EQ(folders.compareGen(), 0);

    folders.runCompare();
    folders.hide(); // the sheet closes
    runEventLoop(std::chrono::milliseconds(150));
    EXPECT_EQ(folders.compareGen(), 0);
    EXPECT_TRUE(folders.entries().isEmpty());

    folders.runCompare();
    // There is nothing left to ask afterwards; the test passes if the late result does not reach
    // the destroyed model.
    model_.reset(); // closed mid-run: the result finds nobody
    runEventLoop(std::chrono::milliseconds(150));
}

TEST_F(CompareFolderModelTest, AToolTabFollowsItsSourceAndHostWhileTheyExist)
{
    showPanes();
    temp.folder(u"T"_s);
    TabModel* leftTab = state().left().activeTab();
    // Source and host are the same tab at first. Comparing a folder with itself would be
    // pointless, so the right side falls back to the other pane's tab.
    ToolTab tool(ToolTab::Kind::compare, {}, leftTab, PaneSide::left);
    tool.setHostTab(leftTab);
    CompareFolderModel& folders = model(&tool);
    EXPECT_EQ(folders.leftURL(), url(u"L"_s));
    EXPECT_EQ(folders.rightURL(), url(u"R"_s)) << "source and host are one tab: the other side";

    // The test owns this tab and deletes it below, to show that the model notices a closed host.
    auto* other = new TabModel(url(u"T"_s));
    tool.setHostTab(other);
    EXPECT_EQ(folders.rightURL(), url(u"T"_s));
    tool.setSourceTab(new TabModel(url(u"T"_s)));
    // The source is destroyed while the tool still refers to it. From here on the left side is
    // looked up through the active side.
    delete tool.sourceTab();
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(folders.leftURL(), url(u"R"_s)) << "a closed source: the active side's tab";
    delete other;
    // With the host gone too, the right side becomes the pane opposite the source: the source is
    // now the right tab, so that is L.
    EXPECT_EQ(folders.rightURL(), url(u"L"_s));
}

TEST_F(CompareFolderModelTest, ContentProgressIsClearedWhenTheRunEnds)
{
    // Equal size and equal date hide the difference from a plain comparison, so it takes the
    // content check to find it.
    temp.file(u"L/a.bin"_s, QByteArray(4096, 'a'));
    temp.file(u"R/a.bin"_s, QByteArray(4096, 'b'));
    setDate(temp / u"L/a.bin"_s, 1'700'000'000);
    setDate(temp / u"R/a.bin"_s, 1'700'000'000);
    showPanes();
    CompareFolderModel& folders = compared();
    int changes = 0;
    QObject::connect(&folders, &CompareFolderModel::contentProgressChanged, [&] { ++changes; });
    folders.setCheckContents(true);
    waitIdle();
    ASSERT_EQ(folders.entries().size(), 1);
    EXPECT_TRUE(folders.entries().first().contentDiffers);
    EXPECT_FALSE(folders.contentProgress());
    // The clock stood still: one report passed, and the end cleared it.
    EXPECT_LE(changes, 2);
}

TEST_F(CompareFolderModelTest, SynchronizeOverFoldersNoLongerComparedComparesAgain)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.folder(u"R2"_s);
    showPanes();
    ToolTab tool(ToolTab::Kind::compare, {}, state().left().activeTab(), PaneSide::left);
    tool.setHostTab(state().right().activeTab());
    CompareFolderModel& folders = model(&tool);
    compared();
    TabModel other(url(u"R2"_s));
    tool.setHostTab(&other);
    EXPECT_TRUE(folders.running()) << "a new host compares again";
    // Stopping leaves the result for L and R in place while the tool now points at R2. That
    // mismatch is what makes the model stale.
    folders.stopCompare();
    ASSERT_TRUE(folders.isStale());

    // Calls the model directly, because the fixture's synchronize() would wait for the new
    // comparison and miss that it is running.
    runTask(folders.synchronize());
    EXPECT_EQ(folders.log(), u"The folders changed — compared again, check the result and run Synchronize once more."_s);
    EXPECT_TRUE(folders.running());
    EXPECT_TRUE(prompter.confirmations.empty());
    waitIdle();
    EXPECT_FALSE(QFile::exists(temp / u"R/a.txt"_s));
    EXPECT_FALSE(QFile::exists(temp / u"R2/a.txt"_s));
    // The tool and the other tab are locals and would be gone before TearDown, so the model that
    // was built on them goes first.
    model_.reset();
}

TEST_F(CompareFolderModelTest, TwoFoldersThatAreOneAreRefused)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"L/sub/b.txt"_s, "b");
    // Through the link the right pane shows L itself, while the left one shows L/sub, so one
    // folder lies inside the other though their paths do not show it. A mirror to the right would
    // trash whatever L has beyond sub's contents: a.txt, and sub itself, the folder being copied
    // from.
    ASSERT_EQ(::symlink(QFile::encodeName(temp / u"L"_s).constData(), QFile::encodeName(temp / u"Link"_s).constData()), 0);
    show(*state().left().activeTab(), u"L/sub"_s);
    state().right().activeTab()->navigate(url(u"Link"_s));
    deliverListings();
    CompareFolderModel& folders = compared();
    folders.setMirror(true);
    ASSERT_TRUE(spinUntil([&] { return !folders.previewActions().isEmpty(); }));

    synchronize();
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_TRUE(folders.log().startsWith(u"The two folders are one and the same"_s)) << folders.log().toStdString();
    EXPECT_EQ(contents(temp / u"L/a.txt"_s), "a");
    // An empty journal shows that the refusal came before any change was recorded.
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(CompareFolderModelTest, MirrorStopsWhenTheSendingFolderCannotBeRead)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"R/extra.txt"_s, "e");
    showPanes();
    CompareFolderModel& folders = compared();
    folders.setMirror(true);
    // Scripts the answer to the one choice dialog expected below.
    prompter.choices = {0};
    {
        // Unreadable since the comparison: the guard reads it again.
        const UnlistableFolder unreadable(temp / u"L"_s);
        synchronize();
    }
    ASSERT_EQ(prompter.choiceQuestions.size(), 1u);
    EXPECT_EQ(prompter.choiceQuestions[0].message, u"Mirror stopped"_s);
    EXPECT_EQ(prompter.choiceQuestions[0].informativeText, folders.log());
    EXPECT_TRUE(folders.log().startsWith(u"The left folder “L” could not be read ("_s + temp / u"L) — Mirror stopped"_s))
        << folders.log().toStdString();
    // The guard comes before the confirmation, so a stopped mirror never gets as far as asking
    // whether to run.
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_EQ(contents(temp / u"R/extra.txt"_s), "e");
}

TEST_F(CompareFolderModelTest, MirrorGuardPassesWithoutExtraItemsAndForAnEmptyReadableFolder)
{
    temp.file(u"L/a.txt"_s, "a");
    showPanes();
    CompareFolderModel& folders = compared();
    folders.setMirror(true);
    // Declines the confirmation. Being asked is proof enough that the guard let the plan pass, and
    // with nothing copied R stays empty for the second half.
    prompter.confirms = {false};
    {
        const UnlistableFolder unreadable(temp / u"L"_s);
        synchronize();
    }
    EXPECT_TRUE(prompter.choiceQuestions.empty()) << "nothing would go to the Trash: no probe";
    ASSERT_EQ(prompter.confirmations.size(), 1u);

    // The left folder is now empty but can be read, so both items on the right are truly extra and
    // the mirror may ask to trash them.
    QFile::remove(temp / u"L/a.txt"_s);
    temp.file(u"R/x.txt"_s, "x");
    temp.file(u"R/y.txt"_s, "y");
    folders.runCompare();
    waitIdle();
    prompter.confirms = {false};
    synchronize();
    EXPECT_TRUE(prompter.choiceQuestions.empty());
    ASSERT_EQ(prompter.confirmations.size(), 2u);
    EXPECT_TRUE(prompter.confirmations[1].informativeText.endsWith(u"✕ x.txt\n✕ y.txt"_s))
        << prompter.confirmations[1].informativeText.toStdString();
}

TEST_F(CompareFolderModelTest, MirrorIsIgnoredBothWays)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"R/extra.txt"_s, "e");
    showPanes();
    CompareFolderModel& folders = compared();
    folders.setMirror(true);
    folders.setDirection(SyncDirection::bidirectional);
    prompter.confirms = {false};
    // The left folder is unreadable during the sync, yet a plan for both ways trashes nothing, so
    // the guard has no reason to stop it.
    const UnlistableFolder unreadable(temp / u"L"_s);
    synchronize();
    EXPECT_TRUE(prompter.choiceQuestions.empty());
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_FALSE(prompter.confirmations[0].informativeText.contains(u"✕"_s));
}

TEST_F(CompareFolderModelTest, TheConfirmationListsFifteenActionsAtMost)
{
    struct Case {
        int files;
        QString title;
        bool ellipsis;
    };
    // One item checks the singular, 15 the last full list, 16 the first that is cut short.
    for (const Case& c : {Case{1, u"Synchronize 1 item?"_s, false}, Case{15, u"Synchronize 15 items?"_s, false},
                          Case{16, u"Synchronize 16 items?"_s, true}}) {
        SCOPED_TRACE(c.files);
        // Each case starts from a new left folder and, below, a new model with an empty log. R
        // stays empty because every case is declined.
        QDir(temp / u"L"_s).removeRecursively();
        for (int index = 0; index < c.files; ++index)
            temp.file(u"L/f%1.txt"_s.arg(index, 2, 10, QChar(u'0')), "12345");
        showPanes();
        model_.reset();
        prompter.confirmations.clear();
        prompter.confirms = {false};
        compared();
        synchronize();
        ASSERT_EQ(prompter.confirmations.size(), 1u);
        const FileOps::ConfirmationQuestion& asked = prompter.confirmations[0];
        EXPECT_EQ(asked.message, c.title);
        EXPECT_EQ(asked.confirmTitle, u"Run"_s);
        const QStringList lines = asked.informativeText.split(u'\n');
        EXPECT_EQ(lines[0], u"Left: "_s + temp / u"L"_s);
        EXPECT_EQ(lines[1], u"Right: "_s + temp / u"R"_s);
        // Every file holds 5 bytes, so 15 files make 75 B and 16 make 80 B.
        EXPECT_EQ(lines[3], u"Copy %1 (%2 B) to the right"_s.arg(c.files == 1 ? u"1 file"_s : u"%1 files"_s.arg(c.files))
                                .arg(5 * c.files));
        EXPECT_EQ(lines.count(u"→ f00.txt"_s), 1);
        // Five fixed lines, at most 15 actions and a line for the ellipsis: 1 file gives 6 lines,
        // 15 give 20 and 16 give 21.
        EXPECT_EQ(lines.size(), 5 + std::min(c.files, 15) + (c.ellipsis ? 1 : 0));
        EXPECT_EQ(lines.last() == u"…"_s, c.ellipsis);
        EXPECT_FALSE(QFile::exists(temp / u"R/f00.txt"_s));
        EXPECT_TRUE(model().log().isEmpty()) << "Cancel changes nothing";
    }
}

TEST_F(CompareFolderModelTest, ARunReportsItsCountsAndNewerFilesAndUndoSyncTakesItBack)
{
    temp.file(u"L/new.txt"_s, "new");
    temp.file(u"L/both.txt"_s, "older left");
    temp.file(u"R/both.txt"_s, "newer right!");
    // The left file is the older one, so copying to the right replaces a newer file, which calls
    // for the warning.
    setDate(temp / u"L/both.txt"_s, 1'600'000'000);
    setDate(temp / u"R/both.txt"_s, 1'700'000'000);
    showPanes();
    CompareFolderModel& folders = compared();
    prompter.confirms = {true};
    std::vector<QString> progressTitles;
    QObject::connect(&state().progress(), &OperationProgress::titleChanged,
                     [&](const QString& title) { progressTitles.push_back(title); });
    {
        HeldCall held(Call::create, temp / u"R"_s);
        // Started but not awaited, so the test can look at the model while the job is held at its
        // first create.
        QCoro::Task<> running = folders.synchronize();
        ASSERT_TRUE(spinUntil([&] { return held.entered(); }));
        EXPECT_TRUE(folders.syncing() && folders.running() && folders.busy());
        folders.setIncludeHidden(true);
        folders.setDirection(SyncDirection::rightToLeft);
        EXPECT_FALSE(folders.includeHidden()) << "options wait for the sync";
        EXPECT_EQ(folders.direction(), SyncDirection::leftToRight);
        // Has to finish by itself while the first sync is still held; if it waited for that one,
        // the test would hang here.
        runTask(folders.synchronize());
        // The release must come before the wait below, since the first task cannot end while its
        // create is held.
        held.release();
        runTask(std::move(running));
    }
    ASSERT_EQ(prompter.confirmations.size(), 1u) << "no second sync over a running one";
    EXPECT_TRUE(prompter.confirmations[0].informativeText.contains(
        u"One file on the right is newer and will be replaced by an older one (the newer one goes to the Trash)"_s));
    EXPECT_FALSE(folders.syncing());
    EXPECT_TRUE(folders.running()) << "compares again after the report";
    waitIdle();

    // Replacing counts within the copies: new.txt and both.txt make 2, and both.txt is the 1
    // replaced. The replaced file is not counted under the Trash figure.
    EXPECT_EQ(folders.log(), u"Copied 2 · replaced 1 · to the Trash 0\nOne file on the right is newer and will be "
                             u"replaced by an older one (the newer one goes to the Trash)"_s);
    EXPECT_EQ(noticeTitle(), u"Synchronized"_s);
    EXPECT_FALSE(state_notice().failed);
    EXPECT_EQ(contents(temp / u"R/both.txt"_s), "older left");
    EXPECT_EQ(contents(temp / u"R/new.txt"_s), "new");
    EXPECT_EQ(folders.compareGen(), 2);
    EXPECT_FALSE(state().progress().isRunning());
    EXPECT_EQ(progressTitles, std::vector<QString>{u"Synchronizing…"_s});
    ASSERT_TRUE(folders.lastSyncID());
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].note, u"Left → Right: "_s + temp / u"L ↔ "_s + temp / u"R"_s);
    EXPECT_TRUE(folders.canUndoSync());

    {
        // The undo moves items by renaming below R, so this holds it midway.
        HeldCall held(Call::rename, temp / u"R"_s);
        folders.undoSync();
        EXPECT_TRUE(folders.undoing());
        EXPECT_TRUE(folders.running());
        ASSERT_TRUE(spinUntil([&] { return held.entered(); }));
        EXPECT_FALSE(folders.canUndoSync()) << "not twice at once";
        folders.setIncludeHidden(true);
        EXPECT_FALSE(folders.includeHidden()) << "options wait for the undo";
        runTask(folders.synchronize());
        EXPECT_EQ(prompter.confirmations.size(), 1u) << "no sync over a running undo";
        EXPECT_EQ(state().progress().title(), u"Undoing the synchronization…"_s);
        held.release();
        EXPECT_TRUE(spinUntil([&] { return !folders.undoing(); }));
    }
    settle();
    waitIdle();

    // Both copies are taken back: both.txt gets its newer contents again and new.txt disappears.
    EXPECT_TRUE(folders.log().startsWith(u"Undone: 2 · skipped: 0"_s)) << folders.log().toStdString();
    EXPECT_EQ(noticeTitle(), u"Undone"_s);
    EXPECT_EQ(contents(temp / u"R/both.txt"_s), "newer right!");
    EXPECT_FALSE(QFile::exists(temp / u"R/new.txt"_s));
    EXPECT_FALSE(folders.canUndoSync());
    EXPECT_TRUE(journal.entries()[1].undone);
    // Three stored comparisons: the first one, the one after the sync and the one after the undo.
    EXPECT_EQ(folders.compareGen(), 3);
}

TEST_F(CompareFolderModelTest, ASyncStoppedBeforeItsFirstChangeForgetsTheEarlierUndo)
{
    temp.file(u"L/a.txt"_s, "a");
    showPanes();
    CompareFolderModel& folders = compared();
    prompter.confirms = {true, true};
    synchronize();
    ASSERT_TRUE(folders.canUndoSync());

    temp.file(u"L/b.txt"_s, "b");
    folders.runCompare();
    waitIdle();
    // Stops as soon as the job reports that it runs, which is before its first change. The
    // connection is kept so that it can be cut again after this one sync.
    const auto stopAtStart = QObject::connect(&state().progress(), &OperationProgress::isRunningChanged,
                                              [&](bool running) {
                                                  if (running)
                                                      folders.stopSync();
                                              });
    synchronize();
    QObject::disconnect(stopAtStart);
    EXPECT_EQ(folders.log(), u"Stopped. Copied 0 · replaced 0 · to the Trash 0"_s);
    EXPECT_EQ(noticeTitle(), u"Synchronization stopped"_s);
    // The first sync could still have been undone, but a later sync takes over the offer even when
    // it changed nothing.
    EXPECT_FALSE(folders.lastSyncID());
    EXPECT_FALSE(folders.canUndoSync());
    EXPECT_FALSE(QFile::exists(temp / u"R/b.txt"_s));
}

TEST_F(CompareFolderModelTest, FailedCopiesAreListedAndCounted)
{
    struct Case {
        int files;
        QString noticeEnd;
    };
    // 25 errors exceed the 20 that are listed, and a single one checks the singular.
    for (const Case& c : {Case{25, u" · 25 errors"_s}, Case{1, u" · 1 error"_s}}) {
        SCOPED_TRACE(c.files);
        QDir(temp / u"L"_s).removeRecursively();
        for (int index = 0; index < c.files; ++index)
            temp.file(u"L/f%1.txt"_s.arg(index, 2, 10, QChar(u'0')), "x");
        showPanes();
        model_.reset();
        CompareFolderModel& folders = compared();
        prompter.confirms = {true};
        {
            // Lives just for the sync, so the comparison before it sees a working file system.
            const FailingCreates full(temp / u"R"_s);
            synchronize();
        }
        const QStringList lines = folders.log().split(u'\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], u"Copied 0 · replaced 0 · to the Trash 0"_s);
        EXPECT_EQ(lines[1], u"Errors (%1):"_s.arg(c.files));
        // Two heading lines and at most 20 errors: 25 failures give 22 lines, 1 gives 3. The
        // heading still names the full count.
        EXPECT_EQ(lines.size(), 2 + std::min(c.files, 20));
        EXPECT_TRUE(lines[2].startsWith(u"f00.txt: "_s));
        EXPECT_TRUE(state_notice().text.endsWith(c.noticeEnd)) << state_notice().text.toStdString();
        EXPECT_TRUE(state_notice().failed);
    }
}

TEST_F(CompareFolderModelTest, AStoppedUndoKeepsUndoSyncOffered)
{
    temp.file(u"L/a.txt"_s, "a");
    temp.file(u"L/b.txt"_s, "b");
    showPanes();
    CompareFolderModel& folders = compared();
    prompter.confirms = {true};
    synchronize();
    ASSERT_TRUE(folders.canUndoSync());

    // Stops the undo as it starts, so no file has been taken back yet and the whole sync is left
    // to undo.
    const auto stopAtStart = QObject::connect(&state().progress(), &OperationProgress::isRunningChanged,
                                              [&](bool running) {
                                                  if (running)
                                                      folders.stopSync();
                                              });
    folders.undoSync();
    EXPECT_TRUE(spinUntil([&] { return !folders.undoing(); }));
    // Without this the second undo below would be stopped in the same way.
    QObject::disconnect(stopAtStart);
    settle();
    waitIdle();
    EXPECT_TRUE(folders.log().startsWith(u"Stopped. Undone: 0"_s)) << folders.log().toStdString();
    EXPECT_EQ(noticeTitle(), u"Undo stopped"_s);
    EXPECT_TRUE(folders.canUndoSync());
    EXPECT_TRUE(QFile::exists(temp / u"R/a.txt"_s));

    folders.undoSync();
    EXPECT_TRUE(spinUntil([&] { return !folders.undoing(); }));
    settle();
    waitIdle();
    EXPECT_FALSE(folders.canUndoSync());
    EXPECT_FALSE(QFile::exists(temp / u"R/a.txt"_s));
    EXPECT_FALSE(QFile::exists(temp / u"R/b.txt"_s));
}

TEST_F(CompareFolderModelTest, SyncProgressPassesTheFirstAndTheLastReportOnAStillClock)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        temp.file(u"L/"_s + QString::fromLatin1(name), "x");
    showPanes();
    compared();
    prompter.confirms = {true};
    QStringList details;
    QList<double> fractions;
    // Context for both connections. Declared after the lists, it is destroyed before them and cuts
    // the connections, while the progress object outlives this test.
    const QObject listening;
    QObject::connect(&state().progress(), &OperationProgress::detailChanged, &listening,
                     [&](const QString& detail) { details.append(detail); });
    QObject::connect(&state().progress(), &OperationProgress::fractionChanged, &listening,
                     [&](double fraction) { fractions.append(fraction); });
    synchronize();
    // Reports are thinned out by the clock, which does not move here: a.txt passes as the first,
    // b.txt and c.txt are never shown, and the detail ends empty.
    EXPECT_EQ(details, (QStringList{u"a.txt"_s, QString()})) << "the clock stood still between the reports";
    // The final fraction gets through even on a still clock, so the bar ends full.
    EXPECT_EQ(fractions, QList<double>{1.0});
}

TEST_F(CompareFolderModelTest, AnUndoFromTheJournalSpendsUndoSyncHereToo)
{
    temp.file(u"L/a.txt"_s, "a");
    showPanes();
    CompareFolderModel& folders = compared();
    prompter.confirms = {true};
    synchronize();
    ASSERT_TRUE(folders.canUndoSync());
    int offers = 0;
    QObject::connect(&folders, &CompareFolderModel::lastSyncIDChanged, [&] { ++offers; });

    // Goes past the model straight to the shared undo runs, so the model has to learn of it from
    // there.
    state().syncUndo().undoSync(journal.entries().first()); // as the journal view does
    EXPECT_FALSE(folders.canUndoSync()) << "not while it runs elsewhere";
    folders.undoSync();
    EXPECT_FALSE(folders.undoing());
    // Waits on the shared progress, because the model's own undoing() stays false for an undo
    // started elsewhere.
    EXPECT_TRUE(spinUntil([&] { return !state().progress().isRunning(); }));
    settle();
    EXPECT_FALSE(folders.canUndoSync());
    EXPECT_GT(offers, 0) << "the view hears of it";
    EXPECT_FALSE(QFile::exists(temp / u"R/a.txt"_s));
}

TEST_F(CompareFolderModelTest, ASecondSynchronizeWhileTheFirstAsksAsksNothing)
{
    temp.file(u"L/a.txt"_s, "a");
    showPanes();
    CompareFolderModel& folders = compared();
    prompter.confirms = {true};
    // Left unfinished on purpose, so the second call arrives while the first is under way. One
    // scripted answer is enough, as the second must return without a question.
    QCoro::Task<> first = folders.synchronize();
    runTask(folders.synchronize());
    runTask(std::move(first));
    settle();
    waitIdle();
    EXPECT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(contents(temp / u"R/a.txt"_s), "a");
}

TEST_F(CompareFolderModelTest, NothingToSynchronizeIsSaid)
{
    temp.file(u"R/only.txt"_s, "r");
    showPanes();
    CompareFolderModel& folders = compared();
    // The file exists on the right alone and the direction is left to right, so there is 1
    // difference but no action. The preview and the log after a run word this differently.
    EXPECT_EQ(folders.previewSummary(), u"Nothing to copy in this direction."_s);
    EXPECT_EQ(folders.differenceCount(), 1);
    synchronize();
    EXPECT_EQ(folders.log(), u"Nothing to synchronize."_s);
    EXPECT_TRUE(prompter.confirmations.empty());
}

} // namespace
} // namespace tarnwick::test
