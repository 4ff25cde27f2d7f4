/*
 * Changes real folders on disk and counts the callbacks of three kinds of folder watcher. A test
 * prepares a temporary folder, builds a watcher around a counting lambda, makes its change and
 * then spins the event loop until the count moves or a quiet time has passed. Content that must
 * not count is made before the watcher, and counters are declared ahead of the watchers that write
 * to them. The table-driven tests reuse one body for several kinds of watcher or change. Whether
 * the application is active and how many watches the process may hold are shared by the whole
 * process, so tests that depend on them take extra steps.
 */
#include "core/listing/CloudFolderWatcher.h"
#include "core/listing/DirectoryWatcher.h"
#include "core/listing/FolderTreeWatcher.h"
#include "platform/files/InotifyWatch.h"
#include "support/ByteFiles.h"
#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Long enough for any callback a change has caused to have come.
constexpr auto kQuiet = 1s;
// Generous bound for a callback that should come.
constexpr auto kArrives = 5s;
// A FrontmostTimer tick plus room for a loaded machine.
constexpr auto kTimerArrives = 20s;

// Asks about the whole application, not one window, so an activation by an earlier test shows here
// too. It also serves as the predicate for spinUntil.
bool isActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Makes the application the active one by activating one of its windows.
// Nothing makes it inactive again, so the tests that need it in the
// background skip when an earlier test in the same process brought it forward.
bool bringToFront(QWindow& window)
{
    window.show();
    window.requestActivate();
    // Activation is only requested above and is granted through the event loop, so the state has
    // to be awaited. The result is false when it has not come within five seconds, which is why
    // callers assert on it.
    return spinUntil(isActive, kArrives);
}

// Throws on failure, so that a change that never happened ends the test instead of passing for a
// callback that failed to come.
void rename(const QString& from, const QString& to)
{
    if (!QDir().rename(from, to))
        throw std::runtime_error("cannot rename " + from.toStdString());
}

// Changes the content of a file without touching the entries of its folder, provided the file
// exists already; a missing one would be created. The file is closed on return, so the bytes have
// been handed to the system before the caller starts to wait.
void append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Lets one test body drive watchers of unrelated classes. The shared_ptr<void> remembers how to
// destroy the concrete watcher it was made from, so resetting it runs the right destructor.
struct WatcherKind {
    const char* name;
    std::function<std::shared_ptr<void>(const QString& folder, std::function<void()> onChange)> make;
};

// The order matters: AFolderThatCannotBeWatchedNeverCallsBack takes the first two by index.
// CloudFolderWatcher must not move into those places, as it calls back on activation even for a
// missing folder.
const WatcherKind kWatcherKinds[] = {
    {"DirectoryWatcher",
     [](const QString& folder, std::function<void()> onChange) -> std::shared_ptr<void> {
         return std::make_shared<DirectoryWatcher>(QUrl::fromLocalFile(folder), std::move(onChange));
     }},
    {"FolderTreeWatcher",
     [](const QString& folder, std::function<void()> onChange) -> std::shared_ptr<void> {
         // False means no file events, so a mere change of attributes gives no callback;
         // AttributeChangesCountOnlyWithFileEvents covers both settings.
         return std::make_shared<FolderTreeWatcher>(folder, false, std::move(onChange));
     }},
    {"CloudFolderWatcher",
     [](const QString& folder, std::function<void()> onChange) -> std::shared_ptr<void> {
         return std::make_shared<CloudFolderWatcher>(QUrl::fromLocalFile(folder), std::move(onChange));
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WatcherKind. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const WatcherKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The name becomes part of the test's name, so each kind needs a unique one without spaces or
// punctuation.
std::string kindName(const testing::TestParamInfo<WatcherKind>& info)
{
    return info.param.name;
}

class EveryWatcherTest : public testing::TestWithParam<WatcherKind> {
protected:
    // As a member of the fixture it outlives the watchers a test body holds in local variables.
    TempFolder temp;
};

} // namespace

TEST(DirectoryWatcherTest, ABurstOfNewFilesGivesOneCallback)
{
    TempFolder temp;
    int calls = 0;
    DirectoryWatcher watcher(QUrl::fromLocalFile(temp.path()), [&calls] { ++calls; });

    // The event loop does not run between these writes, so all ten changes are made before the
    // test first waits.
    for (int i = 0; i < 10; ++i)
        temp.file(QStringLiteral("file %1.txt").arg(i), "x");
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
    // The wait above ends at the first callback. Only a further quiet second can show that no
    // second one follows.
    runEventLoop(kQuiet);
    EXPECT_EQ(calls, 1);

    // A change after the callback starts a new wait.
    temp.file("later.txt");
    EXPECT_TRUE(spinUntil([&] { return calls == 2; }, kArrives));
    runEventLoop(kQuiet);
    EXPECT_EQ(calls, 2);
}

namespace {

// One change to the folder "watched". The first function runs before the watcher exists, so what
// it makes is not reported; the second runs while the watcher is alive. Both get the temporary
// root, where "watched" and "outside" already exist.
struct FolderChange {
    const char* name;
    std::function<void(const TempFolder&)> prepare;
    std::function<void(const TempFolder&)> act;
};

void PrintTo(const FolderChange& change, std::ostream* out)
{
    *out << change.name;
}

// Stands in where a change needs no starting content, since calling an empty std::function would
// throw.
void nothing(const TempFolder&) {}

// Names end up in test names, so they are plain words run together. The two move cases cross
// between "outside" and "watched", so the watched folder sees just one half of the rename, while
// RenameFile has both halves inside. The last three cases touch the watched folder itself rather
// than adding or renaming an entry in it.
const FolderChange kEntryChanges[] = {
    {"CreateFile", nothing, [](const TempFolder& t) { t.file("watched/new.txt"); }},
    {"DeleteFile", [](const TempFolder& t) { t.file("watched/old.txt"); },
     [](const TempFolder& t) { QFile::remove(t / "watched/old.txt"); }},
    {"RenameFile", [](const TempFolder& t) { t.file("watched/old.txt"); },
     [](const TempFolder& t) { rename(t / "watched/old.txt", t / "watched/new.txt"); }},
    {"MakeFolder", nothing, [](const TempFolder& t) { t.folder("watched/sub"); }},
    {"RemoveFolder", [](const TempFolder& t) { t.folder("watched/sub"); },
     [](const TempFolder& t) { QDir().rmdir(t / "watched/sub"); }},
    {"MoveEntryIn", [](const TempFolder& t) { t.file("outside/item"); },
     [](const TempFolder& t) { rename(t / "outside/item", t / "watched/item"); }},
    {"MoveEntryOut", [](const TempFolder& t) { t.file("watched/item"); },
     [](const TempFolder& t) { rename(t / "watched/item", t / "outside/item"); }},
    {"ChangeFolderPermissions", nothing,
     [](const TempFolder& t) { QFile::setPermissions(t / "watched", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
    {"DeleteWatchedFolder", [](const TempFolder& t) { t.file("watched/inner/item"); },
     [](const TempFolder& t) { QDir(t / "watched").removeRecursively(); }},
    {"RenameWatchedFolder", nothing, [](const TempFolder& t) { rename(t / "watched", t / "renamed"); }},
};

class DirectoryWatcherChangeTest : public testing::TestWithParam<FolderChange> {
protected:
    TempFolder temp;
};

} // namespace

TEST_P(DirectoryWatcherChangeTest, CallsBack)
{
    temp.folder("watched");
    temp.folder("outside");
    GetParam().prepare(temp);
    int calls = 0;
    // Built after the preparation, so that the files made there cannot satisfy the wait below.
    DirectoryWatcher watcher(QUrl::fromLocalFile(temp / "watched"), [&calls] { ++calls; });

    GetParam().act(temp);
    // Asks for at least one callback, not exactly one, because a change such as a recursive
    // removal is made of several steps.
    EXPECT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
}

INSTANTIATE_TEST_SUITE_P(EntryChanges, DirectoryWatcherChangeTest, testing::ValuesIn(kEntryChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes two changes that leave the folder's own list of entries alone, a new file one level down
// and more bytes in an existing file. The tree and cloud watchers must report both and the
// directory watcher neither.
TEST(FolderWatcherTest, OnlyTheTreeWatchersSeeBelowTheFolderOwnEntries)
{
    TempFolder temp;
    temp.folder("sub");
    temp.file("existing.txt", "old");
    int local = 0;
    int tree = 0;
    int cloud = 0;
    // All three share the kernel's watch of the folder, each with its own events.
    DirectoryWatcher localWatcher(QUrl::fromLocalFile(temp.path()), [&local] { ++local; });
    FolderTreeWatcher treeWatcher(temp.path(), false, [&tree] { ++tree; });
    CloudFolderWatcher cloudWatcher(QUrl::fromLocalFile(temp.path()), [&cloud] { ++cloud; });

    temp.file("sub/new.txt");
    EXPECT_TRUE(spinUntil([&] { return tree > 0 && cloud > 0; }, kArrives));
    // Lets late callbacks of the first change run out, so that they are not counted for the second
    // one after the reset.
    runEventLoop(kQuiet);

    tree = cloud = 0;
    append(temp / "existing.txt", "more");
    EXPECT_TRUE(spinUntil([&] { return tree > 0 && cloud > 0; }, kArrives));
    runEventLoop(kQuiet);
    // This counter is not reset between the two changes, so the check covers both.
    EXPECT_EQ(local, 0);
}

// The cloud watcher is left out because it calls back on activation whether or not its folder
// exists.
TEST(FolderWatcherTest, AFolderThatCannotBeWatchedNeverCallsBack)
{
    const struct {
        const char* what;
        bool isFile;
    } places[] = {{"missing folder", false}, {"regular file", true}};

    for (const WatcherKind& kind : {kWatcherKinds[0], kWatcherKinds[1]}) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(kind.name) + " on a " + place.what);
            TempFolder temp;
            const QString path = temp / "place";
            if (place.isFile)
                temp.file("place");
            int calls = 0;
            // The watcher stays alive to the end of the loop body, so it is there while the folder
            // and file are made at its path.
            auto watcher = kind.make(path, [&calls] { ++calls; });

            // Whatever appears at the place later is not watched either.
            QFile::remove(path);
            // In the regular file case the file has to be removed first, or no folder could be
            // made under its name.
            temp.folder("place/sub");
            temp.file("place/new.txt");
            runEventLoop(kQuiet);
            EXPECT_EQ(calls, 0);
        }
    }
}

// Both watchers see the same changes. The kept one is the control: its next callback proves that
// the second change was reported, so silence from the released one comes from its release.
TEST_P(EveryWatcherTest, ReleasedWithACallbackWaitingNeverCallsBack)
{
    int kept = 0;
    int released = 0;
    auto keptWatcher = GetParam().make(temp.path(), [&kept] { ++kept; });
    auto releasedWatcher = GetParam().make(temp.path(), [&released] { ++released; });

    temp.file("first");
    ASSERT_TRUE(spinUntil([&] { return kept > 0; }, kArrives));
    // A second change while the first is still being gathered leaves a
    // callback waiting in both watchers; one of them goes before it is due.
    temp.file("second");
    runEventLoop(100ms);
    // Both counts are read right before the release with no event loop in between, so no callback
    // can slip in unnoticed.
    const int beforeRelease = released;
    const int keptBefore = kept;
    releasedWatcher.reset();
    EXPECT_TRUE(spinUntil([&] { return kept > keptBefore; }, kArrives));
    runEventLoop(kQuiet);
    EXPECT_EQ(released, beforeRelease);

    // The folder's watch outlives one of the watchers that shared it.
    const int keptAfter = kept;
    temp.file("third");
    EXPECT_TRUE(spinUntil([&] { return kept > keptAfter; }, kArrives));
}

// Dropping the only reference inside the callback destroys the watcher while its own call is still
// running.
TEST_P(EveryWatcherTest, MayBeReleasedByItsOwnCallback)
{
    int calls = 0;
    std::shared_ptr<void> watcher;
    watcher = GetParam().make(temp.path(), [&] {
        ++calls;
        // Has to stay the last statement: the closure belongs to the watcher, so its captured
        // references may be gone after this.
        watcher.reset();
    });

    temp.file("first");
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
    temp.file("second");
    runEventLoop(kQuiet);
    EXPECT_EQ(calls, 1);
}

// Runs each test of the fixture once per kind, under names such as
// Kinds/EveryWatcherTest.MayBeReleasedByItsOwnCallback/CloudFolderWatcher.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryWatcherTest, testing::ValuesIn(kWatcherKinds), kindName);

TEST(FolderTreeWatcherTest, FollowsFoldersAsTheyComeAndGo)
{
    TempFolder temp;
    temp.folder("tree/old/deep");
    temp.folder("outside/arriving/inner");
    int calls = 0;
    FolderTreeWatcher watcher(temp / "tree", false, [&calls] { ++calls; });

    // The steps build on one another and must keep their order: the folder moved in is later moved
    // within the tree, and "tree/old" is filled before it is moved out.
    const struct {
        const char* what;
        std::function<void()> act;
        bool callsBack;
    } steps[] = {
        {"file in a folder that existed at the start", [&] { temp.file("tree/old/deep/a"); }, true},
        {"new folder", [&] { temp.folder("tree/new"); }, true},
        {"file in the new folder", [&] { temp.file("tree/new/a"); }, true},
        {"folders made at once below the new folder", [&] { temp.folder("tree/new/x/y/z"); }, true},
        {"file at the bottom of those", [&] { temp.file("tree/new/x/y/z/a"); }, true},
        {"folder moved in", [&] { rename(temp / "outside/arriving", temp / "tree/arrived"); }, true},
        {"file in the moved-in folder", [&] { temp.file("tree/arrived/inner/a"); }, true},
        {"folder moved within", [&] { rename(temp / "tree/arrived", temp / "tree/new/arrived"); }, true},
        {"file in it at its new place", [&] { temp.file("tree/new/arrived/inner/b"); }, true},
        {"folder moved out", [&] { rename(temp / "tree/old", temp / "outside/left"); }, true},
        {"file in the moved-out folder", [&] { temp.file("outside/left/deep/b"); }, false},
        {"folder deleted and made again", [&] {
             // Removal and remaking happen without the event loop in between, so the path looks
             // unchanged afterwards although it is a different folder. The next step shows whether
             // the new one is watched.
             QDir(temp / "tree/new").removeRecursively();
             temp.folder("tree/new");
         }, true},
        {"file in the folder made again", [&] { temp.file("tree/new/c"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        calls = 0;
        step.act();
        if (step.callsBack) {
            EXPECT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
            runEventLoop(700ms); // past a trailing callback
        } else {
            // An inotify watch follows the folder and not its path, so a folder moved out would
            // keep reporting unless its watch is dropped. Silence can only be shown by waiting out
            // the full time.
            runEventLoop(kQuiet);
            EXPECT_EQ(calls, 0);
        }
    }
}

// Folders whose names are not UTF-8 are watched by their bytes, those there
// at the start and those that come with a folder inside made at once.
TEST(FolderTreeWatcherTest, FollowsFoldersWhoseNamesAreNotUtf8)
{
    TempFolder temp;
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    files.makeFolder(kLatin1Folder + QByteArray("/inner"));
    int calls = 0;
    FolderTreeWatcher watcher(temp.path(), false, [&calls] { ++calls; });

    // The byte 0xE9 would begin a three-byte sequence in UTF-8, and the "w" after it cannot
    // continue one, so the name is not valid UTF-8.
    const QByteArray arriving = QByteArray(kLatin1Folder) + "/n\xe9w";
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"file in a folder that existed at the start",
         [&] { files.write(kLatin1Folder + QByteArray("/inner/a"), ""); }},
        {"new folder with one inside", [&] {
             // Both folders exist before the event loop runs again. A watch set on the outer one
             // only then gets no event for the inner one, which has to be found by looking inside.
             files.makeFolder(arriving);
             files.makeFolder(arriving + "/\xe9");
         }},
        {"file at the bottom of those", [&] { files.write(arriving + "/\xe9/b", ""); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        calls = 0;
        step.act();
        EXPECT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
        runEventLoop(700ms); // past a trailing callback
    }
}

TEST(FolderTreeWatcherTest, ABurstGivesAtMostALeadingAndATrailingCallback)
{
    TempFolder temp;
    temp.folder("sub");
    int calls = 0;
    FolderTreeWatcher watcher(temp.path(), false, [&calls] { ++calls; });

    for (int i = 0; i < 10; ++i)
        temp.file(QStringLiteral("sub/file %1.txt").arg(i), "x");
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
    runEventLoop(kQuiet);
    // Together with the wait above this allows one or two callbacks for the ten files.
    EXPECT_LE(calls, 2);
}

TEST(FolderTreeWatcherTest, AttributeChangesCountOnlyWithFileEvents)
{
    for (const bool fileEvents : {true, false}) {
        SCOPED_TRACE(fileEvents ? "with file events" : "without file events");
        TempFolder temp;
        const QString file = temp.file("sub/item.txt");
        int calls = 0;
        FolderTreeWatcher watcher(temp.path(), fileEvents, [&calls] { ++calls; });

        // Alters only the file's mode, neither its content nor any folder entry.
        QFile::setPermissions(file, QFile::ReadOwner);
        runEventLoop(kQuiet);
        // Compares in both directions: with file events a callback must have come, without them
        // none may have.
        EXPECT_EQ(calls > 0, fileEvents);
    }
}

TEST(FolderTreeWatcherTest, AfterLostEventsWatchesTheTreeAfresh)
{
    QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
    // Zero stands for a limit that could not be read and leads to the skip below, as does a limit
    // that would need more than 100000 files.
    const int queueLength = limitFile.open(QIODevice::ReadOnly) ? limitFile.readAll().trimmed().toInt() : 0;
    if (queueLength <= 0 || queueLength > 100000)
        GTEST_SKIP() << "the kernel's event queue is too long to fill here";
    TempFolder temp;
    temp.folder("busy");
    int calls = 0;
    FolderTreeWatcher watcher(temp.path(), false, [&calls] { ++calls; });

    // More events than the kernel keeps, so the new folder's one is lost.
    for (int i = 0; i <= queueLength; ++i)
        temp.file(QStringLiteral("busy/%1").arg(i));
    // Made while the queue is already full. With a limit of 16384, for example, the loop above has
    // created 16385 files without running the event loop.
    temp.folder("late");
    ASSERT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
    runEventLoop(kQuiet);

    // The callback so far only tells that something happened. A file inside "late" is reported
    // only if that folder has come under watch, although its own event was lost.
    calls = 0;
    temp.file("late/item");
    EXPECT_TRUE(spinUntil([&] { return calls > 0; }, kArrives));
}

TEST(CloudFolderWatcherTest, StaysQuietInTheBackground)
{
    // The application stays active once a case made it so: then the case
    // runs alone in a fresh copy of the program.
    if (isActive() && test::ranInFreshCopy())
        return;
    TempFolder temp;
    int calls = 0;
    CloudFolderWatcher watcher(QUrl::fromLocalFile(temp.path()), [&calls] { ++calls; });

    // Longer than the timer's interval.
    runEventLoop(14s);
    // Nothing in the folder changes either, so a callback here could only have come from the timer
    // or an activation.
    EXPECT_EQ(calls, 0);
}

TEST(CloudFolderWatcherTest, CallsBackWhenTheApplicationBecomesActive)
{
    // The application stays active once a case made it so: then the case
    // runs alone in a fresh copy of the program.
    if (isActive() && test::ranInFreshCopy())
        return;
    TempFolder temp;
    int calls = 0;
    int callsOfMissing = 0;
    CloudFolderWatcher watcher(QUrl::fromLocalFile(temp.path()), [&calls] { ++calls; });
    CloudFolderWatcher watcherOfMissing(QUrl::fromLocalFile(temp / "missing"), [&callsOfMissing] { ++callsOfMissing; });

    QWindow window;
    ASSERT_TRUE(bringToFront(window));
    runEventLoop(kQuiet);
    EXPECT_EQ(calls, 1);
    // The folder that does not exist gets its callback too, so activation does not depend on a
    // working watch.
    EXPECT_EQ(callsOfMissing, 1);
}

TEST(CloudFolderWatcherTest, CallsBackRegularlyWhileTheApplicationIsActive)
{
    TempFolder temp;
    int calls = 0;
    CloudFolderWatcher watcher(QUrl::fromLocalFile(temp.path()), [&calls] { ++calls; });
    QWindow window;
    ASSERT_TRUE(bringToFront(window));
    // Lets the callback of the activation itself pass, so that the count taken next is exceeded
    // only by a later one.
    runEventLoop(kQuiet);

    const int afterActivation = calls;
    EXPECT_TRUE(spinUntil([&] { return calls > afterActivation; }, kTimerArrives));
}

TEST(FolderTreeWatcherLimitTest, GivesUpItsWatchesAndFallsBackToTheTimer)
{
    // Restores the process-wide limit even when a failed assertion leaves the test early. Being
    // declared first, it is destroyed after the watchers below.
    struct Limit {
        Limit() { InotifyWatch::setWatchLimitForTesting(2); }
        ~Limit() { InotifyWatch::setWatchLimitForTesting(std::nullopt); }
    } limit;
    TempFolder temp;
    temp.folder("tree/a");
    temp.folder("tree/b");
    temp.folder("tree/c");
    temp.folder("other");
    int treeCalls = 0;
    // The tree has four folders, "tree" and the three inside it, and the limit is two, so it
    // cannot be watched whole.
    FolderTreeWatcher tree(temp / "tree", false, [&treeCalls] { ++treeCalls; });

    // The tree holds none of the process's two watches now.
    int otherCalls = 0;
    // Needs a free watch, so its callback shows that the tree watcher has not kept the two it
    // could have taken.
    DirectoryWatcher other(QUrl::fromLocalFile(temp / "other"), [&otherCalls] { ++otherCalls; });
    temp.file("other/new");
    EXPECT_TRUE(spinUntil([&] { return otherCalls > 0; }, kArrives));

    // Without a change, while the application is active.
    QWindow window;
    ASSERT_TRUE(bringToFront(window));
    EXPECT_TRUE(spinUntil([&] { return treeCalls > 0; }, kTimerArrives));
}
