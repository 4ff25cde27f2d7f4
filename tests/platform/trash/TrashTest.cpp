#include "platform/trash/Trash.h"

#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

TEST_F(TrashTest, LongNamesAreShortenedInTheTrashAndKeepTheirOriginalPath)
{
    const QString cjk(82, QChar(0x6587)); // three bytes each in UTF-8
    const struct {
        const char* what;
        QString name;
        QString sameNameElsewhere; // trashed again from a second folder
    } cases[] = {
        {"246 bytes", QString(242, u'a') + ".txt", {}},
        {"255 bytes", QString(251, u'b') + ".txt", {}},
        {"82 CJK characters", cjk + ".txt", {}},
        {"CJK and a number", cjk + ".md", cjk + ".md"},
        {"a long extension", "x." + QString(250, u'e'), {}},
        {"a folder", QString(250, u'f'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString original = QStringLiteral("%1/%2").arg(temp.folder(c.what), c.name);
        if (QString(c.what) == "a folder")
            temp.file(QString(c.what) + "/" + c.name + "/inside.txt", "inside");
        else
            temp.file(QString(c.what) + "/" + c.name, c.what);
        QStringList trashed{trash(original)};
        if (!c.sameNameElsewhere.isEmpty())
            trashed.append(trash(temp.file(QString(c.what) + " again/" + c.sameNameElsewhere, "again")));

        EXPECT_FALSE(isThere(original));
        for (const QString& place : trashed) {
            const QString inTrash = QFileInfo(place).fileName();
            EXPECT_TRUE(isThere(place));
            EXPECT_LE(QFile::encodeName(inTrash + ".trashinfo").size(), 255) << inTrash.toStdString();
            EXPECT_TRUE(c.name.startsWith(inTrash.left(20))) << inTrash.toStdString();
        }
        EXPECT_EQ(recordedPath(trashed.front()), original);
        if (trashed.size() > 1) {
            EXPECT_NE(trashed[0], trashed[1]);
            EXPECT_TRUE(trashed[1].endsWith(" 2.md")) << trashed[1].toStdString();
            EXPECT_EQ(contents(trashed[1]), "again");
        }
    }
}

TEST_F(TrashTest, TrashedFoldersAreAddedToTheDirectorySizesCache)
{
    const QString cache = home.path() + "/.local/share/Trash/directorysizes";
    temp.file("first/a.bin", QByteArray(10000, 'a'));
    trash(temp / "first");
    // Another program's line, and a stale one for a name about to be reused.
    QFile file(cache);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("4096 1700000000 other%20program\n12 1 Caf%C3%A9%20notes\n");
    file.close();
    temp.file("Café notes/b.txt", "b");
    temp.folder("Café notes/empty");
    trash(temp / "Café notes");
    trash(temp.file("plain.txt", "files are not listed"));

    const auto lineFor = [&](const QByteArray& encodedName) -> QList<QByteArray> {
        for (const QByteArray& line : contents(cache).split('\n'))
            if (line.split(' ').value(2) == encodedName)
                return line.split(' ');
        return {};
    };
    const QByteArray lines = contents(cache);
    EXPECT_EQ(lines.count('\n'), 3) << lines.toStdString();
    EXPECT_TRUE(lines.endsWith('\n'));
    EXPECT_EQ(lineFor("other%20program"), (QList<QByteArray>{"4096", "1700000000", "other%20program"}));
    const QString trashRoot = home.path() + "/.local/share/Trash";
    for (const char* name : {"first", "Café notes"}) {
        SCOPED_TRACE(name);
        const QList<QByteArray> fields = lineFor(QUrl::toPercentEncoding(name));
        ASSERT_EQ(fields.size(), 3);
        // The size as `du -B1` counts it, and the info file's time.
        QProcess du;
        du.start("du", {"-s", "-B1", trashRoot + "/files/" + name});
        ASSERT_TRUE(du.waitForFinished());
        EXPECT_EQ(fields[0], du.readAllStandardOutput().split('\t').value(0));
        EXPECT_EQ(fields[1].toLongLong(),
                  QFileInfo(trashRoot + "/info/" + name + ".trashinfo").lastModified().toSecsSinceEpoch());
    }
    EXPECT_TRUE(QDir(trashRoot).entryList({"directorysizes?*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "a temporary file was left behind";
}

TEST_F(TrashTest, AMissingItemFailsWithASentenceNamingIt)
{
    const struct {
        QByteArray name;
        QString shown;  // bytes that are not UTF-8 as U+FFFD
    } cases[] = {
        {"gone.txt", "gone.txt"},
        {"caf\xe9.txt", "caf\uFFFD.txt"},
    };
    for (const auto& c : cases) {
        try {
            trashItemReturningURL(fileURL(QFile::encodeName(temp.path()) + '/' + c.name));
            ADD_FAILURE() << "no error";
        } catch (const TrashError& error) {
            EXPECT_EQ(error.errorNumber(), ENOENT);
            EXPECT_TRUE(error.message().startsWith("“" + c.shown + "” couldn't be moved to the Trash"))
                << error.message().toStdString();
        }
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
