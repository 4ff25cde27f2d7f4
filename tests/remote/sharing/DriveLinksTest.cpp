/*
 * Checks how Google Drive links are built from the item identifier a file carries in an extended
 * attribute. The fixture lays out a temporary cloud storage folder with a Drive folder and two
 * look-alikes, plus a file outside it, and hands the storage folder to the functions as the root
 * to match against. The tests go from one identifier, to links for a list, to the link for a
 * single file, and end with a file's modification time.
 */
#include "remote/sharing/DriveLinks.h"

#include "platform/files/NativePath.h"
#include "support/UserXattrTest.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utime.h>

namespace tarnwick::Agent {
namespace {

constexpr const char* kItemID = "user.com.google.drivefs.item-id#S";

// A cloud-storage folder with a Drive folder in it, as the Drive client
// leaves it: each file carries its item identifier.
class DriveLinksTest : public test::UserXattrTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as it may mark the test as skipped. A skip returns
        // just from the function that asked for it, so the flag is checked here before any
        // attribute is written.
        test::UserXattrTest::SetUp();
        if (IsSkipped())
            return;
        storage = fileURL(temp.folder(QStringLiteral("Library/CloudStorage")));
        setRaw(temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/My Drive/a.jpg")), kItemID, "1AbC");
        // The length is given because the value holds zero bytes, at which a plain C string would
        // end. An octal escape takes at most three digits, so the seven bytes are two zeros, the
        // characters 2XyZ and a closing zero. The identifier is expected without the zeros.
        setRaw(temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/My Drive/b.jpg")), kItemID,
               QByteArray("\0\0002XyZ\0", 7));
        temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/My Drive/bare.jpg"));
        // A 0xE9 byte followed by a plain letter is not valid UTF-8, so the attribute is there but
        // yields no identifier.
        setRaw(temp.file(QStringLiteral("Library/CloudStorage/GoogleDrive-test/My Drive/latin.jpg")), kItemID,
               "\xe9t\xe9");
        setRaw(temp.file(QStringLiteral("Library/CloudStorage/Dropbox/c.jpg")), kItemID, "3Def");
        // The folder prefix is matched with its capitals, so this lower-case twin does not count
        // as a Drive folder.
        setRaw(temp.file(QStringLiteral("Library/CloudStorage/googledrive-test/d.jpg")), kItemID, "4Ghi");
        setRaw(temp.file(QStringLiteral("Desktop/e.jpg")), kItemID, "5Jkl");
    }

    // Builds the address without creating the file, which lets a test ask for one that is not
    // there, such as missing.jpg.
    QUrl drive(const QString& name) const
    {
        return fileURL(temp / "Library/CloudStorage/GoogleDrive-test/My Drive/" + name);
    }

    QUrl storage;
};

TEST_F(DriveLinksTest, OnlyFilesInADriveFolderOfTheCloudStorageHaveAnIdentifier)
{
    EXPECT_EQ(driveItemID(drive("a.jpg"), storage), QStringLiteral("1AbC"));
    EXPECT_EQ(driveItemID(drive("b.jpg"), storage), QStringLiteral("2XyZ"));
    // No folder x exists, so this path matches only once ./ and x/../ are resolved as text.
    EXPECT_EQ(driveItemID(fileURL(temp / "Library/CloudStorage/GoogleDrive-test/My Drive/./x/../a.jpg"), storage),
              QStringLiteral("1AbC"));
    const QUrl none[] = {
        drive("bare.jpg"),
        drive("latin.jpg"),
        drive("missing.jpg"),
        fileURL(temp / "Library/CloudStorage/Dropbox/c.jpg"),
        fileURL(temp / "Library/CloudStorage/googledrive-test/d.jpg"),
        fileURL(temp / "Desktop/e.jpg"),
    };
    for (const QUrl& file : none)
        EXPECT_EQ(driveItemID(file, storage), QString()) << file.toString().toStdString();
}

TEST_F(DriveLinksTest, AListHasLinksOnlyWhenEveryFileHasOne)
{
    EXPECT_EQ(driveLinks({drive("a.jpg"), drive("b.jpg")}, storage),
              QStringList({"https://drive.google.com/open?id=1AbC&usp=drive_fs",
                           "https://drive.google.com/open?id=2XyZ&usp=drive_fs"}));
    // One file without an identifier between two good ones voids the whole list; no shorter list
    // comes back.
    EXPECT_EQ(driveLinks({drive("a.jpg"), fileURL(temp / "Desktop/e.jpg"), drive("b.jpg")}, storage), std::nullopt);
    EXPECT_EQ(driveLinks({drive("a.jpg"), drive("bare.jpg")}, storage), std::nullopt);
    EXPECT_EQ(driveLinks({}, storage), std::nullopt);

    EXPECT_EQ(driveLink({drive("a.jpg")}, storage), QStringLiteral("https://drive.google.com/open?id=1AbC&usp=drive_fs"));
    // The single link needs exactly one file: two give nothing, although each has a link of its
    // own.
    EXPECT_EQ(driveLink({drive("a.jpg"), drive("b.jpg")}, storage), std::nullopt);
    EXPECT_EQ(driveLink({drive("bare.jpg")}, storage), std::nullopt);
    EXPECT_EQ(driveLink({}, storage), std::nullopt);
}

TEST_F(DriveLinksTest, TheModificationDateIsTheFilesOwn)
{
    const QString path = temp / "Desktop/e.jpg";
    // The access time comes first and the modification time second. They differ by 123 seconds, so
    // reading the wrong one would fail the comparison.
    const utimbuf times{1'700'000'000, 1'700'000'123};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    EXPECT_EQ(modificationDate(fileURL(path)), QDateTime::fromSecsSinceEpoch(1'700'000'123, Qt::UTC));
    EXPECT_EQ(modificationDate(fileURL(temp / "Desktop/missing.jpg")), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
