#include "platform/trash/Trash.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

bool isThere(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The original path the info file beside a trashed item records.
QString recordedPath(const QString& trashed)
{
    const QFileInfo item(trashed);
    const QString info = item.dir().filePath(QStringLiteral("../info/") + item.fileName() + ".trashinfo");
    for (const QByteArray& line : contents(info).split('\n'))
        if (line.startsWith("Path="))
            return QUrl::fromPercentEncoding(line.mid(5));
    return {};
}

QString trash(const QString& path) { return trashItemReturningURL(QUrl::fromLocalFile(path)).toLocalFile(); }

// The home's data folder does not exist yet: the trash is made there, never
// anywhere else.
class TrashTest : public TempHomeTest {
protected:
    QString homeTrash() const { return home.path() + QStringLiteral("/.local/share/Trash/files/"); }
};

TEST_F(TrashTest, MovesEachKindOfItemAndReturnsItsPlace)
{
    const struct {
        const char* name;
        std::function<QString()> make;
        std::function<void(const QString& trashed)> check;
    } cases[] = {
        {"file", [&] { return temp.file("report 1.txt", "data"); },
         [](const QString& trashed) { EXPECT_EQ(contents(trashed), "data"); }},
        {"folder", [&] { temp.file("Folder/inner/a.txt", "a"); return temp / "Folder"; },
         [](const QString& trashed) { EXPECT_EQ(contents(trashed + "/inner/a.txt"), "a"); }},
        {"link", [&] {
             const QString target = temp.file("target.txt", "t");
             QFile::link(target, temp / "link");
             return temp / "link";
         },
         [&](const QString& trashed) {
             EXPECT_TRUE(QFileInfo(trashed).isSymLink());
             EXPECT_EQ(contents(temp / "target.txt"), "t");
         }},
        {"dangling link", [&] { QFile::link(temp / "missing", temp / "dangling"); return temp / "dangling"; },
         [](const QString& trashed) { EXPECT_TRUE(QFileInfo(trashed).isSymLink()); }},
        {"name with percent and spaces", [&] { return temp.file("Zürich 100% #1.txt", "z"); },
         [](const QString& trashed) { EXPECT_EQ(contents(trashed), "z"); }},
    };
    for (const auto& [name, make, check] : cases) {
        SCOPED_TRACE(name);
        const QString original = make();
        const QString trashed = trash(original);

        EXPECT_FALSE(isThere(original));
        ASSERT_TRUE(isThere(trashed)) << trashed.toStdString();
        EXPECT_TRUE(trashed.startsWith(homeTrash())) << trashed.toStdString();
        EXPECT_EQ(recordedPath(trashed), original);
        check(trashed);
    }
}

TEST_F(TrashTest, ASecondItemOfTheSameNameGetsItsOwnPlace)
{
    const QString first = trash(temp.file("a/notes.txt", "first"));
    const QString second = trash(temp.file("b/notes.txt", "second"));
    const QString third = trash(temp.file("c/notes.txt", "third"));

    EXPECT_EQ(QFileInfo(first).fileName(), "notes.txt");
    EXPECT_EQ(QFileInfo(second).fileName(), "notes 2.txt");
    EXPECT_EQ(QFileInfo(third).fileName(), "notes 3.txt");
    EXPECT_EQ(contents(first), "first");
    EXPECT_EQ(contents(second), "second");
    EXPECT_EQ(recordedPath(third), temp / "c/notes.txt");
}

TEST_F(TrashTest, AMissingItemFailsWithASentenceNamingIt)
{
    try {
        trash(temp / "gone.txt");
        FAIL() << "no error";
    } catch (const TrashError& error) {
        EXPECT_EQ(error.errorNumber(), ENOENT);
        EXPECT_TRUE(error.message().startsWith("“gone.txt” couldn't be moved to the Trash"))
            << error.message().toStdString();
    }
    EXPECT_TRUE(QDir(home.path() + "/.local/share/Trash/info").isEmpty());
}

// An item on another volume goes to that volume's own trash.
TEST_F(TrashTest, AnItemOnAnotherVolumeGoesToThatVolumesTrash)
{
    const QString volume = QStringLiteral("/dev/shm");
    struct stat here, there;
    if (::stat(QFile::encodeName(temp.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(volume).constData(), &there) != 0 || here.st_dev == there.st_dev
        || ::access(QFile::encodeName(volume).constData(), W_OK) != 0)
        GTEST_SKIP() << "no writable second volume at /dev/shm";

    const QString volumeTrash = volume + "/.Trash-" + QString::number(::getuid());
    const bool trashExisted = QFileInfo::exists(volumeTrash);
    const QString original = volume + "/tarnwick-trash-test-" + QString::number(::getpid());
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const QString trashed = trash(original);
    EXPECT_FALSE(isThere(original));
    EXPECT_TRUE(isThere(trashed));
    EXPECT_TRUE(trashed.startsWith(volumeTrash + "/files/")) << trashed.toStdString();
    // Info files on a volume record the path relative to the volume's top.
    EXPECT_EQ(recordedPath(trashed), QFileInfo(original).fileName());

    QFile::remove(trashed);
    QFile::remove(volumeTrash + "/info/" + QFileInfo(trashed).fileName() + ".trashinfo");
    if (!trashExisted)
        QDir(volumeTrash).removeRecursively();
}

} // namespace
