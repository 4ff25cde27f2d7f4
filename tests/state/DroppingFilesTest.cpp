/*
 * Drops lists of URLs on a target folder with a given set of drag keys and checks what then
 * happens on disk, in the archives and on the server. SetUp puts a counter behind the beep, a
 * script behind the prompter and a recorder behind the server actions, and it collects posted
 * notices, so a test reads the outcome from those members. The answer of dropFiles tells at once
 * whether the drop was taken; accepted work runs on after it, so the tests go through waitFor
 * before they look at results. Rows of a table share one fixture, hence the clearing and the
 * numbered names between rounds.
 */
#include "core/fileops/DropKeys.h"
#include "core/jobs/OperationProgress.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/RecordingServers.h"
#include "state/servers/Servers.h"
#include "state/transfers/TransferCommands.h"
#include "support/FileContents.h"
#include "support/RealRefusals.h"
#include "support/ScriptedPrompter.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// A notice reduced to the parts compared here. The defaulted equality takes in failed as well, so
// a plain refusal and a failure with the same words count as different.
struct Shown {
    QString title;
    QString text;
    bool failed = false;

    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and prints a Shown with it when
// a comparison fails, instead of dumping raw bytes.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << shown.title.toStdString() << " / " << shown.text.toStdString() << (shown.failed ? " (failed)" : "");
}

// The three flags are, in order, Ctrl, Shift and a drag that began in the application's own panes,
// as the names of the rows below bear out.
constexpr DropKeys none{};
constexpr DropKeys internal{false, false, true};
constexpr DropKeys ctrl{true, false, false};
constexpr DropKeys ctrlInternal{true, false, true};
constexpr DropKeys shift{false, true, false};
constexpr DropKeys shiftInternal{false, true, true};

// Drops on real folders and archives made with zip and bsdtar; the server
// side is recorded, the beep counted and the notices kept as posted.
class DroppingFilesTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        beepSound = [this] { ++beeps; };
        // A change that leaves no notice is skipped, so the list holds the posted ones in order,
        // including those that a later notice has replaced.
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.push_back({notice->title, notice->text, notice->failed});
        });
        // The bare pointer is taken before ownership moves into the servers object; it can be used
        // as long as that object keeps these actions.
        auto recording = std::make_unique<RecordingServers>();
        servers = recording.get();
        state().servers().setServerActions(std::move(recording));
        state().setPrompter(&prompter);

        temp.folder("dst");
        temp.file("src/a.txt", "a");
        temp.file("src/folder/inner/x.txt", "x");
        temp.file("Servers/Office.vlserver", "{}");
        temp.file("Servers/Lab.vlserver", "{}");
        temp.file("zipped/a.txt", "entry a");
        temp.file("zipped/docs/old.txt", "old");
        // Zipping the folder docs recursively stores an entry for the folder too, so A.zip has
        // three members: a.txt, docs/ and docs/old.txt. The test that drags an entry out counts on
        // that number.
        archive("A.zip", "/usr/bin/zip", {"-qr", temp / "A.zip", "a.txt", "docs"});
        archive("Photos.ZIP", "/usr/bin/zip", {"-qr", temp / "Photos.ZIP", "docs"});
        archive("Photos.7z", "/usr/bin/bsdtar", {"--format", "7zip", "-cf", temp / "Photos.7z", "a.txt"});
        temp.file("box/note.txt", "note");
        // The archive lies inside box, so dropping box into it would put a folder into something
        // it contains.
        archive("box/Inbox.zip", "/usr/bin/zip", {"-q", temp / "box/Inbox.zip", "a.txt"});
    }

    // The hook holds a lambda over this fixture; left in place, a later beep would write to a
    // counter that is gone.
    void TearDown() override { beepSound = nullptr; }

    // Packs with the zipped folder as working directory, so member names are relative, such as
    // docs/old.txt. A failed ASSERT_EQ leaves just this helper: the failure is recorded and SetUp
    // carries on.
    void archive(const QString& name, const QString& program, const QStringList& arguments)
    {
        ProcessRunner::Options options;
        options.directory = temp / "zipped";
        ASSERT_EQ(ProcessRunner::run(program, arguments, options).status, 0) << name.toStdString();
    }

    // A path below the saved-server file stands for an item on that server.
    QUrl office(const QString& path) const { return url("Servers/Office.vlserver/" + path); }

    // Every file under the folder with its bytes, the settings file and its
    // lock aside.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden and system entries are walked too, so a leftover temporary dot file shows up as a
        // difference. Folders get a key as well, which makes an added empty folder noticeable.
        QDirIterator walk(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (!path.endsWith("/defaults.json") && !path.endsWith("/defaults.json.lock"))
                files.insert(path, fileBytes(path));
        }
        return files;
    }

    // Lets the started work run until `done` holds and the progress is idle.
    void waitFor(const std::function<bool()>& done)
    {
        // Both conditions have to hold in the same look: a result can be on disk while the work is
        // still finishing, and an idle progress alone does not show that the result arrived. After
        // 30 seconds the failure is noted and the test goes on to its own checks.
        EXPECT_TRUE(spinUntil([&] { return done() && !state().progress().isRunning(); }, 30s))
            << "the drop's work did not end";
        deliverListings();
    }

    ScriptedPrompter prompter;
    RecordingServers* servers = nullptr;
    std::vector<Shown> notices;
    int beeps = 0;
};

// The rows fall into three groups: one beep, one notice, or silence. In the row with the subfolder
// src/a.txt could have been dropped alone, yet the whole drop is turned down because src/folder
// cannot go into its own inner folder.
TEST_F(DroppingFilesTest, RefusedDropsChangeNothingAndBeepOrTellAsTheCaseWants)
{
    const struct {
        const char* name;
        QList<QUrl> urls;
        QUrl folder;
        DropKeys keys;
        int beeps;
        // Empty means that no notice may appear. Together with a beep count of 0 it asks for
        // silence.
        std::optional<Shown> notice;
    } cases[] = {
        {"only a web link", {QUrl("https://example.com/page.html")}, url("dst"), internal, 1, {}},
        {"a folder into itself", {url("src/folder")}, url("src/folder"), shiftInternal, 0, {}},
        {"a folder into its subfolder", {url("src/a.txt"), url("src/folder")}, url("src/folder/inner"), none, 0, {}},
        {"a server's item into a ZIP folder",
         {url("src/a.txt"), office("notes.txt")},
         url("A.zip/docs"),
         internal,
         0,
         Shown{"Can’t add to the archive", "Copy the files from the server first.", true}},
        {"into a 7-Zip archive",
         {url("src/a.txt")},
         url("Photos.7z"),
         internal,
         0,
         Shown{"Can’t add to Photos.7z", "Dragging adds files to ZIP archives only.", false}},
        {"into a folder of a 7-Zip archive",
         {url("src/a.txt")},
         url("Photos.7z/sub"),
         shift,
         0,
         Shown{"Can’t add to Photos.7z", "Dragging adds files to ZIP archives only.", false}},
        {"an archive into a folder of itself", {url("A.zip")}, url("A.zip/docs"), internal, 1, {}},
        {"an archive's own entries into it", {url("A.zip/a.txt"), url("A.zip/docs/old.txt")}, url("A.zip/docs/"),
         internal, 1, {}},
        {"a folder into the archive it holds", {url("src/a.txt"), url("box")}, url("box/Inbox.zip"), shiftInternal,
         0, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QMap<QString, QByteArray> before = snapshot();
        const qint64 generation = state().progress().generation();
        beeps = 0;
        notices.clear();

        EXPECT_FALSE(state().transfers().dropFiles(each.urls, each.folder, each.keys));
        deliverListings();

        EXPECT_EQ(beeps, each.beeps);
        if (each.notice) {
            EXPECT_EQ(notices, std::vector<Shown>{*each.notice});
        } else {
            // The message is built just when the check fails, so front() is reached with a notice
            // in the list.
            EXPECT_TRUE(notices.empty()) << notices.front().title.toStdString();
        }
        EXPECT_EQ(snapshot(), before);
        // An equal generation also rules out work that began and has already ended, which
        // isRunning would not show.
        EXPECT_EQ(state().progress().generation(), generation) << "some work was started";
        // The calls are not cleared between rows: as no row may cause one, the list has to stay
        // empty to the end.
        EXPECT_TRUE(servers->calls.isEmpty()) << servers->calls.join(u'|').toStdString();
    }
}

// A drop into a ZIP moves with our own drag and no Ctrl. Shift on a drag from elsewhere still
// copies, since the source stays in the second row, and the title then says Added instead of
// Moved.
TEST_F(DroppingFilesTest, AZipNamedInCapitalsTakesTheDropAndOnlyOurOwnDragMovesIntoIt)
{
    const struct {
        const char* name;
        DropKeys keys;
        bool moved;
    } cases[] = {
        {"from our own panes", internal, true},
        {"from elsewhere, with Shift", shift, false},
        {"ours, with Ctrl", ctrlInternal, false},
    };
    int round = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The counter gives new1.txt to new3.txt. Photos.ZIP keeps the members of earlier rounds,
        // so a repeated name would already be in it.
        const QString name = QStringLiteral("new%1.txt").arg(++round);
        temp.file("src/" + name, "new");
        notices.clear();

        // The target ends in a slash, yet the member has to come out as docs/new1.txt with a
        // single one.
        EXPECT_TRUE(state().transfers().dropFiles({url("src/" + name)}, url("Photos.ZIP/docs/"), each.keys));
        waitFor([&] { return !notices.empty(); });

        EXPECT_TRUE(archiveMembers(temp / "Photos.ZIP").contains("docs/" + name));
        EXPECT_EQ(QFile::exists(temp / "src/" + name), !each.moved);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], (Shown{(each.moved ? "Moved to Photos.ZIP" : "Added to Photos.ZIP"), name, false}));
    }
    EXPECT_EQ(beeps, 0);
}

// A move between archives changes both: a.txt joins Photos.ZIP and A.zip goes from three members
// to two.
TEST_F(DroppingFilesTest, AnEntryOfAnotherZipDraggedInLeavesItsOwnArchive)
{
    EXPECT_TRUE(state().transfers().dropFiles({url("A.zip/a.txt")}, url("Photos.ZIP"), internal));
    // The notice alone would not show that the source archive was rewritten, so the wait also asks
    // for fewer than the three members A.zip began with.
    waitFor([&] { return !notices.empty() && archiveMembers(temp / "A.zip").size() < 3; });

    EXPECT_EQ(archiveMembers(temp / "Photos.ZIP"), (QStringList{"a.txt", "docs/", "docs/old.txt"}));
    EXPECT_EQ(archiveMembers(temp / "A.zip"), (QStringList{"docs/", "docs/old.txt"}));
    EXPECT_EQ(notices.back(), (Shown{"Moved to Photos.ZIP", "a.txt", false}));
}

// Across volumes our own drag moves unless Ctrl is held, and a drag from elsewhere copies unless
// Shift is held. On one volume a drag from elsewhere moves unless Ctrl is held.
TEST_F(DroppingFilesTest, DropsBetweenVolumesMoveWhenTheDragIsOursAndCopyWhenItCameFromElsewhere)
{
    const std::unique_ptr<QTemporaryDir> other = folderOnAnotherVolume(temp.path());
    if (!other)
        GTEST_SKIP() << "no second volume to write to (/dev/shm is on this one or missing)";
    const struct {
        const char* name;
        bool across;
        DropKeys keys;
        bool moved;
    } cases[] = {
        {"ours, across volumes", true, internal, true},
        {"from elsewhere, across volumes", true, none, false},
        {"from elsewhere, across volumes, Shift", true, shift, true},
        {"ours, across volumes, Ctrl", true, ctrlInternal, false},
        {"from elsewhere, one volume", false, none, true},
        {"from elsewhere, one volume, Ctrl", false, ctrl, false},
    };
    int round = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Round 1 goes from from1 into dst/1, round 2 from from2 into dst/2, so no round meets
        // files of another. The parent folder decides whether the drop crosses volumes.
        const QString from = (each.across ? other->path() : temp.path()) + QStringLiteral("/from%1").arg(++round);
        const QString into = temp.folder(QStringLiteral("dst/%1").arg(round));
        QDir().mkpath(from);
        for (const QString& name : {QStringLiteral("one.txt"), QStringLiteral("two.txt")}) {
            // Each file holds its own name, so the byte check below would notice swapped contents.
            // Leaving the loop body closes it, which puts the bytes on disk before the drop.
            QFile file(from + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) > 0);
        }

        EXPECT_TRUE(state().transfers().dropFiles({fileURL(from + "/one.txt"), fileURL(from + "/two.txt")},
                                                  fileURL(into), each.keys));
        // The targets can exist before the sources are gone; the idle progress that waitFor also
        // needs puts the checks of the sources after the end of the move.
        waitFor([&] { return QFile::exists(into + "/one.txt") && QFile::exists(into + "/two.txt"); });

        EXPECT_EQ(fileBytes(into + "/two.txt"), "two.txt");
        EXPECT_EQ(QFile::exists(from + "/one.txt"), !each.moved);
        EXPECT_EQ(QFile::exists(from + "/two.txt"), !each.moved);
    }
}

// A move needs both ends on one server and no Ctrl. The other three rows end in an upload that
// keeps the source, even where Shift is held.
TEST_F(DroppingFilesTest, ServerItemsMoveOnlyOnTheirOwnServerAndWithoutCtrl)
{
    const struct {
        const char* name;
        QList<QUrl> urls;
        QUrl folder;
        DropKeys keys;
        QStringList calls;
    } cases[] = {
        {"on its own server", {office("notes.txt")}, office("sub"), none, {"move notes.txt into sub"}},
        {"on its own server, Ctrl", {office("notes.txt")}, office("sub"), ctrl, {"upload notes.txt into sub"}},
        {"from another server, Shift",
         {url("Servers/Lab.vlserver/notes.txt")},
         office("sub"),
         shiftInternal,
         {"upload notes.txt into sub"}},
        {"a local file onto a server, Shift", {url("src/a.txt")}, office("sub"), shiftInternal,
         {"upload a.txt into sub"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        servers->calls.clear();
        EXPECT_TRUE(state().transfers().dropFiles(each.urls, each.folder, each.keys));
        // Waits for the number of calls and not their text, so a wrong call is reported by the
        // comparison below instead of by a timeout.
        waitFor([&] { return servers->calls.size() == each.calls.size(); });
        EXPECT_EQ(servers->calls, each.calls);
        EXPECT_EQ(fileBytes(temp / "src/a.txt"), "a") << "a local source left";
    }
}

// One server item in the list turns the whole drop into a copy: Shift would ask for a move, but
// src/a.txt has to stay. The server item goes through its own files call, and the wait looks for
// the local copy alone because the server side is a recording.
TEST_F(DroppingFilesTest, LocalFilesDroppedWithServerItemsOnALocalFolderAreCopiedEvenWithShift)
{
    EXPECT_TRUE(state().transfers().dropFiles({office("notes.txt"), url("src/a.txt")}, url("dst"), shiftInternal));
    waitFor([&] { return QFile::exists(temp / "dst/a.txt"); });

    EXPECT_EQ(servers->calls, QStringList{"files notes.txt into dst"});
    EXPECT_EQ(fileBytes(temp / "dst/a.txt"), "a");
    EXPECT_EQ(fileBytes(temp / "src/a.txt"), "a") << "the local file was moved";
}

} // namespace
} // namespace tarnwick::test
