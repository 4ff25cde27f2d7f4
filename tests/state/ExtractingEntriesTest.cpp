/*
 * Checks that commands which give files to something outside the list hand on cached copies in
 * place of archive entries. extractingEntries takes URLs and a continuation: a list without
 * entries passes straight through, otherwise the extraction runs under the shared progress while
 * the test turns the event loop, and the continuation then gets the local list. Entries that fail
 * are left out and gathered in one alert; when nothing is left, the continuation does not run.
 * Later tests come in through the player, Quick Look, the clipboard and the pocket, and the last
 * one destroys the state while its request is under way.
 */
#include "actions/archives/ArchiveMembers.h"
#include "core/jobs/OperationProgress.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/CutMark.h"
#include "platform/process/ProcessRunner.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "state/FolderStateFixture.h"
#include "state/opening/OpeningCommands.h"
#include "state/opening/ViewHandlers.h"

#include <QDeadlineTimer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Lists are compared as path strings, which GoogleTest can print. Two URLs spelled differently but
// with the same local path count as equal.
std::vector<std::string> paths(const QList<QUrl>& urls)
{
    std::vector<std::string> list;
    for (const QUrl& url : urls)
        list.push_back(localPath(url).toStdString());
    return list;
}

// The scheme every command that hands files outside the list runs first,
// on real ZIP archives: entries become cached copies, with the shared
// progress and one alert for what failed.
class ExtractingEntriesTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        temp.file("src/beach.jpg", "sand");
        temp.file("src/2024/notes.txt", "n");
        ProcessRunner::Options options;
        options.directory = temp / "src";
        // With src as working directory the members are beach.jpg and 2024/notes.txt, without src
        // in front.
        ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Photos.zip", "beach.jpg", "2024"}, options).status,
                  0);
        temp.file("plain.txt", "p");
        temp.file("other.txt", "o");
    }

    // Runs the scheme and lets events run until its continuation ran or its
    // progress ended; answers what the continuation got.
    std::optional<QList<QUrl>> extract(const QList<QUrl>& urls)
    {
        std::optional<QList<QUrl>> got;
        state().opening().extractingEntries(urls, [&](const QList<QUrl>& local) { got = local; });
        const QDeadlineTimer deadline(20'000);
        // The loop also ends when the progress goes idle, because a list in which everything fails
        // does not reach the continuation. The result is then empty, which callers read as nothing
        // handed on.
        while (!got && state().progress().isRunning() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            // processEvents returns at once when nothing is queued; the short sleep keeps the loop
            // from spinning while the extraction runs elsewhere.
            QThread::msleep(10);
        }
        EXPECT_FALSE(state().progress().isRunning()) << "the progress did not finish";
        return got;
    }

    // The member's copy as the member cache hands it out (extracted first
    // when it is not there yet).
    QUrl cached(const QString& inner) const { return ArchiveBrowser::materialize(url("Photos.zip/" + inner)); }
};

// Photos.zip itself counts as an ordinary file; URLs below it are the entries. With nothing to
// extract the continuation runs inside the call, so got is set without a turn of the event loop.
TEST_F(ExtractingEntriesTest, AListWithoutEntriesGoesOnAtOnceWithoutProgress)
{
    const qint64 generation = state().progress().generation();
    const QList<QUrl> urls{url("plain.txt"), url("Photos.zip"), url("other.txt")};
    std::optional<QList<QUrl>> got;
    state().opening().extractingEntries(urls, [&](const QList<QUrl>& local) { got = local; });
    ASSERT_TRUE(got) << "the continuation waited";
    EXPECT_EQ(paths(*got), paths(urls));
    EXPECT_EQ(state().progress().generation(), generation);

    got.reset();
    // An empty list is handed on as an empty list, unlike a list that became empty because its
    // entries failed.
    state().opening().extractingEntries({}, [&](const QList<QUrl>& local) { got = local; });
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isEmpty());
}

TEST_F(ExtractingEntriesTest, EntriesAreReplacedByTheirCopiesInPlaceWithATitleForTheList)
{
    // What the list becomes is asked of the cache only once the scheme has
    // extracted it.
    const struct {
        QList<QUrl> urls;
        // A single URL gives the title its name. The second row gives the length of the whole
        // list, 3, although one of its URLs is an entry.
        QString title;
        std::function<QList<QUrl>()> local;
    } cases[] = {
        {{url("Photos.zip/beach.jpg")}, "Extracting beach.jpg", [&] { return QList<QUrl>{cached("beach.jpg")}; }},
        {{url("plain.txt"), url("Photos.zip/2024/notes.txt"), url("Photos.zip")},
         "Extracting 3 items",
         [&] { return QList<QUrl>{url("plain.txt"), cached("2024/notes.txt"), url("Photos.zip")}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        std::optional<QList<QUrl>> got;
        state().opening().extractingEntries(c.urls, [&](const QList<QUrl>& local) { got = local; });
        // Looked at before events are processed: the call has returned with the progress already
        // running and the continuation still to come.
        EXPECT_FALSE(got) << "an entry went on before it was extracted";
        EXPECT_TRUE(state().progress().isRunning());
        EXPECT_EQ(state().progress().title(), c.title);
        const QDeadlineTimer deadline(20'000);
        while (!got && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_TRUE(got);
        // Order counts here: in the second row the copy of notes.txt stands between plain.txt and
        // Photos.zip, where the entry stood.
        EXPECT_EQ(paths(*got), paths(c.local()));
        EXPECT_FALSE(state().progress().isRunning());
        EXPECT_EQ(state().alertText(), std::nullopt);
    }
    QFile copy(localPath(cached("beach.jpg")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "sand");
}

// Three URLs become two: the failed entry leaves no gap, and the others keep their order. The
// alert has a line per failure, hence no line break with one failure.
TEST_F(ExtractingEntriesTest, AFailingEntryIsOneAlertLineAndTheOthersGoOn)
{
    const std::optional<QList<QUrl>> got =
        extract({url("Photos.zip/missing.txt"), url("Photos.zip/beach.jpg"), url("plain.txt")});
    ASSERT_TRUE(got);
    EXPECT_EQ(paths(*got), paths({cached("beach.jpg"), url("plain.txt")}));
    ASSERT_TRUE(state().alertText());
    EXPECT_TRUE(state().alertText()->startsWith("missing.txt: ")) << state().alertText()->toStdString();
    EXPECT_FALSE(state().alertText()->contains(u'\n')) << state().alertText()->toStdString();
}

// Two kinds of failure, an entry absent from a good archive and an archive that cannot be read.
// Both are told under the entry's name and in the order of the request, so the second line begins
// with a.txt and not with Broken.zip.
TEST_F(ExtractingEntriesTest, WhenEveryURLFailsTheAlertListsThemAndNothingGoesOn)
{
    temp.file("Broken.zip", "this is no archive");
    const std::optional<QList<QUrl>> got = extract({url("Photos.zip/missing.txt"), url("Broken.zip/a.txt")});
    EXPECT_FALSE(got) << "the continuation ran with nothing";
    ASSERT_TRUE(state().alertText());
    const QStringList lines = state().alertText()->split(u'\n');
    ASSERT_EQ(lines.size(), 2) << state().alertText()->toStdString();
    EXPECT_TRUE(lines[0].startsWith("missing.txt: "));
    EXPECT_TRUE(lines[1].startsWith("a.txt: "));
}

TEST_F(ExtractingEntriesTest, ASecondRequestUsesTheCachedCopyAfterItsOwnProgress)
{
    ASSERT_TRUE(extract({url("Photos.zip/beach.jpg")}));
    // The archive is damaged behind an unchanged inode, size and time: only
    // the cache can still answer.
    struct stat before {};
    ASSERT_EQ(::stat(nativePath(temp / "Photos.zip").constData(), &before), 0);
    {
        QFile archive(temp / "Photos.zip");
        // ReadWrite opens the file without truncating it, and st_size bytes are written from the
        // start, so the same inode ends with the same size.
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
        ASSERT_EQ(archive.write(QByteArray(qsizetype(before.st_size), 'x')), qint64(before.st_size));
    }
    // The write has moved the modification time, so both times are put back to the nanosecond. The
    // file is closed by then; a flush after this step would move the time again.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(temp / "Photos.zip").constData(), times, 0), 0);

    const qint64 generation = state().progress().generation();
    const std::optional<QList<QUrl>> again = extract({url("Photos.zip/beach.jpg")});
    ASSERT_TRUE(again);
    EXPECT_EQ(paths(*again), paths({cached("beach.jpg")}));
    // The request goes through a progress of its own even though the copy is there: exactly one
    // more generation.
    EXPECT_EQ(state().progress().generation(), generation + 1);
    // The archive is now nothing but x bytes, so extracting from it again would have ended in an
    // alert.
    EXPECT_EQ(state().alertText(), std::nullopt);
}

// The two commands treat an empty list differently: the player's handler is not called, while the
// handler of Quick Look gets the empty list.
TEST_F(ExtractingEntriesTest, PlayerAndQuickLookGetCopiesAndTheirOwnEmptyListAnswers)
{
    QList<QUrl> played;
    std::optional<QList<QUrl>> looked;
    state().handlers().setSequencePlayerHandler([&](const QUrl& url, AppState&) { played.append(url); });
    state().handlers().setQuickLookHandler([&](const QList<QUrl>& urls) { looked = urls; });

    state().playSequence({});
    EXPECT_TRUE(played.isEmpty());
    state().quickLook({});
    ASSERT_TRUE(looked);
    EXPECT_TRUE(looked->isEmpty());

    state().playSequence({url("Photos.zip/beach.jpg"), url("plain.txt")});
    const QDeadlineTimer deadline(20'000);
    while (played.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    // Two URLs were asked for, but one has been played when the loop stops: the first, as its
    // extracted copy.
    EXPECT_EQ(paths(played), paths({cached("beach.jpg")}));
}

// Copy, Cut and Put in Pocket hand on the extracted copies, never the
// entries' archive URLs that nothing outside the list can open.
TEST_F(ExtractingEntriesTest, CopyCutAndPocketHandOnTheExtractedCopies)
{
    // Makes no check of its own: after 20 seconds it just returns, and the expectations that
    // follow fail with the values they find.
    const auto waitFor = [](const std::function<bool()>& done) {
        const QDeadlineTimer deadline(20'000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    };
    const QList<QUrl> chosen{url("Photos.zip/beach.jpg"), url("plain.txt")};
    // cached makes the copy here, before the commands run, since the waits need the expected
    // paths. What is tested is which paths are handed on.
    const std::vector<std::string> local = paths({cached("beach.jpg"), url("plain.txt")});

    // Another file is marked as cut under the present change count, so the copy that follows has a
    // cut to forget.
    CutMark::shared().mark({url("other.txt")}, Clipboard::changeCount());
    state().opening().copyToPasteboard(chosen);
    waitFor([&] { return paths(Clipboard::pasteboardFileURLs()) == local; });
    EXPECT_EQ(paths(Clipboard::pasteboardFileURLs()), local);
    EXPECT_FALSE(CutMark::shared().isCut(url("other.txt"))) << "a copy forgets the cut";
    EXPECT_FALSE(CutMark::shared().isCut(cached("beach.jpg")));

    // The clipboard still holds the same paths from the copy; without emptying it, the check after
    // the cut could pass on the old contents.
    QGuiApplication::clipboard()->clear();
    state().opening().copyToPasteboard(chosen, true);
    // The paths look the same for a copy and a cut, so the mark on plain.txt is what shows that
    // the cut went through.
    waitFor([&] { return CutMark::shared().isCut(url("plain.txt")); });
    EXPECT_EQ(paths(Clipboard::pasteboardFileURLs()), local);
    EXPECT_TRUE(CutMark::shared().isCut(url("plain.txt")));
    // The mark has to carry the change count the clipboard has now; an older count would belong to
    // contents since replaced.
    EXPECT_TRUE(CutMark::shared().isCurrent(Clipboard::changeCount()));
    // The mark is shared, so it would otherwise stay set for the pocket step and for later tests.
    CutMark::shared().clear();

    state().opening().putInPocket(chosen, 1);
    const QString pocket = localPath(state().shelf().pocketFolder(1));
    waitFor([&] { return QFile::exists(pocket + "/beach.jpg") && QFile::exists(pocket + "/plain.txt"); });
    QFile copied(pocket + "/beach.jpg");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "sand");
    EXPECT_TRUE(QFile::exists(pocket + "/plain.txt"));
}

// The second state is destroyed at the end of the inner block, right after its request, while ran
// outlives it and can record a late continuation.
TEST_F(ExtractingEntriesTest, AnExtractionThatEndsAfterTheStateIsGoneTouchesNothing)
{
    bool ran = false;
    {
        AppState gone(clock, defaults);
        gone.opening().extractingEntries({url("Photos.zip/beach.jpg")}, [&](const QList<QUrl>&) { ran = true; });
    }
    // The pool is drained first, so that a completion it has posted is in the queue when the
    // events are processed. The other way round the check could pass too early.
    workPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tarnwick::test
