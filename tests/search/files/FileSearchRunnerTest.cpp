#include "search/files/FileSearchRunner.h"

#include "DocumentFixtures.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

using FileSearchWalk::kBatchHits;

SearchQuery named(const QString& pattern)
{
    SearchQuery query;
    query.namePattern = pattern;
    return query;
}

SearchQuery containing(const QString& text, bool invert = false)
{
    SearchQuery query;
    query.contentText = text;
    query.invertContent = invert;
    return query;
}

class FileSearchRunnerTest : public TempFolderTest {
protected:
    // Starts the search and waits for its end; false when it did not end.
    bool run(const SearchQuery& query, const QList<QUrl>& roots)
    {
        runner.start(query, roots);
        return spinUntil([&] { return !runner.isRunning(); }, std::chrono::seconds(60));
    }
    bool run(const SearchQuery& query) { return run(query, {fileURL(temp.path())}); }

    // The hits' paths below the temporary folder, sorted.
    QStringList found() const
    {
        QStringList paths;
        for (const FileItem& item : runner.results())
            paths.append(localPath(item.url).mid(temp.path().size() + 1));
        paths.sort();
        return paths;
    }

    // A file of `size` bytes, sparse: zero bytes only.
    void sparseFile(const QString& relative, qint64 size)
    {
        const int fd = ::open(QFile::encodeName(temp / relative).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    FileSearchRunner runner;
};

TEST_F(FileSearchRunnerTest, AnInvalidQueryRunsNothingAndTheNextValidStartClearsItsMessage)
{
    temp.file("a.txt", "x");
    ASSERT_TRUE(run(named(QStringLiteral("*.txt"))));
    ASSERT_EQ(runner.results().size(), 1);
    const qint64 generation = runner.generation();

    SearchQuery invalid = named(QStringLiteral("*"));
    invalid.maxSizeKB = QStringLiteral("lots");
    runner.start(invalid, {fileURL(temp.path())});
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.results().isEmpty());
    EXPECT_EQ(runner.scanned(), 0);
    EXPECT_EQ(runner.errorText(), QStringLiteral("Max KB must be a number, like 500 or 1.5."));
    EXPECT_GT(runner.generation(), generation);
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_TRUE(runner.results().isEmpty());

    ASSERT_TRUE(run(named(QStringLiteral("*.txt"))));
    EXPECT_EQ(runner.errorText(), std::nullopt);
    EXPECT_EQ(found(), QStringList({"a.txt"}));
    EXPECT_EQ(runner.scanned(), 1);
    EXPECT_EQ(runner.currentFolder(), QString());
}

TEST_F(FileSearchRunnerTest, FiveThousandHitsEndTheSearchWithTheLimitFlag)
{
    for (int i = 0; i < 5001; ++i)
        temp.file(QStringLiteral("many/file%1.txt").arg(i), "x");
    ASSERT_TRUE(run(named(QStringLiteral("*.txt"))));
    EXPECT_EQ(runner.results().size(), 5000);
    EXPECT_TRUE(runner.hitLimit());
    EXPECT_FALSE(runner.isRunning());
    QSet<QUrl> distinct;
    for (const FileItem& item : runner.results())
        distinct.insert(item.url);
    EXPECT_EQ(distinct.size(), 5000);

    ASSERT_TRUE(run(named(QStringLiteral("file1.txt"))));
    EXPECT_FALSE(runner.hitLimit());
    EXPECT_EQ(runner.results().size(), 1);
    EXPECT_EQ(runner.scanned(), 5002); // the folder and every file
}

TEST_F(FileSearchRunnerTest, FewHitsInASmallFolderArriveOnlyAtTheEnd)
{
    for (int i = 0; i < 39; ++i)
        temp.file(QStringLiteral("hit%1.txt").arg(i), "x");
    for (int i = 0; i < 100; ++i)
        temp.file(QStringLiteral("other%1.dat").arg(i), "x");
    QList<qsizetype> sizes;
    QObject::connect(&runner, &FileSearchRunner::resultsChanged, [&] { sizes.append(runner.results().size()); });
    ASSERT_TRUE(run(named(QStringLiteral("*.txt"))));
    EXPECT_EQ(sizes, QList<qsizetype>({39}));
    EXPECT_EQ(runner.scanned(), 139);
}

TEST_F(FileSearchRunnerTest, HitsArriveInBatchesOfFortyAndProgressEveryFourHundredEntries)
{
    // The hits follow each other in their folder, so whichever folder is
    // walked first, no multiple of 400 entries falls among them.
    for (int i = 0; i < 100; ++i)
        temp.file(QStringLiteral("hits/hit%1.txt").arg(i), "x");
    for (int i = 0; i < 900; ++i)
        temp.file(QStringLiteral("others/other%1.dat").arg(i), "x");
    // Each hand-over: the entries enumerated by then, and the hits it brought.
    QList<std::pair<qint64, qsizetype>> handOvers;
    qsizetype seen = 0;
    QObject::connect(&runner, &FileSearchRunner::scannedChanged, [&] {
        handOvers.append({runner.scanned(), runner.results().size() - seen});
        seen = runner.results().size();
    });
    ASSERT_TRUE(run(named(QStringLiteral("*.txt"))));
    EXPECT_EQ(runner.results().size(), 100);
    ASSERT_GE(handOvers.size(), 4);
    EXPECT_EQ(handOvers.back().first, 1002);
    qsizetype total = 0;
    for (qsizetype i = 0; i < handOvers.size(); ++i) {
        const auto [scanned, hits] = handOvers[i];
        total += hits;
        if (i + 1 < handOvers.size()) {
            EXPECT_TRUE(hits == 40 || (scanned % 400 == 0 && hits < 40)) << scanned << " " << hits;
        }
    }
    EXPECT_EQ(total, 100);
    EXPECT_TRUE(std::ranges::any_of(handOvers, [](const auto& h) { return h.first == 400; }));
    EXPECT_TRUE(std::ranges::any_of(handOvers, [](const auto& h) { return h.first == 800; }));
    EXPECT_EQ(std::ranges::count_if(handOvers, [](const auto& h) { return h.second == 40; }), 2);
}

// The walk waits for its hand-overs while the main thread takes none in:
// every one arrives afterwards, in order.
TEST_F(FileSearchRunnerTest, HandOversArriveWholeAndInOrderAfterTheMainThreadWasBusy)
{
    for (int folder = 0; folder < 4; ++folder)
        for (int i = 0; i < 300; ++i)
            temp.file(QStringLiteral("f%1/hit%2.txt").arg(folder).arg(i), "x");
    QList<qint64> scannedAtEach;
    QObject::connect(&runner, &FileSearchRunner::scannedChanged, [&] { scannedAtEach.append(runner.scanned()); });
    runner.start(named(QStringLiteral("*.txt")), {fileURL(temp.path())});
    // Busy elsewhere: no event is served while the walk hands over.
    ::usleep(300'000);
    ASSERT_TRUE(spinUntil([&] { return !runner.isRunning(); }, std::chrono::seconds(60)));
    EXPECT_EQ(runner.results().size(), 1200);
    QSet<QUrl> distinct;
    for (const FileItem& item : runner.results())
        distinct.insert(item.url);
    EXPECT_EQ(distinct.size(), 1200);
    EXPECT_TRUE(std::ranges::is_sorted(scannedAtEach));
    ASSERT_FALSE(scannedAtEach.isEmpty());
    EXPECT_EQ(scannedAtEach.back(), 1204);
    EXPECT_GE(scannedAtEach.size(), 30); // 1200 hits in batches of 40
}

// Files the walk tries by content call the cloud test on its thread, one
// call per file in walk order just before the file can become a hit: that
// shows how far the walk has gone while the main thread is held.
class WalkProbe {
public:
    PlaceholderTest test()
    {
        return [this, alive = alive_](const QUrl& url) {
            const std::lock_guard lock(mutex_);
            tried_.append(url);
            return false;
        };
    }
    qsizetype tried() const
    {
        const std::lock_guard lock(mutex_);
        return tried_.size();
    }
    QList<QUrl> triedURLs() const
    {
        const std::lock_guard lock(mutex_);
        return tried_;
    }
    // Holds the calling thread until `tried()` reaches `count`; false when
    // it does not within the event wait.
    bool holdUntilTried(qsizetype count) const
    {
        QElapsedTimer clock;
        clock.start();
        while (tried() < count && clock.elapsed() < test::kEventWait.count())
            ::usleep(1000);
        return tried() >= count;
    }
    // Whether a walk still holds a copy of the test (the runner keeps one).
    long holders() const { return alive_.use_count() - 1; }

private:
    mutable std::mutex mutex_;
    QList<QUrl> tried_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// While the main thread takes one batch in, the walk builds the next, and
// goes no further until that one has arrived: one hand-over in flight. Then
// every hit arrives, whole and in walk order.
TEST_F(FileSearchRunnerTest, TheWalkBuildsTheNextBatchWhileTheMainThreadTakesOneIn)
{
    // Short of the first progress hand-over: each is a batch of hits.
    for (int i = 0; i < 390; ++i)
        temp.file(QStringLiteral("hit%1.txt").arg(i), "needle");
    WalkProbe probe;
    runner.setDataless(probe.test());
    QList<qsizetype> sizes;
    bool builtNext = false;
    qsizetype triedWhileHeld = 0;
    QObject::connect(&runner, &FileSearchRunner::resultsChanged, [&] {
        sizes.append(runner.results().size());
        if (sizes.size() != 1)
            return;
        builtNext = probe.holdUntilTried(2 * kBatchHits);
        ::usleep(200'000); // room for a walk that would run further ahead
        triedWhileHeld = probe.tried();
    });
    ASSERT_TRUE(run(containing(QStringLiteral("needle"))));
    EXPECT_TRUE(builtNext);
    EXPECT_EQ(triedWhileHeld, 2 * kBatchHits);
    QList<qsizetype> batches;
    for (qsizetype hits = kBatchHits; hits < 390; hits += kBatchHits)
        batches.append(hits);
    batches.append(390);
    EXPECT_EQ(sizes, batches);
    QList<QUrl> urls;
    for (const FileItem& item : runner.results())
        urls.append(item.url);
    EXPECT_EQ(urls, probe.triedURLs());
    EXPECT_EQ(runner.scanned(), 390);
}

// Stop while the main thread is held inside a hand-over and the walk waits
// for it: the walk ends without the main thread's help, and nothing after
// the stop reaches the runner.
TEST_F(FileSearchRunnerTest, AStopDuringAHandOverEndsTheWalkWhileTheMainThreadIsStillHeld)
{
    for (int i = 0; i < 400; ++i)
        temp.file(QStringLiteral("hit%1.txt").arg(i), "needle");
    WalkProbe probe;
    runner.setDataless(probe.test());
    bool walkWaited = false;
    bool walkEnded = false;
    QObject::connect(&runner, &FileSearchRunner::resultsChanged, [&] {
        if (!runner.isRunning())
            return;
        walkWaited = probe.holdUntilTried(2 * kBatchHits);
        runner.stop();
        QElapsedTimer clock;
        clock.start();
        while (probe.holders() > 1 && clock.elapsed() < test::kEventWait.count())
            ::usleep(1000);
        walkEnded = probe.holders() == 1;
    });
    runner.start(containing(QStringLiteral("needle")), {fileURL(temp.path())});
    ASSERT_TRUE(spinUntil([&] { return !runner.isRunning(); }));
    runEventLoop(std::chrono::milliseconds(200));
    EXPECT_TRUE(walkWaited);
    EXPECT_TRUE(walkEnded);
    EXPECT_EQ(probe.tried(), 2 * kBatchHits);
    EXPECT_EQ(runner.results().size(), kBatchHits);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.currentFolder(), QString());
}

TEST_F(FileSearchRunnerTest, ANewStartDropsTheHandOversOfTheSearchBeforeIt)
{
    for (int i = 0; i < 3000; ++i)
        temp.file(QStringLiteral("first/f%1.txt").arg(i), "x");
    temp.file("second/only.txt", "x");
    runner.start(named(QStringLiteral("*.txt")), {fileURL(temp / "first")});
    ASSERT_TRUE(spinUntil([&] { return runner.scanned() > 0; }));
    runner.start(named(QStringLiteral("*.txt")), {fileURL(temp / "second")});
    ASSERT_TRUE(spinUntil([&] { return !runner.isRunning(); }));
    // Whatever the first walk still hands over is dropped.
    runEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(found(), QStringList({"second/only.txt"}));
    EXPECT_EQ(runner.scanned(), 1);
}

TEST_F(FileSearchRunnerTest, StopRightAfterStartEndsTheSearchWithWhatHadArrived)
{
    for (int i = 0; i < 3000; ++i)
        temp.file(QStringLiteral("tree/f%1.txt").arg(i), "x");
    runner.start(named(QStringLiteral("*.txt")), {fileURL(temp.path())});
    runner.stop();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.results().isEmpty());
    runEventLoop(std::chrono::milliseconds(300));
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(runner.results().isEmpty());
    EXPECT_EQ(runner.currentFolder(), QString());
}

TEST_F(FileSearchRunnerTest, SubfoldersHiddenEntriesAndPackagesAreWalkedOnlyWhenAsked)
{
    temp.file("top.txt");
    temp.file("sub/inner.txt");
    temp.file(".secret.txt");
    temp.file(".hiddenfolder/deep.txt");
    temp.file("listed.txt");
    temp.file(".hidden", "listed.txt\n");
    temp.file("Tool.app/Contents/info.txt");

    SearchQuery query = named(QStringLiteral("*.txt;*.app"));
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({"Tool.app", "sub/inner.txt", "top.txt"}));

    query.includeSubfolders = false;
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({"Tool.app", "top.txt"}));

    query.includeSubfolders = true;
    query.includeHidden = true;
    query.searchInsidePackages = true;
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({".hiddenfolder/deep.txt", ".secret.txt", "Tool.app", "Tool.app/Contents/info.txt",
                                    "listed.txt", "sub/inner.txt", "top.txt"}));
}

TEST_F(FileSearchRunnerTest, FoldersAreHitsByNameButNeverByContent)
{
    temp.folder("notes.txt");
    temp.folder("Book.rtfd");
    temp.file("plain.txt", "nothing here");
    SearchQuery byName = named(QStringLiteral("*.txt;*.rtfd"));
    ASSERT_TRUE(run(byName));
    EXPECT_EQ(found(), QStringList({"Book.rtfd", "notes.txt", "plain.txt"}));
    byName.foldersToo = false;
    ASSERT_TRUE(run(byName));
    EXPECT_EQ(found(), QStringList({"Book.rtfd", "plain.txt"})); // a package is no folder

    SearchQuery inverted = containing(QStringLiteral("needle"), true);
    inverted.namePattern = QStringLiteral("*.txt;*.rtfd");
    ASSERT_TRUE(run(inverted));
    EXPECT_EQ(found(), QStringList({"plain.txt"}));
}

TEST_F(FileSearchRunnerTest, ContentIsSearchedInEveryFormatAndTextlessFilesMatchOnlyInverted)
{
    const QString text = QStringLiteral("the needle is here");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    temp.file("marked.txt", utf16);
    temp.file("unmarked.txt", utf16.mid(2));
    temp.file("plain.md", text.toUtf8());
    temp.file("NOTE.RTF", R"({\rtf1\ansi the {\b nee}dle})");
    temp.file("raw.txt", R"({\rtf1\ansi the {\b nee}dle})"); // as plain text the word is split
    writePdf(temp / "letter.pdf", text);
    writePdf(temp / "scan.pdf", QString());
    writeDocx(temp / "memo.docx", docxBody({{QStringLiteral("a needle")}}));
    temp.file("empty.txt");
    temp.file("other.txt", "hay");
    temp.file("old.doc", "not read by us");
    // The stand-in for the outside reader of .doc files finds the needle in
    // every document it is given.
    const QString tools = temp.folder("tools");
    temp.file("tools/catdoc", "#!/bin/sh\necho 'a needle inside'\n");
    ::chmod(QFile::encodeName(tools + "/catdoc").constData(), 0755);
    runner.setTextTools(TextTools{tools + "/catdoc"});

    const QList<QUrl> roots{fileURL(temp.path())};
    SearchQuery query = containing(QStringLiteral("needle"));
    query.namePattern = QStringLiteral("|catdoc");
    ASSERT_TRUE(run(query, roots));
    EXPECT_EQ(found(), QStringList({"NOTE.RTF", "letter.pdf", "marked.txt", "memo.docx", "old.doc", "plain.md"}));
    query.invertContent = true;
    ASSERT_TRUE(run(query, roots));
    EXPECT_EQ(found(), QStringList({"empty.txt", "other.txt", "raw.txt", "scan.pdf", "unmarked.txt"}));

    // Without the program a .doc has no text.
    runner.setTextTools(TextTools{});
    ASSERT_TRUE(run(query, roots));
    EXPECT_TRUE(found().contains(QStringLiteral("old.doc")));
}

// Old Word documents as LibreOffice writes them, read by the real catdoc.
TEST_F(FileSearchRunnerTest, WordDocumentsLibreOfficeWroteAreSearchedThroughCatdoc)
{
    const TextTools tools = TextTools::installed();
    ASSERT_TRUE(tools.catdoc) << "catdoc is missing: scripts/install-deps installs it";
    temp.file("source/memo.txt", "Quarterly report\nthe hidden needle lies here\n");
    temp.file("source/other.txt", "nothing of note\n");
    const QString documents = temp.folder("documents");
    QProcess office;
    // A profile of the test's own, apart from any office already open.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                  QStringLiteral("-env:UserInstallation=")
                      + QUrl::fromLocalFile(temp / "office profile").toString(QUrl::FullyEncoded),
                  QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"), documents,
                  temp / "source/memo.txt", temp / "source/other.txt"});
    ASSERT_TRUE(office.waitForFinished(100'000)) << "LibreOffice did not finish";
    ASSERT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(documents + "/memo.doc"));
    ASSERT_TRUE(QFile::exists(documents + "/other.doc"));

    runner.setTextTools(tools);
    SearchQuery query = containing(QStringLiteral("hidden needle"));
    ASSERT_TRUE(run(query, {fileURL(documents)}));
    EXPECT_EQ(found(), QStringList({"documents/memo.doc"}));
    query.invertContent = true;
    ASSERT_TRUE(run(query, {fileURL(documents)}));
    EXPECT_EQ(found(), QStringList({"documents/other.doc"}));
}

TEST_F(FileSearchRunnerTest, OnlyFilesUpToTheContentLimitAreSearchedAlsoWhenInverted)
{
    const qint64 limit = 32 * 1024 * 1024;
    sparseFile("exact.bin", limit);
    sparseFile("over.bin", limit + 1);
    ASSERT_TRUE(run(containing(QStringLiteral("needle"), true)));
    EXPECT_EQ(found(), QStringList({"exact.bin"})); // read, binary, so not containing

    // Text at the very end of a file of exactly the limit is found.
    SearchQuery small = containing(QStringLiteral("needle"));
    small.maxContentScanBytes = 4096;
    temp.file("full.txt", QByteArray(4090, ' ') + "needle");
    temp.file("fuller.txt", QByteArray(4091, ' ') + "needle");
    ASSERT_TRUE(run(small));
    EXPECT_EQ(found(), QStringList({"full.txt"}));
}

TEST_F(FileSearchRunnerTest, AFileOfTheWholeLimitIsSearchedToItsEnd)
{
    const qint64 limit = 32 * 1024 * 1024;
    temp.file("big.txt", QByteArray(limit - 6, 'a') + "needle");
    ASSERT_TRUE(run(containing(QStringLiteral("needle"))));
    EXPECT_EQ(found(), QStringList({"big.txt"}));
}

TEST_F(FileSearchRunnerTest, SizeAndAgeBoundsLeaveEntriesOut)
{
    temp.file("small.txt", QByteArray(1535, 'x'));
    temp.file("edge.txt", QByteArray(1536, 'x'));
    temp.file("old.txt", QByteArray(2000, 'x'));
    const qint64 tenDaysAgo = QDateTime::currentSecsSinceEpoch() - 10 * 86400;
    const struct timespec times[2] = {{tenDaysAgo, 0}, {tenDaysAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(temp / "old.txt").constData(), times, 0), 0);
    SearchQuery query = named(QStringLiteral("*.txt"));
    query.minSizeKB = QStringLiteral("1,5");
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({"edge.txt", "old.txt"}));
    query.notOlderThanDays = QStringLiteral("9.5");
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({"edge.txt"}));
    query.notOlderThanDays = QStringLiteral("10.5");
    ASSERT_TRUE(run(query));
    EXPECT_EQ(found(), QStringList({"edge.txt", "old.txt"}));
}

TEST_F(FileSearchRunnerTest, NestedRootsExamineEachFileOnceAndCountItEachTime)
{
    temp.file("outer/a.txt");
    temp.file("outer/inner/b.txt");
    ASSERT_TRUE(run(named(QStringLiteral("*.txt")), {fileURL(temp / "outer"), fileURL(temp / "outer/inner/")}));
    EXPECT_EQ(found(), QStringList({"outer/a.txt", "outer/inner/b.txt"}));
    EXPECT_EQ(runner.scanned(), 4); // a.txt, inner, b.txt, and b.txt again
}

TEST_F(FileSearchRunnerTest, ALinkToAFolderIsOneEntryAndIsNotWalked)
{
    temp.file("elsewhere/behind.txt");
    temp.folder("root");
    ASSERT_EQ(::symlink(QFile::encodeName(temp / "elsewhere").constData(),
                        QFile::encodeName(temp / "root/linked.txt").constData()),
              0);
    ASSERT_TRUE(run(named(QStringLiteral("*.txt")), {fileURL(temp / "root")}));
    ASSERT_EQ(runner.results().size(), 1);
    EXPECT_EQ(runner.results().front().name, QStringLiteral("linked.txt"));
    EXPECT_TRUE(runner.results().front().isSymlink);
    EXPECT_EQ(runner.scanned(), 1);

    // A start folder that is a link is walked at its target, its entries
    // named below the folder as given.
    ASSERT_TRUE(run(named(QStringLiteral("*.txt")), {fileURL(temp / "root/linked.txt")}));
    EXPECT_EQ(found(), QStringList({"root/linked.txt/behind.txt"}));
}

TEST_F(FileSearchRunnerTest, NamesThatAreNotUtf8AreFoundAndLeadToTheirFiles)
{
    ByteFiles files(temp.folder("bytes"));
    files.makeFolder(kLatin1Folder);
    files.write(QByteArray(kLatin1Folder) + '/' + kLatin1Name, "needle");
    ASSERT_TRUE(run(containing(QStringLiteral("needle")), {fileURL(temp / "bytes")}));
    ASSERT_EQ(runner.results().size(), 1);
    EXPECT_EQ(nativePath(runner.results().front().url), files.native(QByteArray(kLatin1Folder) + '/' + kLatin1Name));
    EXPECT_EQ(runner.results().front().name, QStringLiteral("caf\uFFFD.txt"));
}

// A hit carries everything the results show and the filters ask as the item
// of its URL has it, read by the walk's descriptors: a table of awkward
// entries, each a hit of "*".
TEST_F(FileSearchRunnerTest, EachHitShowsWhatTheItemOfItsURLShows)
{
    ByteFiles files(temp.folder("mixed"));
    files.makeFolder(kLatin1Folder);
    files.write(QByteArray(kLatin1Folder) + '/' + kLatin1Name, "twelve bytes");
    files.write("plain.txt", "x");
    files.write("100% #1?.md", "percent");
    files.write(".hidden.txt", "hidden");
    files.write("Run.desktop", "[Desktop Entry]");
    files.makeFolder("Album.rtfd");
    files.write("Album.rtfd/TXT.rtf", "{\\rtf1}");
    files.makeFolder("deep");
    files.makeFolder("deep/er");
    files.write("deep/er/notes.log", "log");
    files.makeFolder("locked");
    files.write("locked/inside.txt", "inside");
    ASSERT_EQ(::symlink("plain.txt", files.native("to-file.txt").constData()), 0);
    ASSERT_EQ(::symlink("deep", files.native("to-folder.jpg").constData()), 0);
    ASSERT_EQ(::symlink("Album.rtfd", files.native("to-package").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", files.native("dangling.txt").constData()), 0);
    ASSERT_EQ(::chmod(files.native("locked").constData(), 0), 0);
    SearchQuery query = named(QStringLiteral("*"));
    query.includeHidden = true;
    ASSERT_TRUE(run(query, {fileURL(temp / "mixed")}));
    ASSERT_EQ(::chmod(files.native("locked").constData(), 0755), 0);

    QSet<QByteArray> paths;
    for (const FileItem& hit : runner.results()) {
        paths.insert(nativePath(hit.url));
        const FileItem whole(hit.url);
        const std::string where = nativePath(hit.url).toPercentEncoding("/").toStdString();
        EXPECT_EQ(hit.url, whole.url) << where;
        EXPECT_EQ(hit.name, whole.name) << where;
        EXPECT_EQ(hit.isDirectory, whole.isDirectory) << where;
        EXPECT_EQ(hit.isPackage, whole.isPackage) << where;
        EXPECT_EQ(hit.isSymlink, whole.isSymlink) << where;
        EXPECT_EQ(hit.isHidden, whole.isHidden) << where;
        EXPECT_EQ(hit.isApplication, whole.isApplication) << where;
        EXPECT_EQ(hit.size, whole.size) << where;
        EXPECT_EQ(hit.dateModified, whole.dateModified) << where;
        EXPECT_EQ(hit.dateCreated, whole.dateCreated) << where;
        EXPECT_EQ(hit.dateAdded, whole.dateAdded) << where;
        EXPECT_EQ(hit.ext, whole.ext) << where;
    }
    // Every entry was a hit, the package's member not among them; a root user
    // reads the locked folder all the same.
    QSet<QByteArray> expected;
    for (const QByteArray& relative :
         {QByteArray(kLatin1Folder), QByteArray(kLatin1Folder) + '/' + kLatin1Name, QByteArray("plain.txt"),
          QByteArray("100% #1?.md"), QByteArray(".hidden.txt"), QByteArray("Run.desktop"), QByteArray("Album.rtfd"),
          QByteArray("deep"), QByteArray("deep/er"), QByteArray("deep/er/notes.log"), QByteArray("locked"),
          QByteArray("to-file.txt"), QByteArray("to-folder.jpg"), QByteArray("to-package"),
          QByteArray("dangling.txt")})
        expected.insert(files.native(relative));
    if (::geteuid() == 0)
        expected.insert(files.native("locked/inside.txt"));
    EXPECT_EQ(paths, expected);
}

TEST_F(FileSearchRunnerTest, APipeNamedLikeTextDoesNotHoldTheWalk)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / "pipe.txt").constData(), 0644), 0);
    temp.file("real.txt", "needle");
    ASSERT_TRUE(run(containing(QStringLiteral("needle"))));
    EXPECT_EQ(found(), QStringList({"real.txt"}));
}

// A typed expression that backtracks without end gives up on each file.
TEST_F(FileSearchRunnerTest, ARunawayExpressionDoesNotHangTheWalk)
{
    temp.file("long.txt", QByteArray(30000, 'a') + "!");
    SearchQuery query = containing(QStringLiteral("(a*)*b"));
    query.contentIsRegex = true;
    ASSERT_TRUE(run(query));
    EXPECT_TRUE(runner.results().isEmpty());
}

TEST_F(FileSearchRunnerTest, CloudOnlyFilesAreNeverReadButMatchByName)
{
    temp.file("cloud.txt", "needle");
    temp.file("local.txt", "needle");
    const QUrl cloud = fileURL(temp / "cloud.txt");
    runner.setDataless([cloud](const QUrl& file) { return file == cloud; });
    ASSERT_TRUE(run(containing(QStringLiteral("needle"))));
    EXPECT_EQ(found(), QStringList({"local.txt"}));
    ASSERT_TRUE(run(containing(QStringLiteral("absent"), true)));
    EXPECT_EQ(found(), QStringList({"local.txt"}));
    ASSERT_TRUE(run(named(QStringLiteral("cloud*"))));
    EXPECT_EQ(found(), QStringList({"cloud.txt"}));

    // A reader that notes every file it is given is never given the
    // cloud-only document.
    temp.file("docs/cloud.doc", "x");
    temp.file("docs/local.doc", "x");
    temp.file("tools/catdoc", "#!/bin/sh\nfor last; do :; done\necho \"$last\" >> \"$0.log\"\necho needle\n");
    ::chmod(QFile::encodeName(temp / "tools/catdoc").constData(), 0755);
    runner.setTextTools(TextTools{temp / "tools/catdoc"});
    const QUrl cloudDocument = fileURL(temp / "docs/cloud.doc");
    runner.setDataless([cloudDocument](const QUrl& file) { return file == cloudDocument; });
    ASSERT_TRUE(run(containing(QStringLiteral("needle"), true), {fileURL(temp / "docs")}));
    EXPECT_TRUE(runner.results().isEmpty());
    QFile log(temp / "tools/catdoc.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), (temp / "docs/local.doc").toUtf8() + '\n');
}

// The walk goes on by itself until it sees its cancel flag; nothing it
// hands over afterwards reaches the runner that is gone.
TEST_F(FileSearchRunnerTest, ARunnerDestroyedMidSearchLeavesItsWalkToEnd)
{
    for (int i = 0; i < 3000; ++i)
        temp.file(QStringLiteral("tree/f%1.txt").arg(i), "x");
    auto doomed = std::make_unique<FileSearchRunner>();
    doomed->start(named(QStringLiteral("*.txt")), {fileURL(temp.path())});
    ASSERT_TRUE(spinUntil([&] { return doomed->scanned() > 0; }));
    doomed.reset();
    runEventLoop(std::chrono::milliseconds(300));
    ASSERT_TRUE(run(named(QStringLiteral("f1.txt"))));
    EXPECT_EQ(found(), QStringList({"tree/f1.txt"}));
}

} // namespace
} // namespace tarnwick::test
