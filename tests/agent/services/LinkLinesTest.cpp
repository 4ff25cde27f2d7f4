/*
 * Checks which line of text is given for each file when links are asked for: a LucidLink link, a
 * Google Drive link, the link of an earlier upload or the plain path. linkLines gets the files and
 * a LinkServices object, whose functions and tables supply identifiers, dates, mount points and
 * the upload history. It returns the lines in the order of the files, with a shared upload as one
 * line, and lists the files on a LucidLink volume that had no link. Most tests replace the
 * services by tables in the fixture. The last two let the default functions or real attributes and
 * a mount table answer.
 */
#include "agent/services/LinkLines.h"
#include "remote/sharing/DriveLinks.h"

#include "platform/files/NativePath.h"
#include "remote/lucidlink/LucidLink.h"
#include "support/UserXattrTest.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tarnwick::Agent {
namespace {

// A fixed present keeps the labels stable: an upload three days before is shown as "7 Jun"
// whenever the test runs.
const QDateTime kNow(QDate(2025, 6, 10), QTime(12, 0));
const QDateTime kThreeDaysAgo = kNow.addDays(-3);
const QDateTime kBefore = kNow.addDays(-30); // when every file was last changed

// Real files in a temporary folder; the services answer from tables the
// test fills, so each rule can be met on its own.
class LinkLinesTest : public test::TempFolderTest {
protected:
    // The files are made before any test body runs. The functions set here read the fixture's
    // tables when they are called, so a test may fill the tables later. They hold a pointer to the
    // fixture and must not outlive it.
    LinkLinesTest()
    {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "A.jpg", "x.jpg", "y.jpg"})
            temp.file(QString::fromLatin1(name), name);
        services.now = kNow;
        // A file missing from the table gives an empty string, which stands for having no Drive
        // identifier.
        services.driveID = [this](const QUrl& file) { return driveIDs.value(file); };
        services.modified = [this](const QUrl& file) -> std::optional<QDateTime> {
            // This check comes first, so a file listed as unreadable has no date even if one is
            // also set for it.
            if (unreadable.contains(file))
                return std::nullopt;
            // The default lies 30 days back, before the uploads used in these tests, so a file
            // counts as unchanged unless a test says otherwise.
            return modified.value(file, kBefore);
        };
        services.lucidMountPoint = [this](const QUrl& file) -> std::optional<QUrl> {
            // Listing a file is enough to place it on a LucidLink volume. The whole temporary
            // folder then serves as the mount point, while its other files stay outside.
            if (onLucid.contains(file))
                return fileURL(temp.path());
            return std::nullopt;
        };
    }

    QUrl url(const QString& name) const { return fileURL(temp / name); }

    SharedItem upload(const QStringList& names, const QDateTime& date, const QString& link) const
    {
        // An upload is matched by full paths, so the names are completed here. The list must hold
        // at least one name, since the first one also serves as the title.
        QStringList paths;
        for (const QString& name : names)
            paths.append(temp / name);
        return {QUuid::createUuid(), names.first(), link, date, QStringLiteral("Drive"), paths};
    }

    // The line expected when no link is found: the path as text and both label fields empty.
    LinkLine pathLine(const QString& name) const { return {{url(name)}, temp / name, LinkSource::path, {}, {}}; }

    // Tests set the history and the LucidLink links directly in this object and the other answers
    // through the tables below.
    LinkServices services;
    QHash<QUrl, QString> driveIDs;
    QHash<QUrl, QDateTime> modified;
    QList<QUrl> unreadable;
    QList<QUrl> onLucid;
};

TEST_F(LinkLinesTest, NoFilesGiveNoLines)
{
    // Each source must survive being written as its raw value and read back. A case missing from
    // either direction would fail here.
    for (const LinkSource::Value source : LinkSource::allCases)
        EXPECT_EQ(LinkSource::fromRawValue(LinkSource(source).rawValue()), LinkSource(source));
    EXPECT_EQ(LinkSource(LinkSource::earlier).rawValue(), QStringLiteral("earlier"));

    // There is an upload that could be reused, so the empty result comes from the empty list of
    // files.
    services.history = {upload({"a.jpg"}, kThreeDaysAgo, "https://s/1")};
    EXPECT_EQ(linkLines({}, services), LinkLines());
}

TEST_F(LinkLinesTest, AGroupUploadedTogetherSharesOneLineWhereItsFirstFileStood)
{
    driveIDs.insert(url("x.jpg"), QStringLiteral("1X"));
    services.lucidLinks.insert(url("y.jpg"), QStringLiteral("lucid://space/file/1:2/y.jpg"));
    // The first entry covers none of the files asked for and is passed over. The second names its
    // files as b, a while they are asked for as a, b, so the order within an upload must not
    // matter.
    services.history = {upload({"c.jpg"}, kThreeDaysAgo, "https://s/c"),
                        upload({"b.jpg", "a.jpg"}, kThreeDaysAgo, "https://s/ab")};

    // The files a and b are not neighbours here. Their shared line takes the place of a, the first
    // of them, and b leaves no line of its own behind y.
    const LinkLines result = linkLines({url("x.jpg"), url("a.jpg"), url("y.jpg"), url("b.jpg")}, services);
    EXPECT_EQ(result.lines,
              QList<LinkLine>({
                  {{url("x.jpg")}, "https://drive.google.com/open?id=1X&usp=drive_fs", LinkSource::drive, {}, {}},
                  {{url("a.jpg"), url("b.jpg")}, "https://s/ab", LinkSource::earlier, "Drive", "7 Jun"},
                  {{url("y.jpg")}, "lucid://space/file/1:2/y.jpg", LinkSource::lucid, {}, {}},
              }));
    EXPECT_TRUE(result.lucidMisses.isEmpty());
}

TEST_F(LinkLinesTest, AnUploadOfMoreFilesCoversNoneAndEachFileIsCheckedAlone)
{
    // The link for three files would also hand over c.jpg, which was not asked for, so it serves
    // neither the pair nor one file alone. The second upload covers exactly a.jpg, and 300 seconds
    // are shown as "5 min ago".
    services.history = {upload({"a.jpg", "b.jpg", "c.jpg"}, kThreeDaysAgo, "https://s/abc"),
                        upload({"a.jpg"}, kNow.addSecs(-300), "https://s/a")};
    const LinkLines result = linkLines({url("a.jpg"), url("b.jpg")}, services);
    EXPECT_EQ(result.lines, QList<LinkLine>({{{url("a.jpg")}, "https://s/a", LinkSource::earlier, "Drive", "5 min ago"},
                                             pathLine("b.jpg")}));
}

TEST_F(LinkLinesTest, AnUploadIsReusedForLessThanSevenDaysAndOnlyForUnchangedFiles)
{
    // Seven days are 604,800 seconds. An upload of exactly that age is too old, and one second
    // less is accepted. A file changed at the very moment of its upload still counts as unchanged,
    // one second later it does not, and an unreadable date rules out reuse.
    const struct {
        QDateTime uploaded;
        std::optional<QDateTime> changed; // none: the date cannot be read
        bool reused;
    } table[] = {
        {kNow.addSecs(-604'800), kBefore, false},
        {kNow.addSecs(-604'799), kBefore, true},
        {kThreeDaysAgo, kThreeDaysAgo.addSecs(1), false},
        {kThreeDaysAgo, kThreeDaysAgo, true},
        {kThreeDaysAgo, std::nullopt, false},
    };
    for (const auto& row : table) {
        // The tables are shared by the rows, so both are emptied first. An entry left from one row
        // would decide the next.
        modified.clear();
        unreadable.clear();
        if (row.changed)
            modified.insert(url("a.jpg"), *row.changed);
        else
            unreadable.append(url("a.jpg"));
        const SharedItem item = upload({"a.jpg"}, row.uploaded, "https://s/a");
        services.history = {item};
        // The rule is tested twice, in the function that looks through the history and in the line
        // finally chosen.
        EXPECT_EQ(earlierShare({url("a.jpg")}, services.history, kNow, services.modified).has_value(), row.reused)
            << row.uploaded.toString(Qt::ISODate).toStdString();
        const LinkLines result = linkLines({url("a.jpg")}, services);
        ASSERT_EQ(result.lines.size(), 1);
        EXPECT_EQ(result.lines[0].source, row.reused ? LinkSource::earlier : LinkSource::path);
    }
}

TEST_F(LinkLinesTest, EntriesWithoutPathsAreSkippedAndTheFirstFittingEntryWins)
{
    // An entry may have no list of paths at all or an empty one. Neither says which files it
    // covered, so neither may match.
    SharedItem packed = upload({"a.jpg"}, kThreeDaysAgo, "https://s/packed");
    packed.paths.reset();
    SharedItem empty = upload({"a.jpg"}, kThreeDaysAgo, "https://s/empty");
    empty.paths = QStringList();
    // Both remaining entries fit the file, and the one nearer the front of the list is taken,
    // which here is also the newer one.
    services.history = {packed, empty, upload({"a.jpg"}, kThreeDaysAgo, "https://s/newer"),
                        upload({"a.jpg"}, kThreeDaysAgo.addSecs(-60), "https://s/older")};
    EXPECT_EQ(earlierShare({url("a.jpg")}, services.history, kNow, services.modified)->link,
              QStringLiteral("https://s/newer"));
    // The history still holds the entry with an empty list of paths. Asking for no files must not
    // match it, even though the two lists are equal.
    EXPECT_EQ(earlierShare({}, services.history, kNow, services.modified), std::nullopt);
}

TEST_F(LinkLinesTest, AFileOnALucidLinkVolumeWithoutALinkGetsItsPathEvenWithADriveId)
{
    // a.jpg has both a Drive identifier and an upload that could be reused, yet it gets its path.
    // Being on the LucidLink volume outranks both.
    onLucid = {url("a.jpg"), url("b.jpg")};
    driveIDs.insert(url("a.jpg"), QStringLiteral("1A"));
    services.lucidLinks.insert(url("b.jpg"), QStringLiteral("lucid://space/file/3:4/b.jpg"));
    services.history = {upload({"a.jpg"}, kThreeDaysAgo, "https://s/a")};
    const LinkLines result = linkLines({url("a.jpg"), url("b.jpg")}, services);
    EXPECT_EQ(result.lines, QList<LinkLine>({pathLine("a.jpg"),
                                             {{url("b.jpg")}, "lucid://space/file/3:4/b.jpg", LinkSource::lucid, {}, {}}}));
    // Only a.jpg is reported as missing a link, since b.jpg has one. The caller can tell such
    // files from those that have a plain path for other reasons.
    EXPECT_EQ(result.lucidMisses, QList<QUrl>({url("a.jpg")}));
}

// Linux volumes tell letter case apart: lower-cased keys would give a.jpg
// the link of A.jpg and count the two as the one file an upload covered.
TEST_F(LinkLinesTest, FilesWhoseNamesDifferOnlyInCaseStayTwoFiles)
{
    services.lucidLinks.insert(url("A.jpg"), QStringLiteral("lucid://space/file/5:6/A.jpg"));
    EXPECT_EQ(linkLines({url("a.jpg")}, services).lines, QList<LinkLine>({pathLine("a.jpg")}));

    services.lucidLinks.clear();
    services.history = {upload({"A.jpg"}, kThreeDaysAgo, "https://s/upper")};
    // Two files are asked for and the upload covered one, so they get no shared line. Checked
    // alone, A.jpg matches the upload and a.jpg does not.
    const LinkLines result = linkLines({url("A.jpg"), url("a.jpg")}, services);
    EXPECT_EQ(result.lines, QList<LinkLine>({{{url("A.jpg")}, "https://s/upper", LinkSource::earlier, "Drive", "7 Jun"},
                                             pathLine("a.jpg")}));
}

TEST_F(LinkLinesTest, DotComponentsNameTheSameFileAndThePathLineKeepsTheUrlAsGiven)
{
    // The link is stored under a path through "x/.." and asked for through "./", so the two must
    // be reduced to the same form before they are compared.
    services.lucidLinks.insert(fileURL(temp / "x/../a.jpg"), QStringLiteral("lucid://space/file/7:8/a.jpg"));
    EXPECT_EQ(linkLines({url("./a.jpg")}, services).lines,
              QList<LinkLine>({{{url("./a.jpg")}, "lucid://space/file/7:8/a.jpg", LinkSource::lucid, {}, {}}}));
    services.lucidLinks.clear();
    EXPECT_EQ(linkLines({url("./b.jpg")}, services).lines.first().text, temp / "./b.jpg");
}

TEST_F(LinkLinesTest, TheDefaultServicesReadTheFilesThemselves)
{
    LinkServices real;
    // The files have only just been made, so the present is set two minutes ahead. An upload dated
    // one minute before that lies after the file's last change and still in the past, which gives
    // "1 min ago".
    real.now = QDateTime::currentDateTimeUtc().addSecs(120);
    const SharedItem later = upload({"a.jpg"}, real.now.addSecs(-60), "https://s/a");
    // This upload is a day old, but b.jpg was written a moment ago. The default function reads
    // that real date, so the file counts as changed and gets its path.
    const SharedItem before = upload({"b.jpg"}, QDateTime::currentDateTimeUtc().addDays(-1), "https://s/b");
    real.history = {later, before};
    EXPECT_EQ(linkLines({url("a.jpg"), url("b.jpg")}, real).lines,
              QList<LinkLine>({{{url("a.jpg")}, "https://s/a", LinkSource::earlier, "Drive", "1 min ago"},
                               pathLine("b.jpg")}));
}

// The real services together: a Drive folder whose files carry identifiers,
// part of it on a LucidLink filespace named by a recorded mount table.
class LinkLinesOnRealVolumesTest : public test::UserXattrTest {};

TEST_F(LinkLinesOnRealVolumesTest, TheRealServicesChooseEachFilesLine)
{
    // The folder above the Drive folder is kept because the identifier lookup below is given it as
    // its root.
    const QString storage = temp.folder(QStringLiteral("Library/CloudStorage"));
    const QString drive = temp.folder(QStringLiteral("Library/CloudStorage/GoogleDrive-test"));
    const QString filespace = temp.folder(QStringLiteral("Library/CloudStorage/GoogleDrive-test/Lucid"));
    setRaw(temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/d.jpg")), "user.com.google.drivefs.item-id#S", "1D");
    // This file carries a Drive identifier too, although it lies in the LucidLink folder. Without
    // the check for the volume it would get a Drive link.
    setRaw(temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/Lucid/l.jpg")),
           "user.com.google.drivefs.item-id#S", "2L");
    temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/bare.jpg"));

    struct stat status {};
    // The table has to describe the folders as they really are on this machine, so the device
    // number is read from the file system and not made up.
    ASSERT_EQ(::stat(QFile::encodeName(filespace).constData(), &status), 0);
    const QByteArray device = QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
    // Both entries carry the same device number, because the filespace is really a plain folder
    // here. They differ in mount point and type, so the entry for the deeper path has to be found
    // for l.jpg and the root entry for the rest.
    const QList<MountEntry> table = parseMountTable(
        "22 1 " + device + " / / rw - ext4 /dev/sda1 rw\n"
        "90 22 " + device + " / " + QFile::encodeName(filespace) + " rw - fuse.lucidfs lucid rw\n");

    // The history stays empty, so no line can come from an earlier upload and the function for
    // modification dates need not be set.
    LinkServices services;
    services.now = kNow;
    services.driveID = [&](const QUrl& file) { return driveItemID(file, fileURL(storage)); };
    services.lucidMountPoint = [&](const QUrl& file) { return LucidLink::mountPoint(file, table); };

    const QUrl d = fileURL(drive + "/d.jpg");
    const QUrl l = fileURL(filespace + "/l.jpg");
    const QUrl bare = fileURL(drive + "/bare.jpg");
    // The three files cover one outcome each: an identifier outside the filespace gives a Drive
    // link, one inside it gives the path and a miss, and a file with no identifier gives just the
    // path.
    const LinkLines result = linkLines({d, l, bare}, services);
    EXPECT_EQ(result.lines,
              QList<LinkLine>({{{d}, "https://drive.google.com/open?id=1D&usp=drive_fs", LinkSource::drive, {}, {}},
                               {{l}, filespace + "/l.jpg", LinkSource::path, {}, {}},
                               {{bare}, drive + "/bare.jpg", LinkSource::path, {}, {}}}));
    EXPECT_EQ(result.lucidMisses, QList<QUrl>({l}));
}

} // namespace
} // namespace tarnwick::Agent
