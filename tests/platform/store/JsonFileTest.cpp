/*
 * Checks how JSON documents are loaded and saved, with an emphasis on what happens when the path
 * holds something unusable. A load yields a document, or moves what it cannot use to a new name
 * beside the original, or reports that it had to leave it in place. The tests set up damaged text,
 * links, pipes, sockets and oversized files, then look at both the returned result and what is
 * left on disk. Loads that could block or exhaust memory run in a child process with limits.
 */
#include "platform/store/JsonFile.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

using JsonFileTest = TempFolderTest;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(JsonFileTest, WritesWholeDocumentsInEitherFormat)
{
    const JsonFile file(temp / "folder/doc.json", ".bad-");
    // The file does not exist yet, nor has the test made its folder: loading gives a null
    // document, and the save below has to create the folder.
    EXPECT_TRUE(file.load().document.isNull());

    const QJsonDocument document(QJsonObject{{"a", 1}, {"b", QJsonArray{"x"}}});
    file.save(document, QJsonDocument::Compact);
    // QJsonObject keeps its keys sorted and the compact form has no spaces, so the bytes can be
    // compared exactly.
    EXPECT_EQ(contents(file.path()), R"({"a":1,"b":["x"]})");
    file.save(document);
    EXPECT_TRUE(contents(file.path()).contains('\n'));

    const JsonFile::Loaded loaded = file.load();
    EXPECT_EQ(loaded.document, document);
    EXPECT_TRUE(loaded.setAsidePath.isEmpty());
    EXPECT_FALSE(loaded.leftInPlace);
}

TEST_F(JsonFileTest, DamagedFilesAreKeptAsideBesideTheOriginal)
{
    // A "~" in the folder name must not confuse the numbering of kept copies.
    const QString folder = temp.folder("my~stuff");
    const JsonFile file(folder + "/doc.json", ".bad-");
    QStringList kept;
    // Each load moves the file away, so the next round can write the same name again. The rounds
    // usually fall within one second, so a time in the aside name is not enough to keep the copies
    // apart.
    for (const QByteArray& damaged : {QByteArray("{oops"), QByteArray("[1,"), QByteArray("nul")}) {
        temp.file("my~stuff/doc.json", damaged);
        const JsonFile::Loaded loaded = file.load();
        EXPECT_TRUE(loaded.document.isNull());
        ASSERT_FALSE(loaded.setAsidePath.isEmpty());
        EXPECT_EQ(contents(loaded.setAsidePath), damaged);
        kept << QFileInfo(loaded.setAsidePath).fileName();
    }
    EXPECT_FALSE(QFile::exists(file.path()));
    // Three files left means that no copy replaced an earlier one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    for (const QString& name : kept)
        EXPECT_TRUE(name.startsWith("doc.json.bad-")) << name.toStdString();
}

TEST_F(JsonFileTest, ADanglingLinkHoldingTheAsideNameIsPassedOverAndLeftAsItIs)
{
    const QString folder = temp.folder("store");
    const JsonFile file(folder + "/doc.json", ".bad-");
    temp.file("store/doc.json", "{oops");
    // Links at the names of this second and the next ones, leading nowhere.
    const QString elsewhere = temp / "elsewhere.json";
    // Aside names carry the time to the second. Links for now and the next two seconds keep the
    // name taken even if the clock moves on before the load picks one.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList links;
    for (int second = 0; second < 3; ++second) {
        const QString link =
            folder + "/doc.json.bad-" + now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        ASSERT_TRUE(QFile::link(elsewhere, link));
        links << link;
    }

    const JsonFile::Loaded loaded = file.load();
    ASSERT_FALSE(loaded.leftInPlace);
    // The plain name is held by the link, so the copy takes the next one, ending in "~2".
    // QFile::exists reports false for a link that leads nowhere, so that test alone would treat
    // the name as free.
    EXPECT_TRUE(loaded.setAsidePath.endsWith("~2")) << loaded.setAsidePath.toStdString();
    EXPECT_EQ(contents(loaded.setAsidePath), "{oops");
    EXPECT_FALSE(QFile::exists(elsewhere)) << "nothing was written through a link";
    for (const QString& link : links)
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), elsewhere);
}

TEST_F(JsonFileTest, AFileThatCanNeitherBeReadNorMovedIsLeftInPlace)
{
    // The longest name the file system takes leaves no room for the aside
    // suffix, so the damaged file cannot be renamed.
    const QString name = QString(255 - 5, u'j') + ".json";
    temp.file(name, "{broken");
    const JsonFile file(temp / name, ".bad-");

    const JsonFile::Loaded loaded = file.load();
    EXPECT_TRUE(loaded.leftInPlace);
    EXPECT_TRUE(loaded.setAsidePath.isEmpty());
    EXPECT_EQ(contents(file.path()), "{broken");
}

namespace {

QString entryKind(const QString& path)
{
    struct stat status;
    // lstat describes a link itself, where stat would follow it, so a dangling link is reported as
    // "link" and not as "nothing".
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "nothing";
    return S_ISREG(status.st_mode) ? "file" : S_ISFIFO(status.st_mode) ? "pipe" : S_ISLNK(status.st_mode) ? "link" : "other";
}

} // namespace

// A named pipe, a link to a device, a socket and a file beyond the size
// limit are not read: each is set aside at once like a damaged file, as it
// was.
TEST_F(JsonFileTest, WhatIsNotARegularFileWithinTheLimitIsSetAsideUnread)
{
    const struct {
        const char* name;
        std::function<bool(const QByteArray&)> make;
        // What entryKind must report for the entry after the move. A pipe that is still a pipe
        // shows it was renamed, not read and copied.
        const char* kind;
    } cases[] = {
        {"a pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }, "pipe"},
        {"a link to /dev/zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; }, "link"},
        {"a socket",
         [](const QByteArray& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Copying at most one byte less than the array holds leaves the last byte of the
             // zeroed address as the terminator.
             std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // Binding creates the entry in the file system, and that entry remains after the
             // descriptor is closed.
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         "other"},
        {"a file beyond the limit",
         [](const QByteArray& path) {
             const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             // Setting the length gives a file one byte over the limit without writing that much
             // data.
             const bool made = fd >= 0 && ::ftruncate(fd, JsonFile::kMostBytes + 1) == 0;
             ::close(fd);
             return made;
         },
         "file"},
    };
    for (const auto& [name, make, kind] : cases) {
        // The slashes in "a link to /dev/zero" would otherwise be taken as folder separators.
        const QString folder = temp.folder(QString(name).replace('/', '_'));
        const JsonFile file(folder + "/doc.json", ".bad-");
        ASSERT_TRUE(make(QFile::encodeName(file.path()))) << name;
        // Opening a pipe that has no writer can block, and /dev/zero never ends. The child gets 20
        // seconds and 2^30 bytes (1 GiB) of extra address space, so such a load fails its case
        // instead of stalling the whole run.
        const std::optional<QByteArray> aside = runInChild(
            [&] {
                const JsonFile::Loaded loaded = file.load();
                // One byte array carries the outcome back: the aside path if all went as expected,
                // empty if not. A child that did not finish is told apart by the missing optional.
                return loaded.document.isNull() && !loaded.leftInPlace ? loaded.setAsidePath.toUtf8() : QByteArray();
            },
            {.time = 20s, .moreAddressSpace = quint64(1) << 30});
        ASSERT_TRUE(aside) << name << ": the load hung or ran out of memory";
        ASSERT_FALSE(aside->isEmpty()) << name;
        EXPECT_EQ(entryKind(file.path()), "nothing") << name;
        EXPECT_EQ(entryKind(QString::fromUtf8(*aside)), kind) << name;
    }
}

// A save goes through a link to a regular file, as a document kept
// elsewhere wants, but never through a link to anything else.
TEST_F(JsonFileTest, ASaveWritesThroughALinkOnlyToARegularFile)
{
    const QJsonDocument document(QJsonObject{{"saved", true}});
    const QString kept = temp.file("elsewhere/kept.json", "{}");
    const QString pipe = temp / "elsewhere/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const JsonFile toFile(temp / "to-file.json", ".bad-");
    ASSERT_EQ(::symlink(QFile::encodeName(kept).constData(), QFile::encodeName(toFile.path()).constData()), 0);
    toFile.save(document, QJsonDocument::Compact);
    // The link must survive the save. Renaming a new file over the path would replace the link and
    // leave the kept document unchanged.
    EXPECT_EQ(entryKind(toFile.path()), "link");
    EXPECT_EQ(contents(kept), R"({"saved":true})");

    const JsonFile toPipe(temp / "to-pipe.json", ".bad-");
    ASSERT_EQ(::symlink(QFile::encodeName(pipe).constData(), QFile::encodeName(toPipe.path()).constData()), 0);
    toPipe.save(document, QJsonDocument::Compact);
    // Here the link itself is replaced by a regular file, because opening a pipe for writing can
    // block until a reader appears. The pipe it pointed to stays as it was.
    EXPECT_EQ(entryKind(toPipe.path()), "file");
    EXPECT_EQ(contents(toPipe.path()), R"({"saved":true})");
    EXPECT_EQ(entryKind(pipe), "pipe");
}
