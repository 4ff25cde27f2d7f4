/*
 * Runs ServerBrowser::walk against an in-memory client, so that its order, name filter, entry
 * limit and error path are checked without a server. A test fills the client's folder table, walks
 * from a root, then compares the relative paths in the result, and where it matters the log of
 * folders asked for. The client's other operations throw, so a walk that did more than list would
 * fail.
 */
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerListing.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

RemoteEntry file(const QString& name, qint64 size = 1)
{
    return {name, false, size, std::nullopt, false};
}

RemoteEntry folder(const QString& name)
{
    return {name, true, 0, std::nullopt, false};
}

// A server whose folders hold what the test says. Walks only list; a
// folder the table lacks is not on the server.
class TableClient final : public RemoteClient {
public:
    QHash<QString, QList<RemoteEntry>> folders;
    // Mutable because list() is const. A path is logged before it is looked up, so a listing that
    // fails leaves a trace too.
    mutable QStringList listed;

    QList<RemoteEntry> list(const QString& path) const override
    {
        listed.append(path);
        if (!folders.contains(path))
            throw RemoteError::notFound(path);
        return folders.value(path);
    }
    using RemoteClient::download;
    void download(const QString&, const QUrl&, bool, const Progress&, const StopTest&) const override { unused(); }
    void upload(const QUrl&, const QString&, std::optional<qint64>, const Progress&, const StopTest&) const override
    {
        unused();
    }
    void makeFolder(const QString&) const override { unused(); }
    void remove(const QList<Item>&) const override { unused(); }
    void rename(const QString&, const QString&) const override { unused(); }

private:
    [[noreturn]] static void unused() { throw RemoteError::failed(QStringLiteral("not part of a walk")); }
};

} // namespace

TEST(ServerWalkTest, AWalkGoesBreadthFirstAndSkipsUnsafeNames)
{
    TableClient client;
    client.folders = {
        {"/srv", {folder("a"), file("top.txt", 5), folder(""), folder("."), folder(".."), folder("x/y"),
                  file(QStringLiteral("nul") + QChar(0) + QStringLiteral("name")), folder("b")}},
        {"/srv/a", {folder("deep"), file("a1.txt", 7)}},
        {"/srv/b", {file("b1.txt", 9)}},
        {"/srv/a/deep", {file("d.txt", 11)}},
    };
    const ServerBrowser::Walk walk = ServerBrowser::walk(client, QStringLiteral("/srv"));
    // Breadth first puts "b" ahead of "a/deep"; a depth-first walk would give a, a/deep, b.
    EXPECT_EQ(walk.folders, (QList<QString>{"a", "b", "a/deep"}));
    EXPECT_EQ(walk.files, (QList<ServerBrowser::Walk::File>{{"top.txt", 5}, {"a/a1.txt", 7}, {"b/b1.txt", 9},
                                                             {"a/deep/d.txt", 11}}));
    // Unsafe folders were never entered.
    EXPECT_EQ(client.listed, (QStringList{"/srv", "/srv/a", "/srv/b", "/srv/a/deep"}));
}

TEST(ServerWalkTest, TheLimitAllowsExactlyItsNumberOfEntries)
{
    TableClient client;
    QList<RemoteEntry> many;
    for (int index = 0; index < 19999; ++index)
        many.append(file(QStringLiteral("f%1").arg(index)));
    // 19999 files and one folder make exactly 20000 entries, so folders count as well as files.
    // The key "/sub" also requires that the root and a name join without a doubled slash.
    client.folders = {{"/", many + QList<RemoteEntry>{folder("sub")}}, {"/sub", {}}};
    EXPECT_EQ(ServerBrowser::walk(client, QStringLiteral("/")).files.size(), 19999);

    // One file inside the subfolder brings the total to 20001, so the count has to run across
    // folders and not start again in each.
    client.folders["/sub"] = {file("one too many")};
    try {
        ServerBrowser::walk(client, QStringLiteral("/"));
        FAIL() << "a walk of 20001 entries went through";
    } catch (const RemoteError& error) {
        EXPECT_EQ(error.kind(), RemoteError::Kind::failed);
        EXPECT_TRUE(error.message().contains(u"20000")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u"too many for one go")) << error.message().toStdString();
    }
}

TEST(ServerWalkTest, AFailedListingEndsTheWalk)
{
    TableClient client;
    // "/srv" names a folder that the table lacks, so the second listing throws. The walk has to
    // pass that on, not return the part it had.
    client.folders = {{"/srv", {folder("gone")}}};
    EXPECT_THROW(ServerBrowser::walk(client, QStringLiteral("/srv")), RemoteError);
}
