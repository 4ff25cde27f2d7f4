/*
 * These tests check how a list of folders is made inside one parent, which is created first when
 * missing. createFolders reports the folders it made, whether it made the parent, and the names
 * that were already taken; a failure is thrown as a FolderCreationError with an errno code and a
 * message. Names are checked before the disk is touched, but a failure while creating leaves the
 * earlier folders in place. Most tests compare the whole tree afterwards, so a stray or lost entry
 * shows up too.
 */
#include "agent/services/FolderCreation.h"

#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace tarnwick::Agent {
namespace {

using test::tree;

class FolderCreationTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // The error createFolders throws, or none when it returns.
    std::optional<FolderCreationError> failure(const QStringList& names, const QString& parent) const
    {
        // Catching by type lets any other exception escape and fail the test, instead of passing
        // for a refusal.
        try {
            createFolders(names, url(parent));
        } catch (const FolderCreationError& error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(FolderCreationTest, AMissingParentIsMadeAndASecondCallMakesNothing)
{
    const CreatedFolders first = createFolders({"Raw", "Edits"}, url("Shoot/2024"));
    // Both "Shoot" and "2024" were missing, yet only the two named folders are listed; the parents
    // show up in the flag alone.
    EXPECT_EQ(first, (CreatedFolders{{url("Shoot/2024/Raw"), url("Shoot/2024/Edits")}, true, {}}));
    EXPECT_EQ(tree(temp.path()), QStringList({"Shoot/", "Shoot/2024/", "Shoot/2024/Edits/", "Shoot/2024/Raw/"}));

    const CreatedFolders again = createFolders({"Raw", "Edits"}, url("Shoot/2024"));
    EXPECT_EQ(again, (CreatedFolders{{}, false, {"Raw", "Edits"}}));
    EXPECT_EQ(tree(temp.path()).size(), 4);
}

TEST_F(FolderCreationTest, ANameTakenByAnyEntryIsListedAsExistingAndLeftAlone)
{
    temp.file("Shoot/Notes", "mine");
    temp.folder("Shoot/Raw");
    // This link points at nothing. A check that follows links would call the name free, though the
    // entry still occupies it.
    ASSERT_TRUE(QFile::link(temp / "nowhere", temp / "Shoot/Gone"));
    ASSERT_TRUE(QFile::link(temp / "Shoot/Raw", temp / "Shoot/Alias"));

    const CreatedFolders made = createFolders({"Notes", "Gone", "Alias", "Raw", "New"}, url("Shoot"));
    // The taken names come back in the order they were asked for, and they do not stop "New" from
    // being made.
    EXPECT_EQ(made, (CreatedFolders{{url("Shoot/New")}, false, {"Notes", "Gone", "Alias", "Raw"}}));
    EXPECT_EQ(tree(temp.path()),
              QStringList({"Shoot/", "Shoot/Alias@", "Shoot/Gone@", "Shoot/New/", "Shoot/Notes=mine", "Shoot/Raw/"}));
}

TEST_F(FolderCreationTest, ANameThatIsNoEntryOfTheParentIsRefusedBeforeAnythingIsMade)
{
    // The last is longer than the 255 bytes a disk keeps of a name.
    const QString names[] = {"../x", "a/b", "", ".", "..", QStringLiteral("a") + QChar(u'\0') + u'b', QString(256, u'n')};
    for (const QString& name : names) {
        // A good name comes first and the parent is missing, so creating folders while checking
        // names would leave "Missing" or "First" behind.
        const auto error = failure({"First", name}, "Missing/Parent");
        ASSERT_TRUE(error) << name.toStdString();
        EXPECT_EQ(error->code(), EINVAL);
        // The message is compared up to the NUL character, if there is one. Without it indexOf
        // gives -1, and left(-1) returns the whole name.
        EXPECT_TRUE(error->message().contains(u'“' + name.left(name.indexOf(QChar(u'\0')))))
            << error->message().toStdString();
        EXPECT_EQ(tree(temp.path()), QStringList()) << name.toStdString();
    }
}

TEST_F(FolderCreationTest, AParentTakenByAFileIsAFailureNamingIt)
{
    temp.file("Shoot", "a file");
    const auto error = failure({"Raw"}, "Shoot");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ENOTDIR);
    EXPECT_TRUE(error->message().contains(temp / "Shoot")) << error->message().toStdString();
    EXPECT_EQ(tree(temp.path()), QStringList({"Shoot=a file"}));
}

TEST_F(FolderCreationTest, AFolderThatCannotBeMadeStopsTheCallAndEarlierOnesStay)
{
    // A parent so deep that a usable name of 250 bytes makes a path longer
    // than the system takes, while a short one still fits.
    QString shoot;
    // Nineteen names of 200 letters with their slashes make 3818 characters, and "/Shoot" brings
    // that to 3824. The temporary folder's path comes on top, so a slash and 250 more characters
    // pass Linux's usual limit of 4096, while "/Raw" adds only four.
    for (int level = 0; level < 19; ++level)
        shoot += (shoot.isEmpty() ? "" : "/") + QString(200, QChar(u'a' + level));
    shoot += "/Shoot";
    temp.folder(shoot);
    const QString longName(250, u'x');
    const auto error = failure({"Raw", longName, "Later"}, shoot);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ENAMETOOLONG);
    EXPECT_TRUE(error->message().contains(longName)) << error->message().toStdString();
    // "Raw" was made before the failure and stays; "Later" comes after it and is never tried.
    EXPECT_EQ(tree(temp / shoot), QStringList({"Raw/"}));
}

TEST_F(FolderCreationTest, AParentAnOrdinaryUserMayNotWriteInIsRefused)
{
    temp.folder("Shoot");
    // Nobody may pass through the test's folder, only not write in "Shoot".
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The root user is not held back by folder permissions, so the call has to run as another
    // user. The outcome is packed into bytes, either "made" or the code and the message, to be
    // checked back here.
    const std::optional<QByteArray> said = test::runAsNobody([&]() -> QByteArray {
        try {
            createFolders({"Raw"}, url("Shoot"));
            return "made";
        } catch (const FolderCreationError& error) {
            return QByteArray::number(error.code()) + ' ' + error.message().toUtf8();
        }
    });
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";
    // The space after the code keeps a longer number that starts with the same digits from
    // matching.
    EXPECT_TRUE(said->startsWith(QByteArray::number(EACCES) + ' ')) << said->constData();
    EXPECT_TRUE(said->contains((temp / "Shoot/Raw").toUtf8())) << said->constData();
    EXPECT_EQ(tree(temp.path()), QStringList({"Shoot/"}));
}

TEST_F(FolderCreationTest, NamesAndParentsThatAreNotUtf8KeepTheirBytes)
{
    // The parent is put together from bytes, as a lone E9 is not valid UTF-8. The path read back
    // must hold the same bytes, with no replacement characters.
    const QByteArray parent = QFile::encodeName(temp.path()) + "/caf\xe9";
    const CreatedFolders made = createFolders({pathText("d\xfcr")}, fileURL(parent));
    ASSERT_EQ(made.created.size(), 1);
    EXPECT_EQ(nativePath(made.created[0]), parent + "/d\xfcr");
    EXPECT_TRUE(made.parentCreated);
    // The second call must find the folder under its odd name and report it with the same text, or
    // a repeated request would not recognise its own result.
    EXPECT_EQ(createFolders({pathText("d\xfcr")}, fileURL(parent)).existing, QStringList({pathText("d\xfcr")}));
}

} // namespace
} // namespace tarnwick::Agent
