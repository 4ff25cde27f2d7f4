/*
 * Runs the tag and pocket commands on real files in the active tab and checks the results on disk:
 * tags in the user.xdg.tags attribute, copies in the target folder. Side effects are made visible
 * by the fixture. A replaced beepSound counts refusals, and files slipped into the last pocket
 * show whether a command refreshed everything. The final cases make single items fail and follow
 * the count into the notice and the journal.
 */
#include "core/panes/PaneModel.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/sound/SystemBeep.h"
#include "remote/shelf/ShelfStore.h"
#include "state/FolderStateFixture.h"
#include "state/opening/OpeningCommands.h"
#include "state/shelf/PocketCommands.h"
#include "state/tags/TagCommands.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/xattr.h>

namespace tarnwick::test {
namespace {

// Refuses to create any entry whose name ends so, as a full or read-only
// folder would.
class RefusedCopies : public FileSystemFaults {
public:
    explicit RefusedCopies(QString ending) : ending_(std::move(ending)) {}
    // Zero lets the call go ahead. Only creating is refused, so reading or removing a file of that
    // name still works.
    int error(Call call, const QString& path) override
    {
        return call == Call::create && path.endsWith(ending_) ? EACCES : 0;
    }

private:
    QString ending_;
};

// The tags as the desktop's other programs read them; none when the
// attribute is absent.
std::optional<QByteArray> storedTags(const QString& path)
{
    char value[256];
    // Also negative when the value does not fit in the 256 bytes, so tests must keep their tag
    // lists short.
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "user.xdg.tags", value, sizeof value);
    if (size < 0)
        return std::nullopt;
    // The attribute is not terminated by a zero byte, so the length comes from the call.
    return QByteArray(value, size);
}

// The tag commands and unloading a pocket on the active tab's real files,
// with the alert sound counted.
class TagsAndPocketsTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        temp.file("Work/a.txt", "a");
        temp.file("Work/b.txt", "b");
        temp.file("Work/c.txt", "c");
        // beepSound is shared by the whole program. The old one is kept and put back in TearDown,
        // as the replacement captures this fixture and must not outlive it.
        previousBeep = beepSound;
        beepSound = [this] { ++beeps; };
    }
    void TearDown() override { beepSound = previousBeep; }

    void setTags(const QString& relative, const QByteArray& tags)
    {
        // Flag 0 creates the attribute or replaces an existing one, so a test may set tags twice
        // on one file.
        ASSERT_EQ(::setxattr(QFile::encodeName(temp / relative).constData(), "user.xdg.tags", tags.constData(),
                             size_t(tags.size()), 0),
                  0);
    }

    TabModel& active() { return *state().pane(state().activeSide()).activeTab(); }

    // Parks a file in the last pocket behind the shelf's back: refreshing
    // everything reloads the shelf, which then lists every parked file.
    void parkBehindTheShelfsBack()
    {
        // The running number gives each file a new name, so the pocket's size can be compared with
        // the counter.
        QFile file(localPath(state().shelf().pocketFolder(2)) + QStringLiteral("/parked %1.txt").arg(++parked));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // True when the shelf has been reloaded since the last parking. With two files parked and one
    // reload between them, the shelf lists 1 while parked is 2.
    bool refreshedEverything() { return state().shelf().slots()[2].size() == parked; }

    int beeps = 0;
    qsizetype parked = 0;
    std::function<void()> previousBeep;
};

TEST_F(TagsAndPocketsTest, ToggleAddsATagAllLackOrSomeLackAndTakesItFromAllThatHaveIt)
{
    setTags("Work/a.txt", "Red");
    setTags("Work/b.txt", "Blue,Red");
    show(active(), "Work", {"a.txt", "b.txt", "c.txt"});

    parkBehindTheShelfsBack();
    // b.txt has the tag while a.txt would lose it under a plain per-file flip. As c.txt lacks it,
    // the toggle adds for the whole selection.
    runTask(state().tags().toggleTag("Red"));
    EXPECT_TRUE(refreshedEverything());
    EXPECT_EQ(storedTags(temp / "Work/a.txt"), "Red");
    EXPECT_EQ(storedTags(temp / "Work/b.txt"), "Blue,Red") << "a file that has the tag is not written";
    EXPECT_EQ(storedTags(temp / "Work/c.txt"), "Red");

    // Now all three have the tag, so the same call removes it. Where it was the last one, the
    // attribute itself goes instead of staying behind empty.
    runTask(state().tags().toggleTag("Red"));
    EXPECT_EQ(storedTags(temp / "Work/a.txt"), std::nullopt);
    EXPECT_EQ(storedTags(temp / "Work/b.txt"), "Blue");
    EXPECT_EQ(storedTags(temp / "Work/c.txt"), std::nullopt);

    // Letter case counts: "red" is another tag.
    setTags("Work/a.txt", "Red");
    show(active(), "Work", {"a.txt"});
    runTask(state().tags().toggleTag("red"));
    EXPECT_EQ(storedTags(temp / "Work/a.txt"), "Red,red");
    EXPECT_EQ(beeps, 0);
}

TEST_F(TagsAndPocketsTest, ClearingRemovesEveryTagAndRefreshesAndOnlyAnEmptyToggleBeeps)
{
    setTags("Work/a.txt", "Red,Project");
    show(active(), "Work", {"a.txt", "c.txt"});
    parkBehindTheShelfsBack();
    runTask(state().tags().clearTags());
    EXPECT_EQ(storedTags(temp / "Work/a.txt"), std::nullopt);
    EXPECT_EQ(storedTags(temp / "Work/c.txt"), std::nullopt);
    EXPECT_TRUE(refreshedEverything()) << "clearing did not refresh";

    active().setSelection({});
    parkBehindTheShelfsBack();
    // Clearing with nothing selected is no error: it stays silent and still refreshes, unlike the
    // toggle below.
    runTask(state().tags().clearTags());
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(refreshedEverything()) << "an empty selection still refreshes";

    parkBehindTheShelfsBack();
    runTask(state().tags().toggleTag("Red"));
    EXPECT_EQ(beeps, 1);
    // Three files are parked by now but the shelf still lists two, which shows that the refused
    // toggle stopped before refreshing.
    EXPECT_FALSE(refreshedEverything()) << "a refused toggle refreshed";
}

TEST_F(TagsAndPocketsTest, UnloadingAPocketCopiesUnderFreeNamesAndBeepsWhereThereIsNoPlainFolder)
{
    QFile parked(localPath(state().shelf().pocketFolder(0)) + "/parked.txt");
    ASSERT_TRUE(parked.open(QIODevice::WriteOnly));
    parked.write("parked");
    parked.close();
    // The file was written past the shelf, which has to read the folder again before it can unload
    // it.
    state().shelf().reload();
    temp.folder("Drop");

    show(active(), "Work");
    // A list of found files has no folder to copy into. The unload must refuse with a beep and,
    // although it was told to empty the pocket, leave the file there.
    active().showList("Found", {url("Work/a.txt")});
    runTask(state().pockets().unloadPocket(0, true));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(parked.exists()) << "the pocket was touched";

    show(active(), "Drop");
    // False copies and keeps the pocket's file, so the second call meets the first one's result
    // and has to choose a free name.
    runTask(state().pockets().unloadPocket(0, false));
    runTask(state().pockets().unloadPocket(0, false));
    EXPECT_EQ(QDir(temp / "Drop").entryList(QDir::Files, QDir::Name),
              (QStringList{"parked (copy).txt", "parked.txt"}));
    EXPECT_TRUE(parked.exists());
    // True takes the file out of the pocket. Both earlier names are in use, so it arrives as
    // "parked (copy 2).txt".
    runTask(state().pockets().unloadPocket(0, true));
    EXPECT_FALSE(parked.exists());
    EXPECT_TRUE(QFile::exists(temp / "Drop/parked (copy 2).txt"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(TagsAndPocketsTest, APutThatSkipsItemsSaysHowManyInAFailedNotice)
{
    show(active(), "Work");
    const QString pocket = localPath(state().shelf().pocketFolder(0));
    // gone.txt does not exist: of three items two are copied and one is counted. The failure in
    // the middle must not stop b.txt.
    state().opening().putInPocket({url("Work/a.txt"), url("Work/gone.txt"), url("Work/b.txt")}, 0);
    ASSERT_TRUE(spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->text, "1 item couldn’t be copied.");
    EXPECT_EQ(QDir(pocket).entryList(QDir::Files, QDir::Name), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(state().shelf().slots()[0].size(), 2) << "the shelf was not reloaded";

    // Cleared so that the check at the end sees a notice from the second put, not the one left by
    // the first.
    state().setNotice(std::nullopt);
    state().opening().putInPocket({url("Work/c.txt")}, 0);
    ASSERT_TRUE(spinUntil([&] { return state().shelf().slots()[0].size() == 3; }));
    // A notice could follow the reload just waited for, so pending events run before its absence
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().notice()) << "a put that copied everything told of skipped items";
}

TEST_F(TagsAndPocketsTest, AnUnloadThatSkipsItemsSaysHowManyAndRecordsWhatWent)
{
    const QString pocket = localPath(state().shelf().pocketFolder(0));
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        QFile parked(pocket + "/" + name);
        ASSERT_TRUE(parked.open(QIODevice::WriteOnly));
    }
    state().shelf().reload();
    temp.folder("Drop");
    show(active(), "Drop");
    const qsizetype entries = OperationJournal::shared().entries().size();
    {
        // Limited to this scope so that the refusal covers the unload alone. The leading slash
        // matches the whole file name, not another name that merely ends in it.
        RefusedCopies refused("/two.txt");
        runTask(state().pockets().unloadPocket(0, false));
    }
    EXPECT_EQ(QDir(temp / "Drop").entryList(QDir::Files, QDir::Name), (QStringList{"one.txt", "three.txt"}));
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_EQ(state().notice()->text, "1 item couldn’t be copied.");
    // The record may arrive after the unload has ended, so the test waits for it. Counting from
    // the earlier size allows for entries already in the shared journal.
    ASSERT_TRUE(spinUntil([&] { return OperationJournal::shared().entries().size() == entries + 1; }));
    EXPECT_EQ(OperationJournal::shared().entries().first().items.size(), 2) << "only what went is recorded";
}

} // namespace
} // namespace tarnwick::test
