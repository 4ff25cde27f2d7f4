/*
 * Runs downloads and uploads against a recording client in place of a server, then compares the
 * progress ticks, the client's calls and the files on disk. Listings put in the shared cache tell
 * the job which items are folders and how large files are, and the planned total is summed from
 * those sizes. The client's contents, reports, failing and during members are set before a run to
 * script what it delivers and when it fails or is cancelled. The last test covers the numbering of
 * names already taken and needs no client.
 */
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "remote/servers/NumberedName.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/ServerTransferJob.h"
#include "support/TempHome.h"
#include "support/RecordingClient.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;
using ServerBrowser::Tick;

namespace tarnwick::ServerBrowser {
// Lives in the namespace of Tick so that argument-dependent lookup finds it from inside
// std::vector and the test macros.
bool operator==(const Tick& a, const Tick& b)
{
    return a.done == b.done && a.total == b.total && a.name == b.name && a.file == b.file && a.files == b.files;
}
// GoogleTest finds this by name in the same namespace and prints readable ticks when a comparison
// fails, instead of raw bytes.
void PrintTo(const Tick& tick, std::ostream* out)
{
    *out << "(" << tick.done << ", " << tick.total << ", " << tick.name.toStdString() << ", " << tick.file << ", "
         << tick.files << ")";
}
} // namespace tarnwick::ServerBrowser

namespace {

// A file that can't be opened gives a marker text, so a missing file is not mistaken for an empty
// one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are included so that leftover part files and dangling links show up
// too. Sorting by name gives the comparisons a fixed order.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A saved server with base folder "/srv" whose client is the recording one.
class ServerTransferJobTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The saved file stands for the server; paths below it map to paths below the base folder,
        // so at("first") is fetched as /srv/first.
        serverFile = ServerDisk{"sftp", "studio.example", std::nullopt, QStringLiteral("ann"), "/srv", std::nullopt}
                         .save();
        // The cache is reached through a free function and outlives a fixture, so listings left by
        // an earlier test would change the sizes and kinds seen by the next.
        ServerBrowser::listings().withLock([](ServerBrowser::Listings& all) { all.clear(); });
        into = temp.folder("into");
    }

    QUrl at(const QString& path) const { return QUrl::fromLocalFile(serverFile.toLocalFile() + u'/' + path); }

    // The listing of a server folder as if a tab had shown it.
    void listed(const QString& path, const QList<RemoteEntry>& entries) const
    {
        // The key is made of the server file and the path relative to the base folder; an empty
        // path stands for the base folder itself.
        const QString key = ServerBrowser::listingKey({serverFile, path});
        ServerBrowser::listings().withLock([&](ServerBrowser::Listings& all) { all.insert(key, entries); });
    }
    bool isCached(const QString& path) const
    {
        const QString key = ServerBrowser::listingKey({serverFile, path});
        return ServerBrowser::listings().withLock([&](ServerBrowser::Listings& all) { return all.contains(key); });
    }

    ServerBrowser::Progress recorder() { return [this](const Tick& tick) { ticks.push_back(tick); }; }

    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    QUrl serverFile;
    QString into;
    std::vector<Tick> ticks;
    // Stays set once cancelled, so a test that makes several runs must reset it in between.
    CancelFlag cancel;
};

TEST_F(ServerTransferJobTest, TwoFilesReportEveryByteOnceAndNeverRunAheadOfThePlan)
{
    // These sizes make up the plan: 100 + 50 = 150 bytes.
    listed("", {fileEntry("first", 100), fileEntry("second", 50)});
    client->contents = {{"/srv/first", QByteArray(100, 'a')}, {"/srv/second", QByteArray(50, 'b')}};
    // The second file's last report is beyond its plan: only the plan counts.
    client->reports = {{"/srv/first", {40, 100}}, {"/srv/second", {20, 400}}};

    const QList<QUrl> result = ServerBrowser::download({at("first"), at("second")}, QUrl::fromLocalFile(into),
                                                       recorder(), cancel, client->connector(client));

    // Each file gives a tick at its start, one per report and one at its end. The second file
    // starts from the 100 bytes already done, so its report of 20 reads 120, and its report of 400
    // is held at its planned 50, giving 150. The repeated values are the end ticks.
    EXPECT_EQ(ticks, (std::vector<Tick>{{0, 150, "first", 1, 2},
                                        {40, 150, "first", 1, 2},
                                        {100, 150, "first", 1, 2},
                                        {100, 150, "first", 1, 2},
                                        {100, 150, "second", 2, 2},
                                        {120, 150, "second", 2, 2},
                                        {150, 150, "second", 2, 2},
                                        {150, 150, "second", 2, 2}}));
    EXPECT_EQ(result, (QList<QUrl>{QUrl::fromLocalFile(into + "/first"), QUrl::fromLocalFile(into + "/second")}));
    EXPECT_EQ(contentOf(into + "/first"), QByteArray(100, 'a'));
    EXPECT_EQ(entriesOf(into), (QStringList{"first", "second"})) << "no part file is left behind";
}

TEST_F(ServerTransferJobTest, AnUnlistedFileIsPlannedAtZeroAndTheServerItselfIsSkipped)
{
    // No listing is cached here, so the size is unknown and planned as 0.
    client->contents = {{"/srv/notes/a.txt", "twelve bytes"}};
    client->reports = {{"/srv/notes/a.txt", {5, 12}}};
    const QList<QUrl> result = ServerBrowser::download({serverFile, at("notes/a.txt")}, QUrl::fromLocalFile(into),
                                                       recorder(), cancel, client->connector(client));
    EXPECT_EQ(result, QList<QUrl>{QUrl::fromLocalFile(into + "/a.txt")});
    // Start, two reports and end make four ticks. The reports of 5 and 12 bytes are held at the
    // plan of 0, so all four are equal.
    EXPECT_EQ(ticks, (std::vector<Tick>(4, Tick{0, 0, "a.txt", 1, 1})));
    EXPECT_EQ(contentOf(into + "/a.txt"), "twelve bytes");
    EXPECT_EQ(client->calls.filter("connect").size(), 1) << "the server itself is never reached";
}

TEST_F(ServerTransferJobTest, AFolderArrivesWithItsTreeAndAnEmptyOneWithoutTicks)
{
    // The listing is what marks both items as folders; the contents of each then come from the
    // client.
    listed("", {folderEntry("shoot"), folderEntry("empty")});
    client->folders = {{"/srv/shoot", {fileEntry("a.jpg", 3), folderEntry("raw")}},
                       {"/srv/shoot/raw", {fileEntry("b.cr2", 2), folderEntry("none")}},
                       {"/srv/shoot/raw/none", {}},
                       {"/srv/empty", {}}};
    client->contents = {{"/srv/shoot/a.jpg", "abc"}, {"/srv/shoot/raw/b.cr2", "xy"}};

    ServerBrowser::download({at("empty")}, QUrl::fromLocalFile(into), recorder(), cancel, client->connector(client));
    // Ticks belong to files, so a tree without any gives none, although the folder itself is
    // created.
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(QFileInfo(into + "/empty").isDir());

    ServerBrowser::download({at("shoot")}, QUrl::fromLocalFile(into), recorder(), cancel, client->connector(client));
    EXPECT_EQ(contentOf(into + "/shoot/a.jpg"), "abc");
    EXPECT_EQ(contentOf(into + "/shoot/raw/b.cr2"), "xy");
    EXPECT_TRUE(QFileInfo(into + "/shoot/raw/none").isDir());
    // 3 + 2 = 5 bytes in two files. The folders raw and none are counted neither as bytes nor as
    // files.
    EXPECT_EQ(ticks.back(), (Tick{5, 5, "b.cr2", 2, 2}));
}

TEST_F(ServerTransferJobTest, HostileNamesInAListingNeverLeaveTheDestination)
{
    listed("", {folderEntry("job")});
    // A name with a NUL inside would be cut to "x" when passed on as a C string, and so name a
    // different file.
    const QString nul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    client->folders = {{"/srv/job",
                        {fileEntry("..", 1), fileEntry("../escaped", 1), fileEntry("a/../../escaped", 1),
                         fileEntry(nul, 1), folderEntry("."), fileEntry("kept", 1)}}};
    client->contents = {{"/srv/job/kept", "k"}};
    ServerBrowser::download({at("job")}, QUrl::fromLocalFile(into), recorder(), cancel, client->connector(client));
    EXPECT_EQ(entriesOf(into), QStringList{"job"});
    EXPECT_EQ(entriesOf(into + "/job"), QStringList{"kept"});
    EXPECT_FALSE(QFileInfo::exists(temp / "escaped"));
    // Only "kept" is asked for: the other names are dropped before any transfer, not cleaned up
    // after one.
    EXPECT_EQ(client->calls.filter("get").size(), 1);
}

TEST_F(ServerTransferJobTest, AnExistingFileIsNeverReplacedAndAFailedFileLeavesNothingOfItself)
{
    listed("", {fileEntry("cut.mov", 4), fileEntry("broken.mov", 4)});
    client->contents = {{"/srv/cut.mov", "new!"}};
    // This file must be there before the download starts, because the check is that its bytes
    // survive.
    temp.file("into/cut.mov", "mine");
    try {
        ServerBrowser::download({at("cut.mov")}, QUrl::fromLocalFile(into), recorder(), cancel,
                                client->connector(client));
        ADD_FAILURE() << "an existing file was overwritten";
    } catch (const PosixError& error) {
        // The refusal comes as a local file error, not as a RemoteError, so the code tells that
        // the name was taken.
        EXPECT_EQ(error.code(), EEXIST);
    }
    EXPECT_EQ(contentOf(into + "/cut.mov"), "mine");

    client->failing = {"/srv/broken.mov"};
    EXPECT_THROW(ServerBrowser::download({at("broken.mov")}, QUrl::fromLocalFile(into), recorder(), cancel,
                                         client->connector(client)),
                 RemoteError);
    // Only the file of the first half of the test is left. Hidden entries are listed too, so a
    // part file would be seen.
    EXPECT_EQ(entriesOf(into), QStringList{"cut.mov"}) << "the failed file's part is gone";
}

TEST_F(ServerTransferJobTest, ACancelBetweenFilesStopsBeforeTheNextOne)
{
    listed("", {fileEntry("a", 1), fileEntry("b", 1)});
    client->contents = {{"/srv/a", "a"}, {"/srv/b", "b"}};
    // The flag is set while the client is at work on the first file, so that file is the one
    // stopped and the second must never be asked for.
    client->during = [this](const QString&) { cancel.cancel(); };
    try {
        ServerBrowser::download({at("a"), at("b")}, QUrl::fromLocalFile(into), recorder(), cancel,
                                client->connector(client));
        ADD_FAILURE() << "no cancel";
    } catch (const RemoteError& error) {
        EXPECT_EQ(error.kind(), RemoteError::Kind::cancelled);
    }
    EXPECT_EQ(client->calls.filter("get").size(), 1);
    // Even the first file is missing, because a cancel during its transfer counts before it is
    // moved to its final name.
    EXPECT_TRUE(entriesOf(into).isEmpty()) << "the stopped file is not put in place";
}

TEST_F(ServerTransferJobTest, AResumedFileCountsWhatIsThereAsDone)
{
    listed("", {fileEntry("big.bin", 10000), fileEntry("fresh.bin", 10)});
    // The client delivers only the missing 10000 - 4096 = 5904 bytes of big.bin, as a server would
    // when asked to continue.
    client->contents = {{"/srv/big.bin", QByteArray(10000 - 4096, 'r')}, {"/srv/fresh.bin", QByteArray(10, 'f')}};
    temp.file("into/big.bin", QByteArray(4096, 'h'));
    // What a failed download of big.bin kept.
    ASSERT_TRUE(ServerBrowser::markDownloadPart(QFile::encodeName(into + "/big.bin"), at("big.bin"),
                                                fileEntry("big.bin", 10000)));
    // The last value asks for a resume. It is accepted because the 4096 bytes on disk carry the
    // mark set above for this very item and entry.
    ServerBrowser::downloadFiles({{at("fresh.bin"), QUrl::fromLocalFile(into + "/fresh.bin"), false},
                                  {at("big.bin"), QUrl::fromLocalFile(into + "/big.bin"), true}},
                                 recorder(), cancel, client->connector(client));
    // No reports are scripted, so each file gives just its start and end tick: 0 and 1 belong to
    // fresh.bin, 2 and 3 to big.bin.
    ASSERT_EQ(ticks.size(), 4u);
    // The bytes on disk count from the first tick on: 10 from fresh.bin plus 4096 gives 4106 of
    // 10010.
    EXPECT_EQ(ticks[2], (Tick{10 + 4096, 10010, "big.bin", 2, 2}));
    EXPECT_EQ(ticks[3], (Tick{10010, 10010, "big.bin", 2, 2}));
    EXPECT_EQ(QFileInfo(into + "/big.bin").size(), 10000);
    EXPECT_TRUE(client->calls.contains("get /srv/big.bin -> big.bin resumed"));
}

TEST_F(ServerTransferJobTest, AResumeNeverAppendsThroughALink)
{
    listed("", {fileEntry("key", 5)});
    // With 4 bytes against the 5 listed, the link's target looks by size like a file that could be
    // continued.
    const QString outside = temp.file("outside/authorized_keys", "keep");
    ASSERT_EQ(::symlink(outside.toUtf8().constData(), (into + "/key").toUtf8().constData()), 0);
    EXPECT_THROW(ServerBrowser::downloadFiles({{at("key"), QUrl::fromLocalFile(into + "/key"), true}}, recorder(),
                                              cancel, client->connector(client)),
                 PosixError);
    EXPECT_EQ(contentOf(outside), "keep");
    // The link is refused before any bytes are requested, so nothing can be written through it.
    EXPECT_TRUE(client->calls.filter("get").isEmpty());
}

TEST_F(ServerTransferJobTest, AnUploadedFolderSkipsMetadataFilesAndEveryLink)
{
    const QString shoot = temp.folder("shoot");
    temp.file("shoot/a.jpg", "jpeg");
    temp.file("shoot/.DS_Store", "junk");
    temp.file("shoot/._a.jpg", "junk");
    temp.folder("shoot/e");
    const QString secret = temp.file("secret/id_ed25519", "PRIVATE");
    // One link leads to a file and one to a folder; following either would upload data from
    // outside the chosen folder.
    ASSERT_EQ(::symlink(secret.toUtf8().constData(), (shoot + "/key").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink((temp / "secret").toUtf8().constData(), (shoot + "/dir").toUtf8().constData()), 0);

    const ServerBrowser::UploadResult result
        = ServerBrowser::upload({{QUrl::fromLocalFile(shoot), "shoot", {}, {}}}, at("up"), recorder(), cancel,
                                client->connector(client));

    // The calls are compared in full and in order: a folder is made before anything goes into it,
    // and the metadata files and links cause no call at all.
    EXPECT_EQ(client->calls, (QStringList{"connect " + serverFile.fileName(), "mkdir /srv/up/shoot",
                                          "mkdir /srv/up/shoot/e", "put /srv/up/shoot/a.jpg from a.jpg"}));
    // Only links are counted as skipped; .DS_Store and ._a.jpg are left out without being
    // reported.
    EXPECT_EQ(result.skippedLinks, 2);
    EXPECT_EQ(ticks.back(), (Tick{4, 4, "a.jpg", 1, 1}));
}

TEST_F(ServerTransferJobTest, ResumeOffsetsGoByRelativePathAndAVanishedItemIsSkipped)
{
    // 2 << 20 is 2097152 bytes, so the offset of 1 << 20 = 1048576 lies halfway through the file.
    const QString single = temp.file("movie.mov", QByteArray(2 << 20, 'm'));
    temp.file("set/sub/b.txt", "bbbb");
    temp.file("set/sub/c.txt", "cccc");
    // The vanished item comes first to show that it doesn't stop the ones after it. Offsets are
    // keyed by path inside the item, so a single file uses the empty path and b.txt uses
    // sub/b.txt.
    ServerBrowser::upload({{QUrl::fromLocalFile(temp / "gone.txt"), "gone.txt", {}, {}},
                           {QUrl::fromLocalFile(single), "movie.mov", {}, {{"", 1 << 20}}},
                           {QUrl::fromLocalFile(temp / "set"), "set", {}, {{"sub/b.txt", 2}}}},
                          serverFile, recorder(), cancel, client->connector(client));
    EXPECT_EQ(client->calls.filter("put").size(), 3);
    EXPECT_TRUE(client->calls.contains("put /srv/movie.mov from movie.mov at 1048576"));
    EXPECT_TRUE(client->calls.contains("put /srv/set/sub/b.txt from b.txt at 2"));
    // Without an entry among the offsets a file starts from the beginning, and the recorded call
    // then has no "at".
    EXPECT_TRUE(client->calls.contains("put /srv/set/sub/c.txt from c.txt"));
    EXPECT_TRUE(client->calls.filter("gone").isEmpty());
}

TEST_F(ServerTransferJobTest, AnUploadForgetsItsDestinationHoweverItEnds)
{
    temp.file("one.txt", "1");
    temp.file("two.txt", "2");
    const QList<ServerBrowser::UploadItem> items{{QUrl::fromLocalFile(temp / "one.txt"), "one.txt", {}, {}},
                                                 {QUrl::fromLocalFile(temp / "two.txt"), "two.txt", {}, {}}};
    struct Case {
        const char* ending;
        std::function<void()> arrange;
    };
    // Each case sets up one ending, and all of them have to drop the cached listing, since even a
    // stopped upload may have changed the folder.
    const std::vector<Case> cases{
        {"cancelled", [&] { client->during = [&](const QString&) { cancel.cancel(); }; }},
        {"failed", [&] { client->failing = {"/srv/up/one.txt"}; }},
        {"finished", [] {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.ending);
        // The cases share one fixture, so the flag and hooks of the case before must be cleared
        // first. Otherwise the cancel of the first case would end the other two as well.
        cancel.reset();
        client->during = {};
        client->failing = {};
        // Listed anew for every case, because the run before has removed this entry.
        listed("up", {fileEntry("old.txt", 1)});
        listed("up/deeper", {});
        one.arrange();
        // The cancelled and failed cases may throw a RemoteError, which is expected here; what
        // counts is the state of the cache afterwards.
        try {
            ServerBrowser::upload(items, at("up"), recorder(), cancel, client->connector(client));
        } catch (const RemoteError&) {
        }
        EXPECT_FALSE(isCached("up"));
        EXPECT_TRUE(isCached("up/deeper")) << "only the destination's own listing goes";
    }
}

TEST(NumberedName, FindsTheFirstFreeNumber)
{
    struct Case {
        QString name;
        QSet<QString> taken;
        bool isFolder;
        QString expected;
    };
    // The number goes before the last extension, so archive.tar.gz becomes archive.tar 2.gz. A
    // folder has no extension, and the leading dot of .profile doesn't start one, so both get the
    // number at the end. Counting starts at 2 and passes over taken names, which gives report
    // 3.pdf. A free name comes back unchanged.
    const std::vector<Case> cases{
        {"report.pdf", {"report.pdf", "report 2.pdf"}, false, "report 3.pdf"},
        {"draft.final", {"draft.final"}, true, "draft.final 2"},
        {"archive.tar.gz", {"archive.tar.gz"}, false, "archive.tar 2.gz"},
        {"free.txt", {"other.txt"}, false, "free.txt"},
        {".profile", {".profile"}, false, ".profile 2"},
    };
    for (const Case& one : cases)
        EXPECT_EQ(ServerBrowser::numberedName(one.name, one.taken, one.isFolder), one.expected) << one.name.toStdString();
}

} // namespace
