/*
 * Checks deleting, moving, renaming and making folders on a server without any network. A
 * recording client plays the server: its folders map is what the server holds, and its calls are
 * what it was asked to do. A case usually puts listings into the process-wide cache, sets the
 * client's folders, runs one operation and compares the changing calls and their order. It then
 * looks whether the affected listings have left the cache, because a stale one would show items
 * that are gone.
 */
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "support/RecordingClient.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerFileOperations.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class ServerFileOperationsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        serverFile = saved("studio.example");
        // The cache outlives a single case, so a listing left by an earlier one could change what
        // is taken for a folder here.
        ServerBrowser::listings().withLock([](ServerBrowser::Listings& all) { all.clear(); });
    }

    // The base folder is /srv, so the item "a" of this server is /srv/a in the recorded calls.
    static QUrl saved(const QString& host)
    {
        return ServerDisk{"sftp", host, std::nullopt, QStringLiteral("ann"), "/srv", std::nullopt}.save();
    }
    // An item's URL is the saved server file's own path with the item's path appended, as if that
    // file were a folder.
    static QUrl at(const QUrl& server, const QString& path)
    {
        return QUrl::fromLocalFile(server.toLocalFile() + u'/' + path);
    }
    QUrl at(const QString& path) const { return at(serverFile, path); }

    // Fills the cache directly, under the key the browser itself uses, and sends nothing to the
    // client. An empty server URL stands for the fixture's own server.
    void listed(const QString& path, const QList<RemoteEntry>& entries, const QUrl& server = {}) const
    {
        const QString key = ServerBrowser::listingKey({server.isEmpty() ? serverFile : server, path});
        ServerBrowser::listings().withLock([&](ServerBrowser::Listings& all) { all.insert(key, entries); });
    }
    // Asks for the key alone, so a cached listing with no entries counts as cached.
    bool isCached(const QString& path) const
    {
        const QString key = ServerBrowser::listingKey({serverFile, path});
        return ServerBrowser::listings().withLock([&](ServerBrowser::Listings& all) { return all.contains(key); });
    }
    // Leaves out listing and connecting, which change nothing on the server. The rest keeps its
    // order, since several cases depend on it.
    QStringList changes() const
    {
        QStringList lines;
        for (const QString& call : client->calls)
            if (!call.startsWith("list ") && !call.startsWith("connect "))
                lines.append(call);
        return lines;
    }

    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    QUrl serverFile;
};

TEST_F(ServerFileOperationsTest, AFolderIsDeletedFilesFirstThenFoldersDeepestFirst)
{
    // This cached listing is what marks "a" as a folder. Without it the item would be removed with
    // a plain rm, as the next case shows.
    listed("", {folderEntry("a")});
    client->folders = {{"/srv", {folderEntry("a")}},
                       {"/srv/a", {fileEntry("x", 1), folderEntry("b")}},
                       {"/srv/a/b", {fileEntry("y", 1), folderEntry("c")}},
                       {"/srv/a/b/c", {}}};
    ServerBrowser::remove({at("a")}, client->connector(client));
    // Both files go before any folder, and then c, b and a, since rmdir needs an empty folder.
    EXPECT_EQ(changes(), (QStringList{"rm /srv/a/x", "rm /srv/a/b/y", "rmdir /srv/a/b/c", "rmdir /srv/a/b",
                                      "rmdir /srv/a"}));
    EXPECT_FALSE(isCached("")) << "the parent folder is listed again next time";
}

TEST_F(ServerFileOperationsTest, AnUnlistedFolderGoesAsAFileAndTheServerItselfStays)
{
    // The server knows that "folder" is a folder, but no listing of "deep" is cached, so it is
    // sent as rm and its contents are never walked.
    client->folders = {{"/srv/deep", {folderEntry("folder"), fileEntry("f", 1)}}};
    ServerBrowser::remove({serverFile, at("deep/folder"), at("deep/f")}, client->connector(client));
    EXPECT_EQ(changes(), (QStringList{"rm /srv/deep/folder", "rm /srv/deep/f"}));
}

TEST_F(ServerFileOperationsTest, ADeleteChecksTheServerStillHoldsWhatWasListed)
{
    struct Case {
        const char* what;
        QList<RemoteEntry> now;
    };
    // The cache calls cut.mov a file in both cases. In the second the server now has a folder of
    // that name, with a file inside that must survive.
    const std::vector<Case> cases{
        {"gone", {fileEntry("other", 1)}},
        {"a folder now", {folderEntry("cut.mov")}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        // The client is shared by both turns, so calls left from the first would spoil the check
        // in the second.
        client->calls.clear();
        listed("", {fileEntry("cut.mov", 4)});
        client->folders = {{"/srv", one.now}, {"/srv/cut.mov", {fileEntry("inside", 1)}}};
        EXPECT_THROW(ServerBrowser::remove({at("cut.mov")}, client->connector(client)), RemoteError);
        EXPECT_TRUE(changes().isEmpty());
    }
}

TEST_F(ServerFileOperationsTest, ADeleteStopsAtTheFirstFailingItem)
{
    client->folders = {{"/srv", {fileEntry("1", 1), fileEntry("2", 1), fileEntry("3", 1)}}};
    client->failing = {"/srv/2"};
    EXPECT_THROW(ServerBrowser::remove({at("1"), at("2"), at("3")}, client->connector(client)), RemoteError);
    // The failing rm is recorded too, since it was sent. Item 3 is never tried, and item 1 stays
    // deleted.
    EXPECT_EQ(changes(), (QStringList{"rm /srv/1", "rm /srv/2"}));
}

TEST_F(ServerFileOperationsTest, AMoveTakesOnlyTheDestinationServersItemsAndNeverReplaces)
{
    const QUrl other = saved("other.example");
    client->folders = {{"/srv", {fileEntry("a.txt", 1), fileEntry("b.txt", 1), folderEntry("to")}},
                       {"/srv/to", {fileEntry("b.txt", 9)}}};
    // Source and destination are both cached first, so that the checks below can see both being
    // dropped.
    listed("", {fileEntry("a.txt", 1)});
    listed("to", {});
    // Of the three items only a.txt is moved. The one on another server and the server itself are
    // passed over without an error.
    ServerBrowser::move({at("a.txt"), at(other, "x.txt"), serverFile}, at("to"), client->connector(client));
    EXPECT_EQ(changes(), QStringList{"mv /srv/a.txt /srv/to/a.txt"});
    EXPECT_FALSE(isCached(""));
    EXPECT_FALSE(isCached("to"));

    client->calls.clear();
    // The client holds a b.txt in both folders, so the move has to be refused before any mv is
    // sent.
    EXPECT_THROW(ServerBrowser::move({at("b.txt")}, at("to"), client->connector(client)), RemoteError);
    EXPECT_TRUE(changes().isEmpty()) << "the destination's b.txt stays";
}

TEST_F(ServerFileOperationsTest, RenameAndNewFolderFormTheirPathsAndURLs)
{
    client->folders = {{"/srv/a/b", {fileEntry("old.txt", 1)}}};
    listed("a/b", {fileEntry("old.txt", 1)});
    // The caller gets the URL of the renamed item back, in the same folder.
    EXPECT_EQ(ServerBrowser::rename(at("a/b/old.txt"), "new.txt", client->connector(client)), at("a/b/new.txt"));
    EXPECT_FALSE(isCached("a/b"));
    listed("", {});
    EXPECT_EQ(ServerBrowser::makeFolder(serverFile, "Rushes", client->connector(client)), at("Rushes"));
    EXPECT_FALSE(isCached(""));
    EXPECT_EQ(changes(), (QStringList{"mv /srv/a/b/old.txt /srv/a/b/new.txt", "mkdir /srv/Rushes"}));
}

TEST_F(ServerFileOperationsTest, RefusalsSendNothing)
{
    client->folders = {{"/srv", {fileEntry("taken.txt", 1), fileEntry("mine.txt", 1)}}};
    const QString elsewhere = temp.folder("local");
    // Turns a thrown RemoteError into its text. Where a test only compares against "no failure",
    // any such error will do, whatever its wording.
    const auto failure = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const RemoteError& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failure([&] { ServerBrowser::rename(serverFile, "x", client->connector(client)); }),
              "Can’t rename the server itself.");
    EXPECT_EQ(failure([&] { ServerBrowser::makeFolder(QUrl::fromLocalFile(elsewhere), "x", client->connector(client)); }),
              "Not a server folder.");
    EXPECT_NE(failure([&] { ServerBrowser::rename(at("mine.txt"), "taken.txt", client->connector(client)); }),
              "no failure");
    // ".." as a name would point at the parent of the folder and not at a new one in it.
    EXPECT_NE(failure([&] { ServerBrowser::makeFolder(serverFile, "..", client->connector(client)); }), "no failure");
    EXPECT_TRUE(changes().isEmpty());
}

TEST(ServerByDepth, CountsPiecesBetweenSlashes)
{
    // Empty pieces don't count: "a/b/c" has three and "a//b/" has two, so the deeper first path
    // sorts ahead.
    EXPECT_TRUE(ServerBrowser::byDepth("a/b/c", "a//b/"));
    // Two pieces each. Equal depth must give false both ways, as a sort's comparison requires.
    EXPECT_FALSE(ServerBrowser::byDepth("a//b/", "x/y"));
    EXPECT_FALSE(ServerBrowser::byDepth("x", "a/b"));
}

} // namespace
