/*
 * Runs the file commands, the eject and the switch to preview through the application state and
 * looks at the disk, the prompter, the notice or the alert afterwards. Many tests show a folder
 * with a selection in the active tab and then run a command's task to its end. Fault objects under
 * the file system layer refuse a removal or observe which thread asks. EjectTest adds a mounted
 * disk image, and HeldOpenSource keeps a listing open so that the order of listing and unmounting
 * becomes visible. Work on other threads has to end before the faults, hooks and sources it uses
 * are taken away.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/WholeFile.h"
#include "platform/mounts/MountTable.h"
#include "platform/mounts/VolumeReads.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/AppFolders.h"
#include "platform/threads/WorkPool.h"
#include "state/FolderStateFixture.h"
#include "state/RecordingServers.h"
#include "state/disks/Disks.h"
#include "state/files/FileCommands.h"
#include "state/servers/Servers.h"
#include "support/ByteFiles.h"
#include "support/FileContents.h"
#include "support/PrivateMounts.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// The contents behind a descriptor kept open while the name is removed.
QByteArray contentsOf(int descriptor)
{
    // 64 bytes hold the 40-byte files used here; longer contents would be cut off.
    QByteArray bytes(64, '\0');
    // pread starts at offset 0 whatever the descriptor's own position is. A failed read, for
    // instance on a descriptor of -1, gives empty bytes.
    const ssize_t read = ::pread(descriptor, bytes.data(), bytes.size(), 0);
    bytes.resize(read < 0 ? 0 : read);
    return bytes;
}

// Refuses removing the entries whose names start with "stuck".
class StuckRemovals final : public FileSystemFaults {
public:
    int error(Call call, const QString& path) override
    {
        // Compares the part after the last slash, so a parent folder named stuck does not hold
        // back what lies in it. An answer of 0 lets the call go on, EPERM makes it fail.
        return call == Call::remove && path.section(u'/', -1).startsWith(QStringLiteral("stuck")) ? EPERM : 0;
    }
};

// Notes whether the first question about one path (a read of it to copy it,
// or a look at its status) came from a thread other than the main one, and
// holds that thread until the main thread has turned its event loop, which
// it can only do while the work runs elsewhere.
class MainThreadWitness final : public FileSystemFaults {
public:
    // With a call given, questions about that call count; with nullopt the status look in adjust
    // counts instead. The path is compared as text, so it has to be spelled as the tested code
    // spells it.
    MainThreadWitness(std::optional<Call> call, QString path) : call_(call), path_(std::move(path)) {}

    int error(Call call, const QString& path) override
    {
        // An empty optional equals no call, so this branch stays untaken in status mode. The
        // answer is 0 either way: the class watches and refuses nothing.
        if (call == call_)
            witness(path);
        return 0;
    }
    void adjust(const QString& path, EntryStatus&) override
    {
        if (!call_)
            witness(path);
    }

    // The three flags are atomic because the asking thread and the main thread both touch them.
    std::atomic<bool> asked = false;
    std::atomic<bool> offMainThread = false;
    std::atomic<bool> turned = false;

private:
    void witness(const QString& path)
    {
        // The exchange lets just the first matching question pass, even if several threads ask at
        // once. The path is compared first, so questions about other paths do not use up that
        // turn.
        if (path != path_ || asked.exchange(true))
            return;
        offMainThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        // Waiting on the main thread would block the very loop that has to run the queued call, so
        // it returns here and turned stays false.
        if (!offMainThread)
            return;
        // The queued call runs when the main thread next turns its loop. Were that thread blocked
        // on this work, turned would still be false after 10 seconds, when the wait gives up
        // instead of hanging the test.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { turned = true; }, Qt::QueuedConnection);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!turned && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::optional<Call> call_; // none: the status look
    QString path_;
};

// Shred, New Text File, Edit File, Eject and the view mode, on real files,
// the real xdg-mime and gio with a desktop entry of the test's home, and
// udisksctl (the real one refused by a dead system bus, or a recording one
// in the application's tool folder).
class FileActionsTest : public FolderStateTest {
protected:
    FileActionsTest()
    {
        // Lists archives as folders too, which the test that navigates to Photos.zip/2024 needs.
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        beepSound = [this] { ++beeps; };
        state().setPrompter(&prompter);
        auto recording = std::make_unique<test::RecordingServers>();
        servers = recording.get();
        state().servers().setServerActions(std::move(recording));
    }
    ~FileActionsTest() override
    {
        // Listings started by the refreshes consult the faults on their own
        // threads: they end before the faults do.
        deliverListings();
        workPool().waitForDone();
        // Comes after the pool has drained, as the comment above demands. The beep hook captures
        // this fixture, so it is emptied here as well.
        faults.reset();
        beepSound = nullptr;
        FolderSource::install(nullptr);
    }

    // Looks up the active side anew on each call, so it follows a change of side. The pane must
    // have an active tab, since the result is dereferenced.
    TabModel& tab() { return *state().pane(state().activeSide()).activeTab(); }

    // Sorted, because the selection has no order of its own to compare by.
    QStringList selectedNames()
    {
        QStringList names;
        for (const QUrl& selected : tab().selectedURLs())
            names.append(lastPathComponent(selected));
        names.sort();
        return names;
    }

    bool present(const QString& relative) const { return entryExists(url(relative)); }

    ScriptedPrompter prompter;
    test::RecordingServers* servers = nullptr;
    int beeps = 0;
    std::unique_ptr<FileSystemFaults> faults;
};

// Open descriptors keep the inodes alive after their names are gone, so the test can read what the
// shredder left behind. The files with one link must hold other bytes, while linked.txt must keep
// its contents, because kept.txt names the same inode and would be destroyed with it.
TEST_F(FileActionsTest, ShredOverwritesSingleLinkedFilesAndOnlyUnlinksTheRest)
{
    const QByteArray original(40, 'x');
    const QStringList overwritten{"a.txt", "b.txt", "c.txt"};
    for (const QString& name : overwritten)
        temp.file("Work/" + name, original);
    temp.file("Work/empty.txt");
    temp.file("Work/linked.txt", original);
    // Gives the inode a second name outside Work, so its link count is 2 when the shredder meets
    // it.
    ASSERT_EQ(::link(nativePath(temp / "Work/linked.txt").constData(), nativePath(temp / "kept.txt").constData()), 0);
    const QStringList all = overwritten + QStringList{"empty.txt", "linked.txt"};
    show(tab(), "Work", all);
    QHash<QString, int> descriptors;
    // Opened before the shred, as the names can no longer be opened after it.
    for (const QString& name : all)
        descriptors[name] = ::open(nativePath(temp / "Work" + "/" + name).constData(), O_RDONLY | O_CLOEXEC);
    prompter.confirms = {true};

    runTask(state().files().shredSelection());

    ASSERT_EQ(prompter.confirmations.size(), 1u);
    const FileOps::ConfirmationQuestion& asked = prompter.confirmations.front();
    // The 5 counts the whole selection, with the empty and the linked file that are not
    // overwritten.
    EXPECT_EQ(asked.message, "Shred 5 item(s)?");
    EXPECT_EQ(asked.confirmTitle, "Shred");
    EXPECT_TRUE(asked.critical);
    EXPECT_FALSE(asked.cancelIsDefault) << "Return answers Shred";
    EXPECT_TRUE(asked.informativeText.startsWith(
        "Contents will be overwritten with random data in 3 passes, then deleted.\nNote: on SSDs"));
    EXPECT_TRUE(asked.informativeText.contains("Btrfs"));
    EXPECT_TRUE(asked.informativeText.endsWith("Use full-disk encryption (LUKS) for real protection."));
    for (const QString& name : all) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(present("Work/" + name));
        const QByteArray left = contentsOf(descriptors[name]);
        if (overwritten.contains(name)) {
            // The same size with other bytes means overwritten in place and not truncated. 40
            // random bytes would match the original once in 2 to the power of 320, so the
            // inequality does not fail by chance.
            EXPECT_EQ(left.size(), original.size());
            EXPECT_NE(left, original);
        } else {
            EXPECT_EQ(left, name == "empty.txt" ? QByteArray() : original);
        }
        ::close(descriptors[name]);
    }
    EXPECT_EQ(readWholeFile(nativePath(temp / "kept.txt"), test::kTestFileBytes).content, original);
    // The contents of the hard-linked file live on under its other name, so
    // it is told as not destroyed; the empty file had nothing to destroy.
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->title, "Couldn’t shred");
    EXPECT_TRUE(state().notice()->text.startsWith("linked.txt: ")) << state().notice()->text.toStdString();
    EXPECT_FALSE(state().notice()->text.contains('\n'));
}

TEST_F(FileActionsTest, ShredCancelledAtTheQuestionOrInTheProgressLeavesTheRest)
{
    const struct {
        const char* name;
        bool answer;
        bool cancelAfterFirst;
        QStringList left;
    } cases[] = {
        {"question cancelled", false, false, {"a.txt", "b.txt", "c.txt"}},
        {"progress cancelled", true, true, {"b.txt", "c.txt"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            temp.file("Work/" + name, "secret");
        show(tab(), "Work", {"a.txt", "b.txt", "c.txt"});
        // The items go in selection order, which a set does not keep: the
        // first one begun is the one that goes.
        QString begun;
        const QMetaObject::Connection cancelling = QObject::connect(
            &state().progress(), &OperationProgress::detailChanged, [&](const QString& detail) {
                // Acts on the first detail that is not empty and ignores later ones. The item
                // begun is still finished; the cancel takes effect for those after it.
                if (each.cancelAfterFirst && begun.isEmpty() && !detail.isEmpty()) {
                    begun = detail;
                    state().progress().setCancelled(true);
                }
            });
        prompter.confirms = {each.answer};
        runTask(state().files().shredSelection());
        // The lambda refers to begun and each, which belong to this round, so the connection must
        // not outlive them.
        QObject::disconnect(cancelling);
        QStringList left;
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            if (present("Work/" + name))
                left.append(name);
        // Any of the three may be the first to go, so this row is checked by count and by the name
        // the progress showed, and its own list of names is not compared.
        if (each.cancelAfterFirst) {
            EXPECT_EQ(left.size(), 2) << "begun: " << begun.toStdString();
            EXPECT_FALSE(left.contains(begun));
        } else {
            EXPECT_EQ(left, each.left);
        }
        // Empties the place, so the next row starts with just its own three files.
        QDir(temp / "Work").removeRecursively();
    }
}

// A refused removal does not end the run: fine.txt is gone whichever of the two came first, and
// the notice begins with the one that stayed.
TEST_F(FileActionsTest, WhatTheShredderCouldNotRemoveIsToldInAFailedNotice)
{
    faults = std::make_unique<StuckRemovals>();
    temp.file("Work/stuck.txt", "secret");
    temp.file("Work/fine.txt", "secret");
    show(tab(), "Work", {"stuck.txt", "fine.txt"});
    prompter.confirms = {true};
    runTask(state().files().shredSelection());
    EXPECT_FALSE(present("Work/fine.txt"));
    EXPECT_TRUE(present("Work/stuck.txt"));
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->title, "Couldn’t shred");
    EXPECT_TRUE(state().notice()->text.startsWith("stuck.txt: ")) << state().notice()->text.toStdString();
}

TEST_F(FileActionsTest, NewTextFileTakesAFreeNameAndIsSelectedOnceListed)
{
    temp.file("src/2024/notes.txt", "n");
    ProcessRunner::Options options;
    options.directory = temp / "src";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Photos.zip", "2024"}, options).status, 0);
    temp.folder("Work");

    // The rows build on each other: the first leaves untitled.txt in Work, which is what makes the
    // name taken in the second. Their order matters.
    const struct {
        const char* name;
        QString folder;
        QString made; // empty: a beep and nothing made
    } cases[] = {
        {"empty folder", "Work", "untitled.txt"},
        {"name taken", "Work", "untitled (copy).txt"},
        {"inside an archive", "Photos.zip/2024", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        beeps = 0;
        tab().navigate(url(each.folder));
        deliverListings();
        state().files().newTextFile();
        // The delivery before the command ended the listing from navigate; this one brings the
        // listing with the new file, without which there is no row to select.
        deliverListings();
        if (each.made.isEmpty()) {
            EXPECT_EQ(beeps, 1);
            EXPECT_TRUE(tab().selectedURLs().isEmpty());
            // Inside the archive there is no file to look for, so the checks below are left out
            // for this row.
            continue;
        }
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(isRegularFile(nativePath(temp / each.folder + "/" + each.made)));
        EXPECT_EQ(selectedNames(), QStringList{each.made});
    }
}

// A file and a folder duplicated in one request have to give one journal entry with two items, so
// that a single undo covers both. The suffix goes before the file's extension and at the end of
// the folder's name.
TEST_F(FileActionsTest, DuplicateCopiesOffTheMainThreadAndIsOneUndoEntry)
{
    temp.file("Work/Report.pdf", "report");
    temp.file("Work/Shots/a.jpg", "a");
    show(tab(), "Work");
    const qsizetype entriesBefore = state().journal().entries().size();
    // faults owns the witness; the bare pointer is kept to read its flags and is valid until
    // faults is reset.
    auto* witness = new MainThreadWitness(FileSystemFaults::Call::read, temp / "Work/Report.pdf");
    faults.reset(witness);

    runTask(state().files().duplicate({url("Work/Report.pdf"), url("Work/Shots")}));
    deliverListings();

    EXPECT_TRUE(witness->asked);
    EXPECT_TRUE(witness->offMainThread);
    EXPECT_TRUE(witness->turned);
    EXPECT_EQ(fileBytes(temp / "Work/Report (copy).pdf"), "report");
    EXPECT_EQ(fileBytes(temp / "Work/Shots (copy)/a.jpg"), "a");
    ASSERT_EQ(state().journal().entries().size(), entriesBefore + 1);
    EXPECT_EQ(state().journal().entries().first().items.size(), 2) << "the newest entry is the duplicate's";
}

TEST_F(FileActionsTest, ToggleHiddenFlipsTheFlagOffTheMainThread)
{
    temp.file("Work/notes.txt", "n");
    show(tab(), "Work");
    const QString notes = temp / "Work/notes.txt";
    // nullopt makes the witness wait for a look at the status of notes.txt, not for a read of its
    // contents.
    auto* witness = new MainThreadWitness(std::nullopt, notes);
    faults.reset(witness);

    runTask(state().files().toggleHidden({url("Work/notes.txt")}));
    EXPECT_TRUE(witness->asked);
    EXPECT_TRUE(witness->offMainThread);
    EXPECT_TRUE(witness->turned);
    // Ends the witness, so the pointer must not be used from here on. The second toggle runs
    // without a fault object.
    faults.reset();
    // The file is read under its old name, so hiding it is not done with a leading dot. A flag
    // that is absent counts as not hidden.
    EXPECT_TRUE(FileResources().read(notes)->isHidden.value_or(false));

    runTask(state().files().toggleHidden({url("Work/notes.txt")}));
    EXPECT_FALSE(FileResources().read(notes)->isHidden.value_or(false));
}

// The desktop's plain-text application is a desktop entry of the test's
// home, named default for text/plain in its mimeapps.list; its command
// records the arguments of each start.
TEST_F(FileActionsTest, EditFileOpensFilesAndPackagesWithThePlainTextApplicationAndBeepsForFolders)
{
    const QString record = temp / "launches.txt";
    // Writes the arguments with a bar after each and then one line break per start. The line break
    // comes last, so a record that ends in one is complete.
    const QString script = temp.file("bin/record.sh", "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + record.toUtf8()
                                                          + "'\necho >> '" + record.toUtf8() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    temp.file("home-data/applications/recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\nExec=" + script.toUtf8()
                  + " %F\n");
    temp.file("home-config/mimeapps.list", "[Default Applications]\ntext/plain=recorder.desktop\n");
    ScopedEnvironment environment;
    // These two variables lead the desktop lookup to the entry and the default written above, away
    // from those of the user running the tests.
    environment.set("XDG_DATA_HOME", (temp / "home-data").toUtf8());
    environment.set("XDG_CONFIG_HOME", (temp / "home-config").toUtf8());
    environment.set("XDG_CURRENT_DESKTOP", "");
    temp.folder("Work/Folder");
    temp.file("Work/Viewer.app/Contents/run", "r");

    show(tab(), "Work", {"Folder"});
    runTask(state().files().editSelection());
    EXPECT_EQ(beeps, 1);

    // Viewer.app is a folder on disk but counts as a package and is opened. The plain folder
    // beside it is passed over without a second beep, so the count stays at 1.
    show(tab(), "Work", {"Folder", "Viewer.app"});
    runTask(state().files().editSelection());
    EXPECT_EQ(beeps, 1);
    // The end of the task does not show that the started script has written, so the record is
    // polled for its closing line break.
    ASSERT_TRUE(spinUntil([&] { return readWholeFile(nativePath(record), test::kTestFileBytes).content.endsWith('\n'); }));
    workPool().waitForDone();
    // Comparing the whole record also proves that there was one start with one argument: the
    // folder was not handed over.
    EXPECT_EQ(readWholeFile(nativePath(record), test::kTestFileBytes).content, (temp / "Work/Viewer.app|\n").toUtf8());
}

TEST_F(FileActionsTest, EjectingASavedServerDisconnectsItAfterMovingItsTabsHome)
{
    temp.file("Servers/Office.vlserver", "{}");
    const QUrl server = url("Servers/Office.vlserver");
    runTask(state().disks().eject(server));
    // The saved server reaches the server actions as a disconnect with the URL given to eject.
    EXPECT_EQ(servers->disconnected, QList<QUrl>{server});
    EXPECT_FALSE(state().alertText());
}

// Preview works with a single pane, so the former pane count is stored in the defaults on entry
// and brought back on leaving. Both values are tried, since a single pane must stay single as
// well.
TEST_F(FileActionsTest, PreviewTurnsDualPaneOffAndLeavingItBringsItBackAlsoAfterARestart)
{
    const struct {
        const char* name;
        bool dualBefore;
    } cases[] = {{"dual-pane", true}, {"single pane", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        state().setDualPane(each.dualBefore);
        state().setViewMode(ViewMode::preview, state().right(), PaneSide::right);
        EXPECT_FALSE(state().dualPane());
        EXPECT_EQ(state().activeSide(), PaneSide::right);
        EXPECT_EQ(defaults.boolean("dualPaneBeforePreview"), each.dualBefore);
        // Choosing preview again must not store the present single pane over the remembered count:
        // with dual pane before, that would turn true into false.
        state().setViewMode(ViewMode::preview, state().right(), PaneSide::right);
        EXPECT_EQ(state().paneCountBeforePreview(), each.dualBefore) << "preview to preview changed the memory";

        // A second state over the same defaults plays the restart. Preview was on and dual pane
        // off at that moment, yet it has to come up with the remembered count.
        AppState restarted(clock, defaults);
        EXPECT_EQ(restarted.dualPane(), each.dualBefore);

        state().setViewMode(ViewMode::icons, state().right(), PaneSide::left);
        EXPECT_EQ(state().dualPane(), each.dualBefore);
        EXPECT_EQ(state().activeSide(), PaneSide::left);
        // Sets the opposite count once preview is left. If the change from icons to list used the
        // memory again, it would bring the old count back here.
        state().setDualPane(!each.dualBefore);
        state().setViewMode(ViewMode::list, state().right(), PaneSide::left);
        EXPECT_EQ(state().dualPane(), !each.dualBefore) << "a change between other modes touched dual-pane mode";
    }
}

// A loop-mounted ext4 image in a folder of /mnt, in the core test program's
// own mount namespace; a tab shows a folder on it.
class EjectTest : public FileActionsTest {
protected:
    void SetUp() override
    {
        // A skip in SetUp leaves out the test body too, so the tests need not ask whether the
        // image is mounted.
        if (!inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
        ASSERT_TRUE(place.isValid());
        QDir().mkpath(image);
        const QString file = temp / "disk.img";
        QFile disk(file);
        // 16 << 20 is 16 times 1,048,576, so the image is 16,777,216 bytes long.
        ASSERT_TRUE(disk.open(QIODevice::WriteOnly) && disk.resize(16 << 20));
        disk.close();
        if (QProcess::execute("mkfs.ext4", {"-q", "-F", file}) != 0
            || QProcess::execute("mount", {"-o", "loop", file, image}) != 0)
            GTEST_SKIP() << "mounting a loop device is refused here";
        // mount picks a free loop device itself, so its name is read back from the mount table.
        // The commands recorded later are expected to carry it.
        device = QString::fromUtf8(mountHolding(nativePath(image), readMountTable())->source);
        QDir().mkpath(image + "/Projects");
        // The tab stands on the mounted disk, so an eject has to send it elsewhere.
        tab().navigate(fileURL(image + "/Projects"));
        deliverListings();
    }
    // Runs after a skipped SetUp as well, where there is no mount and the call just fails.
    // MNT_DETACH takes the mount out of the tree even if it is busy. This body runs before the
    // members are destroyed, so the removal of place does not reach into the image.
    ~EjectTest() override { ::umount2(nativePath(image).constData(), MNT_DETACH); }

    // A udisksctl in the application's tool folder, found before the real
    // one, that writes its arguments, a line per run, to the file it answers.
    QString recordingUdisksctl()
    {
        const QString record = temp / "udisksctl.txt";
        const QString tool = AppFolders::applicationDataPath() + "/bin/udisksctl";
        QDir().mkpath(AppFolders::applicationDataPath() + "/bin");
        QFile script(tool);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // $* joins the arguments with spaces, which makes a run one line, and appending keeps the
        // runs in the order they came.
        script.write("#!/bin/sh\necho \"$*\" >> '" + record.toUtf8() + "'\n");
        script.close();
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return record;
    }

    QTemporaryDir place{"/mnt/tarnwick-eject-XXXXXX"};
    // Built from place, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    const QString image = place.path() + "/Image";
    QString device;
};

TEST_F(EjectTest, AFailedEjectIsTheAlertWithUdisksWordsAndTheTabStaysHome)
{
    ScopedEnvironment environment;
    // No socket exists at this address, so the real udisksctl cannot reach the system bus and its
    // own error text ends up in the alert.
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + temp / "no-bus.socket").toUtf8());
    runTask(state().disks().eject(fileURL(image)));
    EXPECT_EQ(localPath(tab().url()), QDir::homePath());
    ASSERT_TRUE(state().alertText());
    EXPECT_TRUE(state().alertText()->startsWith("Could not eject Image: Error connecting to the udisks daemon"))
        << state().alertText()->toStdString();
}

// The record is compared as a whole, so the order counts: unmount first, then loop-delete, both
// with the device and not the mount point. The script just records and ends with success, so the
// image is still mounted when the second command comes.
TEST_F(EjectTest, AnEjectUnmountsThenDetachesTheImageThroughUdisksctl)
{
    const QString record = recordingUdisksctl();
    runTask(state().disks().eject(fileURL(image)));
    EXPECT_FALSE(state().alertText());
    EXPECT_EQ(localPath(tab().url()), QDir::homePath());
    EXPECT_EQ(readWholeFile(nativePath(record), test::kTestFileBytes).content,
              ("unmount --no-user-interaction -b " + device + "\nloop-delete --no-user-interaction -b " + device
               + "\n")
                  .toUtf8());
}

// Lists folders below `held` with the folder open, kept open until the
// test lets it go, as a listing of a slow disk keeps it; others at once.
class HeldOpenSource : public FolderSource {
public:
    explicit HeldOpenSource(QString held) : held_(std::move(held)) {}

    FolderListing list(const QUrl& folder, FolderPlace place) const override
    {
        // The added slash limits the hold to what lies below the folder: neither the folder itself
        // nor a neighbour such as Image2 next to Image is held.
        if (!localPath(folder).startsWith(held_ + u'/'))
            return FolderSource::list(folder, place);
        // This descriptor is what keeps the disk busy: an ordinary unmount is refused as long as
        // it is open.
        const int open = ::open(nativePath(localPath(folder)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::unique_lock lock(mutex_);
        // If the folder could not be opened, holding stays false and the test's wait for it fails,
        // so the test does not go on with nothing held.
        holding_ = open >= 0;
        changed_.notify_all();
        // The wait gives up the mutex while it sleeps, so holding and release can take it. The
        // condition also covers a release that came earlier: the flag stays set, and later
        // listings pass through.
        changed_.wait(lock, [&] { return released_; });
        holding_ = false;
        lock.unlock();
        if (open >= 0)
            ::close(open);
        return FolderSource::list(folder, place);
    }

    bool holding() const
    {
        const std::lock_guard lock(mutex_);
        return holding_;
    }

    // Can be called again without effect, as the test and its scope guard both do.
    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    QString held_;
    // Mutable, because list and holding are const but have to lock, signal and note the state.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool holding_ = false;
    bool released_ = false;
};

// The tab's folder is still being listed, open, when the user ejects its
// disk: the eject waits for that read, or the unmount would be refused
// as busy. The udisksctl here really unmounts.
TEST_F(EjectTest, AnEjectWaitsForTheListingStillReadingTheDiskThenUnmountsIt)
{
    const QString record = recordingUdisksctl();
    QFile script(AppFolders::applicationDataPath() + "/bin/udisksctl");
    ASSERT_TRUE(script.open(QIODevice::Append));
    // For unmount the fourth argument is the device, after unmount, --no-user-interaction and -b.
    // exec makes the status of umount the script's own, so a busy disk would be reported as a
    // failure; other commands end with 0. The recording line written earlier still runs first.
    script.write("[ \"$1\" = unmount ] && exec umount \"$4\"\nexit 0\n");
    script.close();
    const auto source = std::make_shared<HeldOpenSource>(image);
    FolderSource::install(source);
    // Whatever happens, the listing ends before the fixture waits for it.
    const auto letGo = qScopeGuard([&] { source->release(); });
    tab().reload();
    // The eject starts once the folder is known to be open; sooner, it might find no read to wait
    // for.
    ASSERT_TRUE(spinUntil([&] { return source->holding(); }));

    // The task runs inside this call up to its first wait, so the tab can be checked right away.
    // It is kept and run to its end after the release.
    QCoro::Task<> ejecting = state().disks().eject(fileURL(image));
    EXPECT_EQ(localPath(tab().url()), QDir::homePath()) << "the tab leaves first";
    // One waiter on the volume's reads is the eject itself, stopped before its first udisksctl
    // command.
    ASSERT_TRUE(spinUntil([] { return VolumeReads::waiting() == 1; })) << "the eject did not wait for the read";
    EXPECT_FALSE(QFile::exists(record)) << "udisksctl ran while the folder was open";
    source->release();
    runTask(std::move(ejecting));
    EXPECT_FALSE(state().alertText()) << state().alertText().value_or(QString()).toStdString();
    EXPECT_EQ(readWholeFile(nativePath(record), test::kTestFileBytes).content,
              ("unmount --no-user-interaction -b " + device + "\nloop-delete --no-user-interaction -b " + device
               + "\n")
                  .toUtf8());
    // After the unmount the path lies on the disk that holds the folder, so the lookup may still
    // answer, with another mount point. Either answer counts as unmounted.
    const std::optional<MountEntry> holding = mountHolding(nativePath(image), readMountTable());
    EXPECT_TRUE(!holding || holding->mountPoint != nativePath(image)) << "still mounted";
}

// A place that is no longer a mount point, as the image's folder is after a
// first eject, stands on the disk that holds it: a second eject of it must
// leave that disk alone.
TEST_F(EjectTest, APlaceThatIsNotAMountPointRunsNothingAndSaysSo)
{
    const QString record = recordingUdisksctl();
    // Projects is a folder on the image. Looking up the mount that holds it would give the image's
    // device, so an eject that did not compare the mount point would take the wrong disk away.
    runTask(state().disks().eject(fileURL(image + "/Projects")));
    ASSERT_TRUE(state().alertText());
    EXPECT_EQ(*state().alertText(), "Could not eject Projects: It is no longer mounted.");
    EXPECT_FALSE(QFile::exists(record)) << readWholeFile(nativePath(record), test::kTestFileBytes).content.toStdString();
    EXPECT_EQ(QString::fromUtf8(mountHolding(nativePath(image), readMountTable())->source), device) << "still mounted";
}

} // namespace
} // namespace tarnwick::test
