#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/files/WholeFile.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "platform/threads/WorkPool.h"
#include "state/FolderStateFixture.h"
#include "state/opening/OpeningCommands.h"
#include "state/servers/Servers.h"
#include "state/tools/ToolTabs.h"
#include "support/ByteFiles.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Server actions that only record what reaches them.
class RecordingServers final : public ServerActions {
public:
    QCoro::Task<> open(AppState&, QList<FileItem>, QPointer<TabModel>, bool) override { co_return; }
    QCoro::Task<bool> downloadFiles(AppState&, QList<QUrl> files, QUrl folder) override
    {
        // Keeps the number of files and the last part of the target folder, enough to tell calls
        // apart without temporary paths. The result false reports that nothing was downloaded.
        calls.append("download " + QString::number(files.size()) + " into " + lastPathComponent(folder));
        co_return false;
    }
    QCoro::Task<std::optional<QList<QUrl>>> downloadFolders(AppState&, QList<QUrl>) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<> upload(AppState&, QList<QUrl> files, QUrl folder) override
    {
        QStringList names;
        for (const QUrl& file : files)
            names.append(lastPathComponent(file));
        // Sorted so that the recorded line doesn't depend on the order in which the selection was
        // handed over.
        names.sort();
        calls.append("upload " + names.join(u',') + " into " + lastPathComponent(folder));
        co_return;
    }
    // Recorded so that a move sent by mistake shows up in the list of calls; the empty actions
    // below would pass unnoticed.
    void move(AppState&, const QList<QUrl>&, const QUrl&) override { calls.append("move"); }
    void remove(AppState&, const QList<QUrl>&) override {}
    void rename(AppState&, const QUrl&, const QString&) override {}
    void makeFolder(AppState&, const QUrl&, const QString&) override {}
    void disconnect(AppState&, const QUrl&) override {}

    QStringList calls;
};

// The commands that send the selection to new tabs, the other pane, an
// application or the other pane's folder, on real folders, a real ZIP
// archive, a saved-server file and gio launching a recording application.
class SendingSelectionTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // Archives can be browsed like folders only through this source, and the tests that enter
        // Photos.zip rely on it. TearDown takes it out again, since it is installed for the whole
        // process.
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        beepSound = [this] { ++beeps; };
        temp.file("Work/A/a.txt", "a");
        temp.file("Work/B/b.txt", "b");
        temp.file("Work/f.txt", "file");
        temp.file("Work/g.txt", "file g");
        temp.file("Work/Viewer.app/Contents/run", "r");
        temp.file("src/2024/notes.txt", "n");
        ProcessRunner::Options options;
        // zip runs inside src so that the stored names begin with 2024; that makes the folder
        // reachable as Work/Photos.zip/2024.
        options.directory = temp / "src";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Work/Photos.zip", "2024"}, options).status, 0);
        temp.folder("Other");
        temp.file("Servers/Office.vlserver", "{}");
        auto recording = std::make_unique<RecordingServers>();
        // The plain pointer is taken before ownership moves to the state. It stays usable as long
        // as the state keeps these actions.
        servers = recording.get();
        state().servers().setServerActions(std::move(recording));
        state().setPrompter(&prompter);
    }
    void TearDown() override
    {
        beepSound = nullptr;
        FolderSource::install(nullptr);
    }

    PaneModel& activePane() { return state().pane(state().activeSide()); }
    TabModel& activeTab() { return *activePane().activeTab(); }
    // The side is looked up on each call, so this follows a change of the active side; don't keep
    // the reference across one.
    TabModel& otherTab() { return *state().pane(otherSideOf(state().activeSide())).activeTab(); }
    static PaneSide otherSideOf(PaneSide side) { return side == PaneSide::left ? PaneSide::right : PaneSide::left; }

    // Cuts the temporary folder's path and its slash off each tab's path, so a tab on Work/A gives
    // "Work/A".
    QStringList tabPaths(const PaneModel& pane) const
    {
        QStringList paths;
        for (const TabModel* each : pane.tabs())
            paths.append(localPath(each->url()).mid((temp / "").size()));
        return paths;
    }

    // Shows a place that is no folder on disk (inside an archive, behind a
    // saved server), listed.
    void browse(TabModel& tab, const QString& place)
    {
        tab.navigate(url(place));
        deliverListings();
        // The wait must have brought the listing in; a tab still loading would make the checks
        // that follow meaningless.
        EXPECT_FALSE(tab.isLoading());
    }

    int beeps = 0;
    RecordingServers* servers = nullptr;
    ScriptedPrompter prompter;
};

TEST_F(SendingSelectionTest, OpenInNewTabOpensWhatCanBeEnteredAndSkipsTheRest)
{
    struct Case {
        const char* what;
        bool showPackageContents;
        QStringList urls;
        QStringList tabs;  // after the active tab on Work
    };
    // Files are skipped, and a package counts as a folder only while package contents are shown.
    // The new tabs keep the order of the given URLs, so f.txt between A and B leaves no gap.
    const Case cases[] = {
        {"two folders and a file", false, {"Work/A", "Work/f.txt", "Work/B"}, {"Work/A", "Work/B"}},
        {"a package with its contents hidden", false, {"Work/Viewer.app"}, {}},
        {"a package with its contents shown", true, {"Work/Viewer.app"}, {"Work/Viewer.app"}},
        {"a folder inside a browsed archive", false, {"Work/Photos.zip/2024"}, {"Work/Photos.zip/2024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().setShowPackageContents(c.showPackageContents);
        show(activeTab(), "Work");
        // Tabs opened by the case before would be counted again, so each round goes back to the
        // single tab on Work.
        state().toolTabs().closeOtherTabs(activePane(), &activeTab());
        deleteDroppedTabs();
        QList<QUrl> urls;
        for (const QString& each : c.urls)
            urls.append(url(each));

        state().opening().openInNewTabs(urls);
        deliverListings();

        EXPECT_EQ(tabPaths(activePane()), QStringList{"Work"} + c.tabs);
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(SendingSelectionTest, OpenInOtherPaneTurnsTheSecondPaneOnAndShowsTheFirstFolderThere)
{
    show(activeTab(), "Work");
    state().setDualPane(false);
    const PaneSide active = state().activeSide();

    // f.txt can't be entered, so B is the first folder and wins over A after it. The active side
    // must stay put although the other pane is the one that changes.
    state().opening().openInOtherPane({url("Work/f.txt"), url("Work/B"), url("Work/A"), url("Work/Viewer.app")});
    deliverListings();

    EXPECT_TRUE(state().dualPane());
    EXPECT_EQ(state().activeSide(), active);
    EXPECT_EQ(standardizedPath(otherTab().url()), standardizedPath(url("Work/B")));
    EXPECT_EQ(standardizedPath(activeTab().url()), standardizedPath(url("Work")));
    EXPECT_FALSE(otherTab().backStack().isEmpty()) << "the other tab went there without history";

    // Nothing that can be entered: nothing changes, dual-pane mode included.
    state().setDualPane(false);
    // The package's contents are hidden here, so neither item can be entered and the second pane
    // must not be turned on.
    state().opening().openInOtherPane({url("Work/f.txt"), url("Work/Viewer.app")});
    EXPECT_FALSE(state().dualPane());
}

TEST_F(SendingSelectionTest, CopyAndMoveKeysBeepUnlessTheOtherPaneShowsAFolderToSendTo)
{
    struct Case {
        const char* what;
        bool dualPane;
        QStringList selected;
        std::function<void(TabModel&)> showOther;
        bool move;
        bool beeps;
        QStringList arrivedInOther;  // names in Other afterwards
        QStringList serverCalls;
    };
    // Refusal takes one missing condition: a selection, a visible second pane, or a folder in it
    // that can receive files. A list of results and a folder inside an archive can't, while a
    // folder on a saved server can and gets an upload instead of a local copy.
    const std::vector<Case> cases{
        {"no selection", true, {}, [&](TabModel& tab) { show(tab, "Other"); }, false, true, {}, {}},
        {"a single pane, the other tab on a plain folder", false, {"f.txt"},
         [&](TabModel& tab) { show(tab, "Other"); }, true, true, {}, {}},
        {"search results in the other pane", true, {"f.txt"},
         [&](TabModel& tab) { tab.showList("Found", {url("Work/g.txt")}); }, false, true, {}, {}},
        {"a folder inside an archive in the other pane", true, {"f.txt"},
         [&](TabModel& tab) { browse(tab, "Work/Photos.zip/2024"); }, false, true, {}, {}},
        {"a folder on a saved server", true, {"f.txt", "g.txt"},
         [&](TabModel& tab) { browse(tab, "Servers/Office.vlserver/docs"); },
         false, false, {}, {"upload f.txt,g.txt into docs"}},
        {"F5 into a plain folder", true, {"f.txt"}, [&](TabModel& tab) { show(tab, "Other"); }, false, false,
         {"f.txt"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beeps = 0;
        servers->calls.clear();
        // Both panes are on while the other tab is prepared, and the case's own setting follows.
        // For the single pane this leaves a fitting folder in the hidden tab, which the command
        // must not use.
        state().setDualPane(true);
        c.showOther(otherTab());
        state().setDualPane(c.dualPane);
        show(activeTab(), "Work", c.selected);

        state().opening().transferSelectionToOtherPane(c.move);
        if (!c.arrivedInOther.isEmpty()) {
            // The file is awaited before the progress: right after the command the copy may not
            // have begun, and a progress that isn't running yet looks like a finished one.
            ASSERT_TRUE(spinUntil([&] { return QFile::exists(temp / "Other/" + c.arrivedInOther.first()); }));
        }
        spinUntil([&] { return !state().progress().isRunning(); });
        deliverListings();

        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
        EXPECT_EQ(servers->calls, c.serverCalls);
        QStringList inOther = QDir(temp / "Other").entryList(QDir::Files);
        EXPECT_EQ(inOther, c.arrivedInOther);
        EXPECT_TRUE(QFile::exists(temp / "Work/f.txt")) << "a refused or copying key moved the file";
        // Empties Other again, as the folder is compared with the exact list of names in each
        // round.
        for (const QString& name : c.arrivedInOther)
            QFile::remove(temp / "Other/" + name);
    }
}

TEST_F(SendingSelectionTest, TrashAndShredGetNoEntriesOfABrowsedArchive)
{
    show(activeTab(), "Work", {"f.txt"});
    EXPECT_EQ(state().opening().selectionOutsideArchive(), QList<QUrl>{url("Work/f.txt")});

    browse(activeTab(), "Work/Photos.zip");
    activeTab().setSelection({url("Work/Photos.zip/2024")});
    // Makes sure that something is selected, so the empty result below comes from leaving out
    // archive entries and not from an empty selection.
    ASSERT_FALSE(activeTab().selectedURLs().isEmpty());
    EXPECT_TRUE(state().opening().selectionOutsideArchive().isEmpty());
}

// The chosen application is a desktop entry whose command records the
// arguments of each start, one line per start.
TEST_F(SendingSelectionTest, TheChosenApplicationStartsOnceWithAllFilesAndACancelledChooserOpensNothing)
{
    const QString record = temp / "launches.txt";
    // Each argument is written with a bar after it and echo ends the line. One start with three
    // files gives a single line with three bars; three starts would give three lines.
    const QString script = temp.file("bin/record.sh", "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + record.toUtf8()
                                                          + "'\necho >> '" + record.toUtf8() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With %F one start receives all the files; the script must be executable for the entry to
    // launch it.
    const QString entry = temp.file("data/applications/recorder.desktop",
                                    "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script.toUtf8()
                                        + " %F\n");
    const QList<QUrl> files{url("Work/f.txt"), url("Work/g.txt"), url("Work/A")};

    // An empty answer stands for a cancelled chooser. The question has been asked, but no start
    // may follow.
    prompter.applications.push_back(std::nullopt);
    runTask(state().opening().openWithChosenApplication(files));
    ASSERT_EQ(prompter.applicationQuestions.size(), 1u);
    EXPECT_EQ(prompter.applicationQuestions.front().confirmTitle, "Open");
    EXPECT_EQ(localPath(prompter.applicationQuestions.front().startFolder), "/usr/share/applications");

    // No answer is scripted for this call, as an empty list must return before it asks.
    runTask(state().opening().openWithChosenApplication({}));
    EXPECT_EQ(prompter.applicationQuestions.size(), 1u) << "an empty list asked for an application";

    prompter.applications.push_back(fileURL(entry));
    runTask(state().opening().openWithChosenApplication(files));
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(record); }));
    workPool().waitForDone();
    // The file exists as soon as the first argument is written, so its existence isn't enough. The
    // line break comes last and marks the complete record.
    spinUntil([&] { return readWholeFile(nativePath(record), test::kTestFileBytes).content.endsWith('\n'); });

    // Only the chosen start wrote: the cancelled one launched nothing.
    EXPECT_EQ(readWholeFile(nativePath(record), test::kTestFileBytes).content,
              (temp / "Work/f.txt|" + temp / "Work/g.txt|" + temp / "Work/A|\n").toUtf8());
}

} // namespace
} // namespace tarnwick::test
