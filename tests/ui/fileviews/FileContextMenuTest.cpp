/*
 * Builds real files, archives, attributes and scripts in a temporary folder, opens the file menu
 * on them and checks which entries it offers and what picking one does. Most tests go through
 * menuFor, which lists a folder in the left pane, selects rows, right-clicks and returns the
 * titles; pick and openSubmenu then act on the menu that is open. Results are read from the disk,
 * the clipboard, the tabs or the state's notice. Work that finishes later, such as copying or
 * deleting, is waited for before it is checked.
 */
#include "FileMenuFixture.h"

#include "core/fileops/FileCopierFixture.h"
#include "core/files/FinderTags.h"
#include "core/panes/ToolTab.h"
#include "platform/process/ProcessRunner.h"
#include "state/opening/ViewHandlers.h"
#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarnwick {
namespace {

// Runs a tool to its end and expects status 0. A failed ASSERT returns from this helper alone: the
// test is marked as failed, but its remaining lines still run.
void run(const QString& program, const QStringList& arguments, const QString& folder)
{
    ProcessRunner::Options options;
    options.directory = folder;
    const ProcessRunner::Result result = ProcessRunner::run(program, arguments, options);
    ASSERT_EQ(result.status, 0) << result.errorText().toStdString();
}

// Sets a user attribute with the system's own tool, as another program would.
void setfattr(const QString& name, const QString& value, const QString& path)
{
    // Linux keeps attributes that ordinary programs may set under "user.". The "--" ends the
    // options, so a path that begins with a dash is still read as a path.
    run("/usr/bin/setfattr", {"-n", "user." + name, "-v", value, "--", path}, "/");
}

class FileContextMenuTest : public test::FileMenuTest {
protected:
    void SetUp() override
    {
        test::FileMenuTest::SetUp();
        state().setPrompter(&prompter);
    }
    void TearDown() override
    {
        // The prompter is a member of this class and is destroyed before the base class's members,
        // so the state has to let go of it first.
        state().setPrompter(nullptr);
        test::FileMenuTest::TearDown();
    }

    // A right click on the named rows of the left pane, selected first.
    QStringList menuFor(const QString& folder, const QStringList& names)
    {
        TabModel& tab = listed(PaneSide::left, folder);
        QSet<QUrl> selection;
        for (const QString& name : names)
            selection.insert(url(folder + u'/' + name));
        tab.setSelection(selection);
        settle();
        // The click lands on the last name. That row is already selected, so the selection stays
        // whole and the menu speaks for all the names. The list must not be empty, because last()
        // needs an element.
        contextClick(rowPoint(PaneSide::left, names.last()));
        return titles();
    }

    // A mount table that shows `place` as a filespace of the Lucid client.
    void mountFilespace(const QString& place)
    {
        struct stat status {};
        // The folder has to exist by now. If stat fails, the helper returns and the mount table
        // stays as it was.
        ASSERT_EQ(::stat(QFile::encodeName(place).constData(), &status), 0);
        // The table writes a device as major:minor, while stat gives both in one number: device 8,
        // 1 becomes "8:1".
        const QByteArray device = QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
        // Both lines carry the folder's real device, since the folder is no mount of its own. They
        // differ in the mount point and in the type after the dash: ext4 for "/", fuse.lucidfs for
        // the filespace, whose parent is mount 22.
        mounts = parseMountTable("22 1 " + device + " / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n87 22 " + device
                                 + " / " + QFile::encodeName(place) + " rw,nosuid shared:40 - fuse.lucidfs lucid rw\n");
    }

    test::ScriptedPrompter prompter;
};

TEST_F(FileContextMenuTest, AFolderNamedLikeAnArchiveIsNeitherEnteredInATabNorOpenedAsOne)
{
    // Writing a file inside it is what makes photos.zip a folder.
    temp.file("Work/photos.zip/one.jpg", "j");
    const QStringList shown = menuFor("Work", {"photos.zip"});
    EXPECT_FALSE(shown.contains("Open in New Tab"));
    EXPECT_FALSE(shown.contains("Open in Other Pane"));
    EXPECT_FALSE(shown.contains("Open Archive as Folder"));
    // By its name it is still an archive to extract.
    EXPECT_TRUE(shown.contains("Extract Here"));

    // The counterpart: an ordinary folder does get the entry, so its absence above comes from the
    // archive-like name.
    temp.folder("Work/Shots");
    EXPECT_TRUE(menuFor("Work", {"Shots"}).contains("Open in New Tab"));
}

TEST_F(FileContextMenuTest, ArchivesInAPlainFolderGetTheExtractEntriesButNotInASearchListing)
{
    temp.file("Make/a/readme.txt", "a");
    temp.folder("Work");
    // Run inside Make, so that "a" is a relative name and the archive holds a/readme.txt without
    // the temporary path.
    run("/usr/bin/bsdtar", {"-czf", temp / "Work/a.tar.gz", "a"}, temp / "Make");
    run("/usr/bin/zip", {"-q", "-r", temp / "Work/b.zip", "a"}, temp / "Make");
    const QStringList shown = menuFor("Work", {"a.tar.gz", "b.zip"});
    for (const char* title : {"Open Archive as Folder", "Extract Here", "Extract All into One Folder",
                              "Extract into This Folder", "Extract To…"})
        EXPECT_TRUE(shown.contains(title)) << title;
    pick("Open Archive as Folder");
    // The click was on b.zip, so the archive opened is the first of the selection and not the one
    // under the pointer.
    EXPECT_EQ(state().left().activeTab()->url(), url("Work/a.tar.gz")) << "the first archive is opened";

    TabModel& tab = *state().left().activeTab();
    tab.goBack();
    test::deliverListings();
    // The same two archives as a list of results: they can still be opened, but "Extract Here"
    // gives way to "Show in Enclosing Folder".
    tab.showList("Search", {url("Work/a.tar.gz"), url("Work/b.zip")});
    settle();
    tab.setSelection({url("Work/a.tar.gz"), url("Work/b.zip")});
    settle();
    contextClick(rowPoint(PaneSide::left, "b.zip"));
    EXPECT_TRUE(titles().contains("Open Archive as Folder"));
    EXPECT_FALSE(titles().contains("Extract Here"));
    EXPECT_TRUE(titles().contains("Show in Enclosing Folder"));
}

TEST_F(FileContextMenuTest, InsideAnArchiveThereAreNoFontEntriesAndNoArchiveToOpen)
{
    // Counts the calls, so the test can tell that inside an archive the handler is not even asked,
    // and not merely that its entry is missing.
    int asked = 0;
    state().handlers().setFontMenuEntries([&asked](MenuModel& menu, const QList<QUrl>&) {
        ++asked;
        menu.item("Add to Font Manager", true, [] {});
    });
    // The content is plain text, so nothing but the name could make this an archive to open.
    temp.file("Make/inner.zip", "not really");
    temp.file("Make/Face.otf", "font");
    temp.folder("Work");
    run("/usr/bin/zip", {"-q", temp / "Work/outer.zip", "inner.zip", "Face.otf"}, temp / "Make");
    // The same font name lies on the disk and in the archive, so only the place can explain the
    // different menus.
    temp.file("Work/Face.otf", "font");
    EXPECT_TRUE(menuFor("Work", {"Face.otf"}).contains("Add to Font Manager"));
    EXPECT_EQ(asked, 1);

    TabModel& tab = *state().left().activeTab();
    tab.navigate(url("Work/outer.zip"));
    test::deliverListings();
    settle();
    // The selection below needs the archive's rows, so its listing has to be complete.
    ASSERT_FALSE(tab.isLoading());
    tab.setSelection({url("Work/outer.zip/inner.zip"), url("Work/outer.zip/Face.otf")});
    settle();
    contextClick(rowPoint(PaneSide::left, "Face.otf"));
    const QStringList shown = titles();
    // Shows that a file menu did open; with an empty list of titles the checks for missing entries
    // below would pass for nothing.
    ASSERT_TRUE(shown.contains("Open"));
    EXPECT_FALSE(shown.contains("Add to Font Manager"));
    EXPECT_FALSE(shown.contains("Open Archive as Folder"));
    EXPECT_FALSE(shown.contains("Extract Here"));
    EXPECT_EQ(asked, 1);
}

TEST_F(FileContextMenuTest, ATransportStreamIsAVideoAndATextNamedLikeOneIsNot)
{
    // Packets of an MPEG transport stream are 188 bytes long and start with 0x47, so the byte
    // stands at 0 and at 188, and 400 bytes reach past the second one.
    QByteArray stream(400, '\0');
    stream[0] = char(0x47);
    stream[188] = char(0x47);
    temp.file("Work/clip.ts", stream);
    temp.file("Work/notes.ts", "const a: number = 1;\n");
    // The first byte is right, but the file ends before a second packet could confirm it.
    temp.file("Work/short.ts", QByteArray(1, char(0x47)));
    const QStringList clip = menuFor("Work", {"clip.ts"});
    EXPECT_TRUE(clip.contains("Split Video…"));
    // If both titles were missing, this would compare -1 with 0 and fail, so it also proves that
    // the Studio entry is there.
    EXPECT_EQ(clip.indexOf("Edit in Studio…"), clip.indexOf("Split Video…") + 1);
    EXPECT_FALSE(menuFor("Work", {"notes.ts"}).contains("Split Video…"));
    EXPECT_FALSE(menuFor("Work", {"short.ts"}).contains("Split Video…"));
}

TEST_F(FileContextMenuTest, TwoVideosGoToTheToolAsTheLaterOne)
{
    temp.file("Work/a.mov", "m");
    temp.file("Work/b.mp4", "m");
    menuFor("Work", {"a.mov", "b.mp4"});
    pick("Split Video…");
    TabModel* toolTab = nullptr;
    for (TabModel* tab : state().allTabs())
        if (tab->toolTab())
            toolTab = tab;
    ASSERT_NE(toolTab, nullptr);
    // b.mp4 is the later of the two and also the row that was clicked; a.mov is not handed over.
    EXPECT_EQ(toolTab->toolTab()->sources(), QList<QUrl>{url("Work/b.mp4")});
}

TEST_F(FileContextMenuTest, PlaySequenceNeedsAnotherFrameOrASingleFrameFormat)
{
    temp.file("Alone/frame_0001.png", "p");
    temp.file("Seq/frame_0001.png", "p");
    temp.file("Seq/frame_0002.png", "p");
    // It has no frame number and no second file of its format, so the entry can come only from the
    // format.
    temp.file("Seq/shot.exr", "e");
    EXPECT_FALSE(menuFor("Alone", {"frame_0001.png"}).contains("Play Sequence…"));
    EXPECT_TRUE(menuFor("Seq", {"frame_0001.png"}).contains("Play Sequence…"));
    EXPECT_TRUE(menuFor("Seq", {"shot.exr"}).contains("Play Sequence…"));
}

TEST_F(FileContextMenuTest, RedOnTwoOfThreeMakesAllRedAndThenNone)
{
    for (const char* name : {"a.psd", "b.psd", "c.psd"})
        temp.file(QStringLiteral("Work/") + name, "x");
    // The three files start with Red, with Red and Blue, and with no tag.
    setfattr("xdg.tags", "Red", temp / "Work/a.psd");
    setfattr("xdg.tags", "Red,Blue", temp / "Work/b.psd");
    menuFor("Work", {"a.psd", "b.psd", "c.psd"});
    const auto tags = entry("Tags");
    ASSERT_TRUE(tags);
    // A tag counts as active when at least one of the files carries it: Blue is on b.psd alone.
    EXPECT_EQ(tags->activeTags(), (QSet<QString>{"Red", "Blue"}));
    // c.psd lacks Red, so the pick adds it everywhere and does not take it from the two that have
    // it.
    tags->pick()(FinderTag::red);
    for (const char* name : {"a.psd", "b.psd", "c.psd"})
        EXPECT_TRUE(finderTags(temp / QStringLiteral("Work/") + name).contains("Red")) << name;

    // The menu is opened again to read the tags as they are now. With Red on all three, the same
    // pick removes it.
    menuFor("Work", {"a.psd", "b.psd", "c.psd"});
    entry("Tags")->pick()(FinderTag::red);
    for (const char* name : {"a.psd", "b.psd", "c.psd"})
        EXPECT_FALSE(finderTags(temp / QStringLiteral("Work/") + name).contains("Red")) << name;
    // Removing Red leaves the other tag of the file in place.
    EXPECT_EQ(finderTags(temp / "Work/b.psd"), QStringList{"Blue"});
}

TEST_F(FileContextMenuTest, OneItemAgainstSeveral)
{
    temp.file("Cloud/GoogleDrive-me@example.org/My Drive/a.pdf", "a");
    temp.file("Cloud/GoogleDrive-me@example.org/My Drive/b.pdf", "b");
    // The link takes its identifier from this attribute: "1aB&x" ends up as id=1aB%26x, "2cD" as
    // id=2cD.
    setfattr("com.google.drivefs.item-id#S", "1aB&x", temp / "Cloud/GoogleDrive-me@example.org/My Drive/a.pdf");
    setfattr("com.google.drivefs.item-id#S", "2cD", temp / "Cloud/GoogleDrive-me@example.org/My Drive/b.pdf");
    const QString folder = "Cloud/GoogleDrive-me@example.org/My Drive";
    const QStringList one = menuFor(folder, {"a.pdf"});
    for (const char* title : {"Rename", "Edit Comment…", "Copy Google Drive Link"})
        EXPECT_TRUE(one.contains(title)) << title;
    const QStringList several = menuFor(folder, {"a.pdf", "b.pdf"});
    for (const char* title : {"Set Comment for All…", "Copy Google Drive Links"})
        EXPECT_TRUE(several.contains(title)) << title;
    EXPECT_FALSE(several.contains("Rename"));
    pick("Copy Google Drive Links");
    // The identifier is encoded, so its "&" adds no parameter to the link.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "https://drive.google.com/open?id=1aB%26x&usp=drive_fs\nhttps://drive.google.com/open?id=2cD&usp=drive_fs");
}

TEST_F(FileContextMenuTest, AFileDriveStillSyncsOnlyAlerts)
{
    // This file gets no identifier attribute, and so the menu has no link to offer for it yet.
    temp.file("Cloud/GoogleDrive-me@example.org/My Drive/new.mov", "m");
    // A known text, so that a clipboard left alone can be told from one that was overwritten.
    QApplication::clipboard()->setText("before");
    const QStringList shown = menuFor("Cloud/GoogleDrive-me@example.org/My Drive", {"new.mov"});
    ASSERT_TRUE(shown.contains("Copy Share Link (Drive still syncing)"));
    pick("Copy Share Link (Drive still syncing)");
    // The alert is still open when pick returns, so it can be found as a child of the window.
    QMessageBox* alert = window.findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Google Drive is still uploading this file.");
    EXPECT_EQ(alert->informativeText(), "The link will be ready when sync finishes. Nothing was sent.");
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    alert->close();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_FALSE(state().notice());
}

TEST_F(FileContextMenuTest, CopyLinkForColleaguesCopiesEveryPath)
{
    temp.file("Filespace/Edit/a.mov", "a");
    temp.file("Filespace/Edit/b.mov", "b");
    // Called after the files are made, because it reads the device of the existing folder.
    mountFilespace(temp / "Filespace");
    // Without the Lucid tool there are no Lucid links, only the paths.
    const QStringList shown = menuFor("Filespace/Edit", {"a.mov", "b.mov"});
    EXPECT_FALSE(shown.contains("Copy Lucid Links"));
    ASSERT_TRUE(shown.contains("Copy Link for Colleagues"));
    pick("Copy Link for Colleagues");
    EXPECT_EQ(QApplication::clipboard()->text(), temp / "Filespace/Edit/a.mov" + "\n" + temp / "Filespace/Edit/b.mov");
}

TEST_F(FileContextMenuTest, WithTheLucidToolTheLinksAndPinsOfAFilespaceAreOffered)
{
    temp.file("Filespace/Edit/a.mov", "a");
    mountFilespace(temp / "Filespace");
    const QString tool = home.path() + "/.local/share/Tarnwick/bin/lucid";
    // A script in the tool's place that appends its arguments to a file beside it and exits with
    // 1. The entries are offered although each call to it would fail.
    home.folder().file(".local/share/Tarnwick/bin/lucid", "#!/bin/sh\necho \"$@\" >> \"$0.calls\"\nexit 1\n");
    ::chmod(QFile::encodeName(tool).constData(), 0755);
    const QStringList shown = menuFor("Filespace/Edit", {"a.mov"});
    const qsizetype at = shown.indexOf("Copy Lucid Link");
    // A missing title gives -1, and the positions taken from it below would then mean nothing.
    ASSERT_GE(at, 0);
    EXPECT_EQ(shown.mid(at, 3), (QStringList{"Copy Lucid Link", "Pin in Lucid", "Unpin in Lucid"}));
    EXPECT_EQ(shown.value(at - 1), "Copy Path");
    EXPECT_FALSE(shown.contains("Copy Link for Colleagues"));
}

// The applications for a type are looked up once a process: this home's
// are seen only in a fresh one.
TEST_F(FileContextMenuTest, OpenWithListsTheDefaultApplicationAndLaunchesIt)
{
    if (test::ranInFreshCopy())
        return;
    // The application records the arguments it was started with.
    const QString calls = home.path() + "/opened.txt";
    const QString recorder = home.folder().file("recorder", ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + calls + "'\n").toUtf8());
    ::chmod(QFile::encodeName(recorder).constData(), 0755);
    // The desktop entry claims text/plain and takes the files in place of %F; the mimeapps list
    // below makes it the default for that type.
    home.folder().file(".local/share/applications/recorder.desktop",
                       ("[Desktop Entry]\nType=Application\nName=Recorder\nIcon=text-x-generic\nExec=" + recorder
                        + " %F\nMimeType=text/plain;\n")
                           .toUtf8());
    home.folder().file(".config/mimeapps.list", "[Default Applications]\ntext/plain=recorder.desktop\n");
    // The space shows that the path arrives as one argument: split in two, it would be recorded on
    // two lines.
    temp.file("Work/a note.txt", "n");
    temp.file("Work/data.zzqx9", "?");
    menuFor("Work", {"a note.txt"});
    openSubmenu("Open With");
    ASSERT_EQ(titles(1).value(0), "Recorder");
    EXPECT_EQ(titles(1).last(), "Other…");
    pick("Recorder", 1);
    // The shell makes the file before it writes the line into it.
    static_cast<void>(test::spinUntil([&] { return QFileInfo(calls).size() > 0; }));
    // The result of the wait is dropped, because a file that never came makes this open fail.
    QFile opened(calls);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll().trimmed(), (temp / "Work/a note.txt").toUtf8());

    // A type no application claims: the separator and "Other…" alone.
    menuFor("Work", {"data.zzqx9"});
    openSubmenu("Open With");
    // Read from the model, as the separator is told by its kind.
    const auto& entries = menu.levels().at(1).model->entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->kind(), MenuEntry::Kind::separator);
    EXPECT_EQ(entries[1]->title, "Other…");
}

TEST_F(FileContextMenuTest, CopyToOtherPaneCopiesAndMoveToTrashTrashes)
{
    temp.file("Work/keep.txt", "k");
    temp.file("Work/gone.txt", "g");
    // The right pane is the other pane here, so its folder is where the copy has to arrive.
    listed(PaneSide::right, "Other");
    menuFor("Work", {"keep.txt"});
    pick("Copy to Other Pane");
    EXPECT_TRUE(test::spinUntil([&] { return QFile::exists(temp / "Other/keep.txt"); }));
    EXPECT_TRUE(QFile::exists(temp / "Work/keep.txt"));

    menuFor("Work", {"gone.txt"});
    pick("Move to Trash");
    EXPECT_TRUE(test::spinUntil([&] { return !QFile::exists(temp / "Work/gone.txt"); }));
    // Found in the home's trash, the file was moved there and not simply deleted.
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Trash/files/gone.txt"));
}

TEST_F(FileContextMenuTest, DeleteImmediatelyAsksAndTellsWhatItCouldNotDelete)
{
    temp.file("Work/stuck.txt", "s");
    temp.file("Work/fine.txt", "f");
    // Lets the removal of this one path fail with EACCES, whatever the real permissions are.
    test::FaultHook faults(test::FaultHook::failing(FileSystemFaults::Call::remove, temp / "Work/stuck.txt", EACCES));
    menuFor("Work", {"stuck.txt", "fine.txt"});
    openSubmenu("Delete Permanently");
    EXPECT_EQ(titles(1), (QStringList{"Delete Immediately", "Shred…"}));
    // The answer has to be ready before the pick, which leads to the question.
    prompter.deletes = {true};
    pick("Delete Immediately", 1);
    static_cast<void>(test::spinUntil([&] { return state().notice().has_value(); }));
    // One question covers both files.
    ASSERT_EQ(prompter.deletions.size(), 1u);
    // The failure on stuck.txt does not keep the other file from being deleted.
    EXPECT_FALSE(QFile::exists(temp / "Work/fine.txt"));
    EXPECT_TRUE(QFile::exists(temp / "Work/stuck.txt"));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Couldn’t delete");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(state().notice()->text.startsWith("stuck.txt: "));
}

} // namespace
} // namespace tarnwick
