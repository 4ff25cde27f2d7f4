/*
 * Checks how files on a Lucid filespace get links and pins. The plain tests cover the records: the
 * tool's listing, the link text and the choice among instances. The others run the whole path: a
 * fake tool lists one instance with the port of a loopback server, the client asks that server for
 * a file's id and builds the link from it, or runs the tool to pin. A made-up mount table decides
 * which files belong to the filespace.
 */
#include "remote/lucidlink/LucidLink.h"

#include "platform/files/NativePath.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarnwick {
namespace {

using Server = test::LoopbackHttpServer;

TEST(LucidLinkRecordsTest, OnlyLinesWithIntegersFirstAndThirdAreInstances)
{
    // The heading, the blank line and "x y 1" have no integer first, and "2 short" has no third
    // field. "+3" reads as an integer but stays text as written. 99999999999 does not fit a 32-bit
    // integer, so that line is dropped too.
    const QList<LucidLink::Instance> found = LucidLink::instancesFromListing(
        "ID  FILESPACE  PORT  MODE\n\n1\tteam.acme  7778  live\n2 short\n+3 other 7779\nx y 1\n4 big 99999999999\n");
    EXPECT_EQ(found, (QList<LucidLink::Instance>{{"1", "team.acme", 7778}, {"+3", "other", 7779}}));
}

TEST(LucidLinkRecordsTest, LinksEncodeEveryByteOutsideLettersAndDigits)
{
    // The name is encoded byte by byte in UTF-8: é becomes %C3%A9, and even the dot becomes %2E.
    // The colon within the id stays as it is.
    EXPECT_EQ(LucidLink::link("team", "12:34", "Cut 2.final é.mov"),
              "lucid://team/file/12:34/Cut%202%2Efinal%20%C3%A9%2Emov");
    // Space around the link is dropped and the filespace keeps its capital letter, which a URL
    // host would lose. Below, an id without a colon and a filespace with a space are both refused.
    const auto parts = LucidLink::parse("  lucid://Team/file/12:34/Cut%202\n");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->filespace, "Team");
    EXPECT_EQ(parts->id, "12:34");
    EXPECT_FALSE(LucidLink::parse("lucid://team/file/1234/x"));
    EXPECT_FALSE(LucidLink::parse("lucid://te am/file/1:2"));
}

TEST(LucidLinkRecordsTest, CandidatesFollowTheMountPointsTheInstancesTell)
{
    const QList<LucidLink::Instance> two{{"1", "a", 1}, {"2", "b", 2}};
    const QUrl mount = fileURL(QStringLiteral("/Volumes/b"));
    // With mount points known, the one instance mounted there is left. If those known do not
    // include this mount, none is left; if none are known at all, each instance remains possible.
    EXPECT_EQ(LucidLink::candidates(mount, two, {{"1", "/Volumes/a"}, {"2", "/Volumes/b"}}),
              QList<LucidLink::Instance>{two[1]});
    EXPECT_TRUE(LucidLink::candidates(mount, two, {{"1", "/Volumes/a"}}).isEmpty());
    EXPECT_EQ(LucidLink::candidates(mount, two, {}), two);
    EXPECT_EQ(LucidLink::relativePath(fileURL(QStringLiteral("/Volumes/b/Edit/a.mov")), mount), "/Edit/a.mov");
    // The mount itself gives "/", so a relative path begins with a slash in both cases.
    EXPECT_EQ(LucidLink::relativePath(mount, mount), "/");
}

// A filespace on the temporary folder's own volume, and the Lucid tool as a
// script in the program's tool folder that lists one instance and records
// its pin calls.
class LucidLinkClientTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        filespace = temp.folder("Filespace");
        temp.file("Filespace/Edit/a b.mov", "a");
        temp.file("Filespace/Edit/refused.mov", "r");
        temp.file("elsewhere.mov", "e");
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(filespace).constData(), &status), 0);
        // The table carries the folder's real device numbers, as stat tells them. Both entries
        // share them, so the device alone cannot tell the filespace from the root; the mount point
        // has to.
        const QByteArray device = QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
        mounts = parseMountTable("22 1 " + device + " / / rw shared:1 - ext4 /dev/sda1 rw\n87 22 " + device + " / "
                                 + QFile::encodeName(filespace) + " rw shared:40 - fuse.lucidfs lucid rw\n");
        calls = home.path() + "/calls.txt";
        // The listing names the loopback server's port, which leads the client's requests to this
        // test. Any other call is written to the calls file before the check for "refused", so a
        // refused pin is recorded as well.
        const QString tool = home.folder().file(
            ".local/share/Tarnwick/bin/lucid",
            ("#!/bin/sh\n"
             "if [ \"$1\" = list ]; then printf 'ID FILESPACE PORT\\n1 team.acme "
             + QByteArray::number(server.port())
             + "\\n'; exit 0; fi\n"
               "echo \"$@\" >> '" + calls.toUtf8() + "'\n"
               "case \"$*\" in *refused*) echo 'not pinnable' >&2; exit 2;; esac\nexit 0\n"));
        ::chmod(QFile::encodeName(tool).constData(), 0755);
    }

    QUrl file(const QString& relative) const { return fileURL(temp / relative); }

    QString filespace;
    QString calls;
    QList<MountEntry> mounts;
    Server server;
};

TEST_F(LucidLinkClientTest, LinksComeFromTheInstanceForFilesOnTheFilespaceOnly)
{
    // The server answers by path; the query names the file.
    server.answerInTurn("/fsEntry", {Server::Answer::json(R"({"id": "7:42", "path": "/Edit/a b.mov"})"),
                                     Server::Answer::json(R"({"id": "7:42", "path": "/Edit/a b.mov"})"),
                                     Server::Answer::json(R"({"error": "no such file"})", 404, "Not Found")});
    // The answers are used up in order: the first here, the second by links, the 404 by the last
    // call. A request for elsewhere.mov would shift them all.
    const std::optional<QString> text = test::runTask(
        LucidLink::linkText({file("Filespace/Edit/a b.mov"), file("elsewhere.mov")}, mounts));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "lucid://team.acme/file/7:42/a%20b%2Emov");
    ASSERT_EQ(server.requests().size(), 1) << "only the file on the filespace is asked for";
    // The path is given from the filespace's root; its space is encoded and its slashes are not.
    EXPECT_EQ(server.requests().first().path, "/fsEntry?path=/Edit/a%20b.mov");

    const QHash<QUrl, QString> links = test::runTask(LucidLink::links({file("Filespace/Edit/a b.mov")}, mounts));
    EXPECT_EQ(links.value(file("Filespace/Edit/a b.mov")), *text);
    // A file the instance does not know has no link at all.
    EXPECT_FALSE(test::runTask(LucidLink::linkText({file("Filespace/Edit/refused.mov")}, mounts)));
}

TEST_F(LucidLinkClientTest, PinningRunsTheToolPerFileAndTellsWhatItRefused)
{
    const QStringList problems = test::runTask(LucidLink::pin(
        {file("Filespace/Edit/a b.mov"), file("Filespace/Edit/refused.mov"), file("elsewhere.mov")}, true, mounts));
    // The tool's error output becomes the reason after the file's name. The file outside the
    // filespace gets its message without a call to the tool, which is why two calls are recorded
    // for three files.
    EXPECT_EQ(problems, (QStringList{"refused.mov: not pinnable", "elsewhere.mov: not on a Lucid filespace."}));
    QFile recorded(calls);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // Each path inside the filespace is one argument of its own.
    EXPECT_EQ(recorded.readAll(),
              "--instance 1 pin --set /Edit/a b.mov\n--instance 1 pin --set /Edit/refused.mov\n");
}

TEST_F(LucidLinkClientTest, WithoutTheToolNothingIsAskedAndPinningSaysSo)
{
    // SetUp installed the script, so taking it away leaves the rest in place: the mount table
    // still knows the filespace, and the one file asked for gives one problem.
    QFile::remove(home.path() + "/.local/share/Tarnwick/bin/lucid");
    EXPECT_TRUE(test::runTask(LucidLink::instances()).isEmpty());
    EXPECT_EQ(test::runTask(LucidLink::pin({file("Filespace/Edit/a b.mov")}, false, mounts)).size(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace tarnwick
