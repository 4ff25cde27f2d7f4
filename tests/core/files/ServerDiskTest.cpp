/*
 * Checks reading saved servers back from disk: decoding the JSON, listing the Servers folder, the
 * cache behind load(), and rewriting a trusted pin in place. It also checks how a path that runs
 * through a server file is split into that file and the path on the server. The tests mostly plant
 * files by hand, around the code's own saving, so that damaged records and changes unknown to the
 * cache can be tried. The order of writes and loads therefore matters: a successful load fixes
 * what later loads answer until the pin is rewritten.
 */
#include "core/files/ServerDisk.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Takes a path held as text. For names that are not valid UTF-8 the tests use fileURL with raw
// bytes.
QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Saved-server files in the Servers folder of a fresh application-data folder.
class ServerDiskTest : public TempHomeTest {
protected:
    // Writes the bytes as they are, so the content may be broken and the load cache learns nothing
    // of the change. A slash in the name makes a folder: "folder.vlserver/inside" creates a folder
    // that carries the server suffix.
    QString saveServer(const QString& name, const QByteArray& json)
    {
        return home.folder().file(".local/share/Tarnwick/Servers/" + name, json);
    }
};

} // namespace

TEST_F(ServerDiskTest, DecodesEveryFieldAndRefusesARecordThatLacksOneItNeeds)
{
    // The unknown "colour" is passed over, and the path keeps its form without a leading slash.
    const auto full = ServerDisk::decode(R"({"host": "ftp.example.org", "path": "pub",
        "port": 2121, "scheme": "ftps", "trusted": {"fingerprint": "AB:CD", "key": "k1"},
        "user": "ann", "colour": "blue"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (ServerDisk{"ftps", "ftp.example.org", 2121, "ann", "pub", CertificatePin{"k1", "AB:CD"}}));

    // Scheme, host and path are the required fields; the path must be present even when it is
    // empty.
    const auto bare = ServerDisk::decode(R"({"scheme": "sftp", "host": "h", "path": ""})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (ServerDisk{"sftp", "h", std::nullopt, std::nullopt, "", std::nullopt}));

    // A bad optional field refuses the whole record: a port that is text or a fraction, or a pin
    // without its fingerprint, is not quietly dropped.
    const QByteArray refused[] = {
        R"({"host": "h", "path": ""})",                                  // no scheme
        R"({"scheme": "ftp", "path": ""})",                              // no host
        R"({"scheme": "ftp", "host": "h"})",                             // no path
        R"({"scheme": "ftp", "host": "h", "path": "", "port": "21"})",   // port as text
        R"({"scheme": "ftp", "host": "h", "path": "", "port": 21.5})",
        R"({"scheme": "ftp", "host": "h", "path": "", "trusted": {"key": "k"}})",
        R"(["ftp", "h", ""])",
        "not json",
        "",
    };
    for (const QByteArray& json : refused)
        EXPECT_FALSE(ServerDisk::decode(json)) << json.toStdString();
}

TEST_F(ServerDiskTest, SavedServersAreTheReadableFilesBySortedNameAndNothingElse)
{
    EXPECT_TRUE(ServerDisk::savedServers().isEmpty()); // no Servers folder yet, and none is made
    EXPECT_FALSE(QDir(ServerDisk::serversFolder()).exists());

    const QString zeta = saveServer("zeta.vlserver", R"({"scheme": "ftp", "host": "zeta", "path": ""})");
    const QString alpha = saveServer("alpha.vlserver", R"({"scheme": "sftp", "host": "alpha", "path": "/srv"})");
    // Three entries that must not be listed: a damaged record, a valid record under another
    // suffix, and a folder with the right suffix.
    saveServer("broken.vlserver", "{");
    saveServer("notes.txt", R"({"scheme": "ftp", "host": "notes", "path": ""})");
    saveServer("folder.vlserver/inside", "");
    const QString locked = saveServer("mid.vlserver", R"({"scheme": "ftp", "host": "mid", "path": ""})");

    const auto servers = ServerDisk::savedServers();
    ASSERT_EQ(servers.size(), 3);
    // zeta was written first, so the order comes from the file names and not from when the files
    // were made.
    EXPECT_EQ(servers[0].first.host, "alpha");
    EXPECT_EQ(servers[0].second, fileUrl(alpha));
    EXPECT_EQ(servers[1].first.host, "mid");
    EXPECT_EQ(servers[2].first.host, "zeta");
    EXPECT_EQ(servers[2].second, fileUrl(zeta));

    // A file its reader may not read is left out like a broken one.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner));
    // Root reads past permission bits, so the listing is repeated as a user without privileges,
    // for whom the owner-only mode of mid counts.
    giveToNobody(home.path());
    const auto hosts = runAsNobody([] {
        QByteArray hosts;
        for (const auto& [disk, file] : ServerDisk::savedServers())
            hosts += disk.host.toUtf8() + ' ';
        return hosts;
    });
    // No result means the switch of user failed, which says nothing about the listing; the test is
    // skipped.
    if (!hosts)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*hosts, "alpha zeta ");
}

TEST_F(ServerDiskTest, LoadAnswersFromItsCacheOnceAFileHasBeenRead)
{
    const QString file = saveServer("cached.vlserver", R"({"scheme": "ftp", "host": "first", "path": ""})");
    const QString broken = saveServer("later.vlserver", "{");
    ASSERT_TRUE(ServerDisk::load(fileUrl(file)));
    EXPECT_EQ(ServerDisk::load(fileUrl(file))->host, "first");

    // Rewritten behind the cache's back: load() goes on answering with the first host, as it does
    // not compare the file on disk.
    saveServer("cached.vlserver", R"({"scheme": "ftp", "host": "second", "path": ""})");
    EXPECT_EQ(ServerDisk::load(fileUrl(file))->host, "first");

    // A file that did not decode is not remembered: it is read again.
    EXPECT_FALSE(ServerDisk::load(fileUrl(broken)));
    saveServer("later.vlserver", R"({"scheme": "ftp", "host": "fixed", "path": ""})");
    ASSERT_TRUE(ServerDisk::load(fileUrl(broken)));
    EXPECT_EQ(ServerDisk::load(fileUrl(broken))->host, "fixed");
    EXPECT_FALSE(ServerDisk::load(fileUrl(temp / "missing.vlserver")));
}

TEST_F(ServerDiskTest, ALocationSplitsAtTheFirstServerFileThatIsThere)
{
    const QString server = saveServer("Office.vlserver", R"({"scheme": "ftp", "host": "h", "path": ""})");
    const QString folderServer = temp.folder("Folder.vlserver");
    const QString upper = temp.file("Upper.VLSERVER");
    const QString servers = QFileInfo(server).path();
    using Location = ServerBrowser::Location;
    // Dot segments are resolved before the split, so "projects/../docs/./a" is "docs/a" on the
    // server. A trailing slash adds nothing and leaves the path empty. The suffix alone is not
    // enough: a regular file must be there.
    const struct {
        QString path;
        std::optional<Location> location;
    } cases[] = {
        {server, Location{fileUrl(server), ""}},
        {server + "/", Location{fileUrl(server), ""}},
        {server + "/projects/2024", Location{fileUrl(server), "projects/2024"}},
        {server + "/projects/../docs/./a", Location{fileUrl(server), "docs/a"}},
        {servers + "/./Office.vlserver/x", Location{fileUrl(server), "x"}},
        {servers + "/Gone.vlserver/x", std::nullopt},      // no such file
        {folderServer + "/x", std::nullopt},               // a folder is no server file
        {upper + "/x", std::nullopt},                      // the suffix is case-sensitive
        {servers, std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& step : cases) {
        EXPECT_EQ(ServerBrowser::serverLocation(fileUrl(step.path)), step.location) << step.path.toStdString();
        // A server's root is exactly a location with an empty path; a path without a location is
        // no root either.
        EXPECT_EQ(ServerBrowser::isServerRoot(fileUrl(step.path)), step.location && step.location->path.isEmpty())
            << step.path.toStdString();
    }

    // A link to a server file leads to one too.
    const QString link = temp / "Link.vlserver";
    // The location names the link itself and not its target, so paths built from it stay under the
    // folder the user opened.
    ASSERT_TRUE(QFile::link(server, link));
    EXPECT_EQ(ServerBrowser::serverLocation(fileUrl(link + "/a")), (Location{fileUrl(link), "a"}));
}

TEST_F(ServerDiskTest, AServerIsNamedByItsHostOrElseByItsFileName)
{
    const QString readable = saveServer("Office.vlserver", R"({"scheme": "ftp", "host": "files.example.org", "path": ""})");
    // Valid JSON but no object, so there is no host to show. Only the last suffix is taken off,
    // which keeps "Old Work.backup" whole.
    const QString broken = saveServer("Old Work.backup.vlserver", "[]");
    EXPECT_EQ(ServerBrowser::serverName(fileUrl(readable)), "files.example.org");
    EXPECT_EQ(ServerBrowser::serverName(fileUrl(broken)), "Old Work.backup");
    // A file that does not exist is named from its path as well. The byte that is not UTF-8 is
    // shown as U+FFFD.
    EXPECT_EQ(ServerBrowser::serverName(fileURL(QByteArray("/nowhere/caf\xe9.vlserver"))), u"caf\ufffd"_qs);
}

TEST_F(ServerDiskTest, SetTrustedRewritesThePinInSortedOrderAndTheNextLoadSeesIt)
{
    const QString file = saveServer("pinned.vlserver",
                                    R"({"scheme": "ftps", "host": "files.example", "path": "in", "port": 990,
                                        "user": "ann", "colour": "blue"})");
    // This load puts the server without a pin into the cache; setTrusted must replace that entry,
    // or the load after it would still find no pin.
    ASSERT_FALSE(ServerDisk::load(fileUrl(file))->trusted);

    ServerDisk::setTrusted(CertificatePin{"k+/=", "AB:CD"}, fileUrl(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray json = written.readAll();
    // Sorted keys, the pin's fingerprint before its key; unknown keys are gone.
    const qsizetype order[] = {json.indexOf("\"host\""), json.indexOf("\"path\""), json.indexOf("\"port\""),
                               json.indexOf("\"scheme\""), json.indexOf("\"trusted\""),
                               json.indexOf("\"fingerprint\""), json.indexOf("\"key\""), json.indexOf("\"user\"")};
    // indexOf gives -1 for a missing key, and a missing first key would still pass the sorted
    // check below.
    for (qsizetype i = 0; i < qsizetype(std::size(order)); ++i)
        EXPECT_GE(order[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order))) << json.toStdString();
    EXPECT_FALSE(json.contains("colour"));
    EXPECT_EQ(ServerDisk::load(fileUrl(file))->trusted, (CertificatePin{"k+/=", "AB:CD"}));

    // Clearing takes out the pin alone: port, user and path are those of the first record.
    ServerDisk::setTrusted(std::nullopt, fileUrl(file));
    const std::optional<ServerDisk> cleared = ServerDisk::load(fileUrl(file));
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->trusted);
    EXPECT_EQ(*cleared, (ServerDisk{"ftps", "files.example", 990, "ann", "in", std::nullopt}));
}

TEST_F(ServerDiskTest, SetTrustedLeavesAFileThatIsNoServerUntouched)
{
    // The record has to decode before it is written again. Otherwise setting a pin would replace a
    // damaged file the user might still repair.
    const QString broken = saveServer("broken.vlserver", "{not json");
    ServerDisk::setTrusted(CertificatePin{"k", "F"}, fileUrl(broken));
    QFile kept(broken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{not json");
    // A missing file stays missing.
    ServerDisk::setTrusted(CertificatePin{"k", "F"}, fileUrl(temp / "missing.vlserver"));
    EXPECT_FALSE(QFile::exists(temp / "missing.vlserver"));
}
