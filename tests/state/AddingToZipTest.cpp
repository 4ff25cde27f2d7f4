/*
 * Runs copies and moves into real ZIP archives through the application state, then checks what the
 * archive holds, which dropped files remain, what reached the Trash and which notices were posted.
 * A test builds its archive and files, scripts an answer where a question is expected, runs the
 * add and compares. The prompter's questions and the recorded notices pile up in the fixture, so
 * tests that add more than once clear what they check in between. The archives are made and read
 * with the system's own zip, zipinfo, unzip and bsdtar, independently of the code under test.
 */
#include "actions/archives/ArchiveMembers.h"
#include "platform/process/ProcessRunner.h"
#include "state/FolderStateFixture.h"
#include "state/archives/ArchiveCommands.h"
#include "support/FileContents.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tarnwick::test {
namespace {

// A notice copied when it was posted, so that earlier ones can still be checked once the state
// holds a newer one.
struct Shown {
    QString title;
    QString text;
    bool failed = false;
};

// Dropped files going into real ZIP archives made with zip, the questions
// answered by a scripted prompter, the notices recorded as they are posted.
class AddingToZipTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        state().setPrompter(&prompter);
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            // A change that leaves no notice is not recorded, so the size of the list counts
            // posted notices only.
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.push_back({notice->title, notice->text, notice->failed});
        });
    }

    // A ZIP archive at `archive` holding `members` (relative paths, made as
    // files holding their own name) under the folder "content".
    void makeZip(const QString& archive, const QStringList& members)
    {
        for (const QString& member : members)
            temp.file("content/" + member, member.toUtf8());
        // zip runs inside the folder, so the stored names have no content/ in front. It adds to an
        // archive that is already there, which is why the loops below remove Photos.zip before
        // they call this again.
        ProcessRunner::Options options;
        options.directory = temp / "content";
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", QStringList{"-qr", temp / archive} + members, options).status, 0);
        // The socket test lists the whole temporary folder and expects this one to be gone.
        QDir(temp / "content").removeRecursively();
    }

    QStringList members(const QString& archive) const
    {
        // The names come one to a line, a folder's ending in a slash. Sorting them frees the
        // checks from the order inside the archive.
        const ProcessRunner::Result listed = ProcessRunner::run("/usr/bin/zipinfo", {"-1", temp / archive});
        QStringList names = QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    QByteArray member(const QString& archive, const QString& name) const
    {
        return ProcessRunner::run("/usr/bin/unzip", {"-p", temp / archive, name}).stdout;
    }

    QByteArray bytes(const QString& relative) const
    {
        return fileBytes(temp / relative);
    }

    // The names of the trashed items, which the freedesktop Trash keeps under its files folder.
    QStringList trashed() const
    {
        return QDir(home.path() + "/.local/share/Trash/files").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The same URLs are given twice: first as the files to put in, last as the sources a move
    // takes away. The last test passes the two apart, with an entry of another archive as the
    // source.
    void add(const QStringList& files, const QString& archive, const QString& path, bool move)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(url(file));
        runTask(state().archives().addToArchive(urls, url(archive), path, move, urls));
    }

    ScriptedPrompter prompter;
    std::vector<Shown> notices;
};

// The clash is between the two dropped files and not with the archive, so the order of the drop
// settles it without a question.
TEST_F(AddingToZipTest, TwoFilesOfOneNameAddTheFirstAndTellTheSecondStays)
{
    makeZip("Photos.zip", {"old.txt"});
    temp.file("a/x.txt", "first");
    temp.file("b/x.txt", "second");

    add({"a/x.txt", "b/x.txt"}, "Photos.zip", "", false);

    EXPECT_EQ(members("Photos.zip"), (QStringList{"old.txt", "x.txt"}));
    EXPECT_EQ(member("Photos.zip", "x.txt"), "first");
    EXPECT_EQ(bytes("b/x.txt"), "second");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].title, "Added to Photos.zip");
    EXPECT_EQ(notices[0].text, "x.txt");
    EXPECT_FALSE(notices[0].failed);
    EXPECT_EQ(notices[1].title, "1 item was not added");
    EXPECT_EQ(notices[1].text, "An item with the same name is already being added, and one archive folder can’t hold "
                               "both. They stay where they are:\n" + temp / "b/x.txt");
    EXPECT_TRUE(notices[1].failed);
    EXPECT_TRUE(prompter.confirmations.empty()) << "nothing clashed with the archive";
}

TEST_F(AddingToZipTest, LeadingAndTrailingSlashesPlanTheSameFolderAndSeveralAddsCountItems)
{
    for (const QString& path : {QStringLiteral("docs/"), QStringLiteral("/docs")}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(temp / "Photos.zip");
        makeZip("Photos.zip", {"docs/keep.txt"});
        temp.file("in/a.txt", "a");
        temp.file("in/b.txt", "b");
        notices.clear();
        add({"in/a.txt", "in/b.txt"}, "Photos.zip", path, false);
        EXPECT_EQ(members("Photos.zip"), (QStringList{"docs/a.txt", "docs/b.txt", "docs/keep.txt"}));
        // One notice serves the whole add: a single item is named, as x.txt is above, while
        // several are counted.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, "2 items");
    }
}

TEST_F(AddingToZipTest, TheReplaceQuestionListsFifteenClashesAndOnlyReplaceChangesTheArchive)
{
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("f%1.txt").arg(i, 2, 10, QChar(u'0'));
    // Cancel has to run first: its check that the Trash is empty would fail after Replace, whose
    // move puts the dropped items there.
    const struct {
        const char* name;
        bool replace;
    } cases[] = {{"Cancel", false}, {"Replace", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QFile::remove(temp / "Photos.zip");
        // Only files are named to zip, so the archive has no entry for Docs itself; the name
        // counts as taken through Docs/inner.txt.
        makeZip("Photos.zip", names + QStringList{"Docs/inner.txt"});
        const QByteArray before = bytes("Photos.zip");
        QStringList dropped;
        for (const QString& name : names)
            dropped << temp.file("drop/" + name, "new");
        temp.file("drop/Docs/other.txt", "new");  // only the folder's name is taken
        dropped << temp / "drop/Docs";
        for (QString& path : dropped)
            path = QDir(temp.path()).relativeFilePath(path);
        prompter.confirms = {each.replace};
        prompter.confirmations.clear();
        notices.clear();

        add(dropped, "Photos.zip", "", true);

        ASSERT_EQ(prompter.confirmations.size(), 1u);
        const FileOps::ConfirmationQuestion& asked = prompter.confirmations.front();
        EXPECT_EQ(asked.message, "Replace 21 items in Photos.zip?");
        const QStringList lines = asked.informativeText.split(u'\n');
        // Two lines stand before the names, so the fifteen shown are at 2 to 16. The ellipsis at
        // 17 stands for the other six of the 21 items, which are 20 files and one folder.
        ASSERT_EQ(lines.size(), 2 + 15 + 1);
        EXPECT_EQ(lines[0], "Already in the archive — the archive’s versions will be replaced:");
        EXPECT_EQ(lines[2], "f01.txt");
        EXPECT_EQ(lines[16], "f15.txt");
        EXPECT_EQ(lines[17], "…");
        EXPECT_EQ(asked.confirmTitle, "Replace");
        if (each.replace) {
            // f20.txt is past the cut of the list and is replaced all the same; the archive's
            // earlier version held its own name as text.
            EXPECT_EQ(member("Photos.zip", "f20.txt"), "new");
            EXPECT_EQ(member("Photos.zip", "Docs/other.txt"), "new");
            EXPECT_FALSE(QFile::exists(temp / "drop/f01.txt")) << "a moved file stayed";
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].title, "Moved to Photos.zip");
            EXPECT_EQ(notices[0].text, "21 items");
        } else {
            EXPECT_EQ(bytes("Photos.zip"), before) << "Cancel changed the archive";
            EXPECT_EQ(bytes("drop/f01.txt"), "new") << "Cancel moved a file";
            EXPECT_TRUE(trashed().isEmpty());
            EXPECT_TRUE(notices.empty());
        }
    }
}

TEST_F(AddingToZipTest, AMoveTrashesTheOriginalsOnlyOnceZipHasTakenThem)
{
    makeZip("Photos.zip", {"old.txt"});
    temp.file("in/a.txt", "a");
    temp.file("in/b.txt", "b");

    add({"in/a.txt", "in/b.txt"}, "Photos.zip", "", true);
    EXPECT_EQ(members("Photos.zip"), (QStringList{"a.txt", "b.txt", "old.txt"}));
    EXPECT_FALSE(QFile::exists(temp / "in/a.txt"));
    EXPECT_FALSE(QFile::exists(temp / "in/b.txt"));
    QStringList inTrash = trashed();
    inTrash.sort();
    EXPECT_EQ(inTrash, (QStringList{"a.txt", "b.txt"}));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().title, "Moved to Photos.zip");

    // A failed add: a folder path zip must not be given. Nothing moves.
    temp.file("in/c.txt", "c");
    const QByteArray before = bytes("Photos.zip");
    notices.clear();
    // The path climbs one level above the archive's root. The two items still in the Trash
    // afterwards are those of the first add.
    add({"in/c.txt"}, "Photos.zip", "docs/../..", true);
    EXPECT_EQ(bytes("in/c.txt"), "c") << "a file was trashed although nothing was added";
    EXPECT_EQ(trashed().size(), 2);
    EXPECT_EQ(bytes("Photos.zip"), before);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Couldn’t add to Photos.zip");
    EXPECT_FALSE(notices[0].text.isEmpty());
}

// zip passes over a named pipe without a word and succeeds: the folder that
// holds one is not all in the archive, so it stays, and the notice says so.
TEST_F(AddingToZipTest, AMoveTrashesOnlyWhatTheArchiveHoldsWholeAndNamesWhatStayed)
{
    makeZip("Photos.zip", {"old.txt"});
    temp.file("in/box/a.txt", "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / "in/box/pipe").constData(), 0600), 0);
    temp.file("in/b.txt", "b");

    add({"in/box", "in/b.txt"}, "Photos.zip", "", true);

    EXPECT_EQ(members("Photos.zip"), (QStringList{"b.txt", "box/", "box/a.txt", "old.txt"}));
    // Each dropped item is judged as a whole: a.txt went in, but trashing box would take along the
    // pipe, which the archive lacks. b.txt is complete in the archive, so it goes.
    EXPECT_EQ(trashed(), QStringList{"b.txt"});
    EXPECT_EQ(bytes("in/box/a.txt"), "a");
    EXPECT_TRUE(QFileInfo(temp / "in/box/pipe").exists());
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().title, "1 item was not moved");
    EXPECT_EQ(notices.back().text, "The archive doesn’t hold all of it, so it stays where it is:\n" + temp / "in/box");
    EXPECT_TRUE(notices.back().failed);
}

// zip rewrites the archive with what it could read and then exits 18 for a
// file it could not (a socket): the archive must stay as it was.
TEST_F(AddingToZipTest, WhenZipFailsOnOneFileTheArchiveStaysAsItWasAndNothingMoves)
{
    makeZip("Photos.zip", {"old.txt"});
    const QByteArray before = bytes("Photos.zip");
    temp.file("in/box/a.txt", "a");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(temp / "in/box/socket");
    // A socket address holds only a short path, 108 bytes on Linux, and the strict comparison
    // leaves room for the closing zero that address{} already put there. A temporary folder with a
    // very long path ends the test here.
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding creates the socket file, and closing the descriptor leaves it in place, so zip still
    // meets it.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(listener);

    add({"in/box"}, "Photos.zip", "", true);

    EXPECT_EQ(bytes("Photos.zip"), before) << "the archive was changed although zip failed";
    EXPECT_EQ(bytes("in/box/a.txt"), "a");
    EXPECT_TRUE(trashed().isEmpty());
    // The settings saved here bring their lock file beside them.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Photos.zip", "defaults.json", "defaults.json.lock", "in"}))
        << "the working copy was left behind";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Couldn’t add to Photos.zip");
    EXPECT_FALSE(notices[0].text.isEmpty());
}

// zip works on a copy beside the archive: where the volume has no room for
// it, nothing is added and the archive and the files stay as they were.
TEST_F(AddingToZipTest, AZipOnAVolumeWithoutRoomForItsCopyStaysAsItWas)
{
    const QString volume = temp.folder("volume");
    // Mounting needs privileges that an ordinary run lacks. The volume holds 1,048,576 bytes and
    // the archive takes about 700,000 of them, which leaves some 350,000, too few for a second
    // copy.
    if (::mount("tarnwick-test", QFile::encodeName(volume).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    QByteArray noise(700'000, Qt::Uninitialized);
    // Random bytes hardly compress, so the archive stays about as big as its content. The fixed
    // seed gives the same bytes on each run, and 700,000 / 4 = 175,000 numbers fill the array
    // exactly.
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    temp.file("content/noise.bin", noise);
    ProcessRunner::Options options;
    options.directory = temp / "content";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-q", temp / "volume/Big.zip", "noise.bin"}, options).status, 0);
    const QByteArray before = bytes("volume/Big.zip");
    temp.file("in/a.txt", "a");

    add({"in/a.txt"}, "volume/Big.zip", "", true);
    // The folder and the archive are read before the unmount, because a tmpfs loses its files with
    // it. The checks come afterwards, so the early return of the ASSERT among them can't skip the
    // unmount.
    const QStringList left = QDir(volume).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray after = bytes("volume/Big.zip");
    ::umount2(QFile::encodeName(volume).constData(), MNT_DETACH);

    EXPECT_EQ(left, QStringList{"Big.zip"}) << "the working copy was left behind";
    EXPECT_EQ(bytes("in/a.txt"), "a");
    EXPECT_TRUE(trashed().isEmpty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Couldn’t add to Big.zip");
    EXPECT_EQ(notices[0].text, "A working copy of “Big.zip” couldn't be made: No space left on device.");
    EXPECT_EQ(after, before);
}

TEST_F(AddingToZipTest, AnArchiveThatCannotBeListedIsNeitherWrittenNorAreTheDroppedFilesMoved)
{
    // The archive went away after the drop was aimed at it: zip would make a
    // new one there and the move would trash the files unasked.
    temp.file("in/a.txt", "a");
    add({"in/a.txt"}, "Gone.zip", "", true);

    EXPECT_FALSE(QFile::exists(temp / "Gone.zip")) << "an archive was made where none was";
    EXPECT_EQ(bytes("in/a.txt"), "a");
    EXPECT_TRUE(trashed().isEmpty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Couldn’t add to Gone.zip");
    EXPECT_FALSE(notices[0].text.isEmpty()) << "the listing's reason is not told";
    EXPECT_TRUE(prompter.confirmations.empty());
}

TEST_F(AddingToZipTest, AMovedEntryOfAnotherZipLeavesItOnlyOnceZipHasTakenItsCopy)
{
    makeZip("Other.zip", {"a.txt", "keep.txt"});
    // makeZip has removed the content folder, so the file is made again for bsdtar to pack.
    temp.file("content/a.txt", "a.txt");
    ProcessRunner::Options inContent;
    inContent.directory = temp / "content";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", {"--format", "7zip", "-cf", temp / "Other.7z", "a.txt"}, inContent)
                  .status,
              0);
    // The plain move comes last because it takes a.txt out of Other.zip, which the first two cases
    // still need. The 7-Zip entry is put into Photos.zip but stays in its own archive, although a
    // move is asked for.
    const struct {
        const char* name;
        QString entry;
        QString path;  // "docs/../.." makes zip's run fail
        bool move;
        // Whether Photos.zip holds the entry afterwards.
        bool added;
        // Whether the entry is gone from its own archive afterwards.
        bool leaves;
    } cases[] = {
        {"a copy", "Other.zip/a.txt", "", false, true, false},
        {"a failed add", "Other.zip/a.txt", "docs/../..", true, false, false},
        {"an entry of a 7-Zip archive", "Other.7z/a.txt", "seven", true, true, false},
        {"a move", "Other.zip/a.txt", "", true, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QFile::remove(temp / "Photos.zip");
        makeZip("Photos.zip", {"old.txt"});
        // The part before the first slash is the archive's name, so Other.zip/a.txt gives
        // Other.zip. Its bytes are kept to show later that nothing rewrote it.
        const QByteArray source = bytes(each.entry.section(u'/', 0, 0));
        const QUrl entry = url(each.entry);
        // zip needs a real file, so the entry is extracted first. The copy is what gets added
        // while the entry is named as the source, so a move has to remove the entry and keep the
        // copy out of the Trash.
        const QUrl copy = ArchiveBrowser::materialize(entry);
        ASSERT_NE(copy, entry);
        notices.clear();

        runTask(state().archives().addToArchive({copy}, url("Photos.zip"), each.path, each.move, {entry}));

        const QString added = each.path.isEmpty() ? "a.txt" : each.path + "/a.txt";
        EXPECT_EQ(members("Photos.zip").contains(added), each.added);
        if (each.added) {
            EXPECT_EQ(member("Photos.zip", added), "a.txt");
        }
        if (each.leaves) {
            EXPECT_EQ(members("Other.zip"), QStringList{"keep.txt"});
        } else {
            EXPECT_EQ(bytes(each.entry.section(u'/', 0, 0)), source) << "the entry's own archive changed";
        }
        EXPECT_TRUE(trashed().isEmpty()) << "an entry's extracted copy went to the Trash";
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back().title, !each.added ? QStringLiteral("Couldn’t add to Photos.zip")
                                        : each.move ? QStringLiteral("Moved to Photos.zip")
                                                    : QStringLiteral("Added to Photos.zip"));
    }
}

} // namespace
} // namespace tarnwick::test
