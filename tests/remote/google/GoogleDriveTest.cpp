/*
 * Checks how Google Drive's desktop client is found on this machine without asking it anything:
 * accounts from folder names, their contents from the folders inside, and the client itself from
 * its desktop entry and its running process. Each test builds the files it needs in a temporary
 * home. A folder that is missing and one that is empty give different answers, and a missing
 * storage folder is an empty list of accounts, not an error.
 */
#include "remote/google/GoogleDrive.h"
#include "support/TempHome.h"

#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

class GoogleDriveTest : public TempHomeTest {
protected:
    QUrl storage() const { return fileURL(temp.path()); }
    GoogleDrive::Account account(const QString& email) const
    {
        // Describes an account without creating its folder, so a test decides separately what
        // exists on disk.
        return {email, fileURL(temp / (u"GoogleDrive-"_s + email))};
    }
};

TEST_F(GoogleDriveTest, AccountsAreTheExactPrefixFoldersSortedByCodePoint)
{
    // The prefix has to match in case, which leaves out "googledrive-lower". What follows it is
    // taken as the address, and the entry's type is not checked.
    temp.folder(u"GoogleDrive-bob@example.com"_s);
    temp.folder(u"GoogleDrive-Alice@example.com"_s);
    temp.folder(u"googledrive-lower@example.com"_s);
    temp.folder(u"Dropbox"_s);
    temp.file(u"GoogleDrive-file@example.com"_s, "a file counts too");
    const QList<GoogleDrive::Account> found = GoogleDrive::accounts(storage());
    QStringList emails;
    for (const auto& each : found)
        emails << each.email;
    EXPECT_EQ(emails, (QStringList{u"Alice@example.com"_s, u"bob@example.com"_s, u"file@example.com"_s}));
    EXPECT_EQ(found.first().root, fileURL(temp / u"GoogleDrive-Alice@example.com"_s));
    EXPECT_TRUE(GoogleDrive::accounts(fileURL(temp / u"missing"_s)).isEmpty());
}

TEST_F(GoogleDriveTest, TheSharingAccountIsTheStoredOneElseTheFirst)
{
    const QList<GoogleDrive::Account> accounts{account(u"a@x.com"_s), account(u"b@x.com"_s)};
    const struct {
        std::optional<QString> stored;
        std::optional<QString> expected;
    } cases[] = {
        {std::nullopt, u"a@x.com"_s}, {u"b@x.com"_s, u"b@x.com"_s},
        {u"B@x.com"_s, u"a@x.com"_s}, {u"gone@x.com"_s, u"a@x.com"_s},
    };
    for (const auto& each : cases) {
        const auto chosen = GoogleDrive::current(accounts, each.stored);
        EXPECT_EQ(chosen ? std::optional(chosen->email) : std::nullopt, each.expected);
    }
    EXPECT_EQ(GoogleDrive::current({}, u"a@x.com"_s), std::nullopt);
}

TEST_F(GoogleDriveTest, FoldersOfAnAccountExistOnlyWhereTheClientMadeThem)
{
    const GoogleDrive::Account bare = account(u"bare@x.com"_s);
    // Placed beside My Drive and not inside it, to show that the name alone is not enough.
    temp.folder(u"GoogleDrive-bare@x.com/Transfers"_s);
    EXPECT_EQ(bare.myDrive(), std::nullopt);
    EXPECT_EQ(bare.transfersFolder(), std::nullopt) << "Transfers belongs in My Drive";
    EXPECT_EQ(bare.sharedDriveCount(), std::nullopt);

    const GoogleDrive::Account full = account(u"full@x.com"_s);
    temp.folder(u"GoogleDrive-full@x.com/My Drive/Transfers"_s);
    temp.folder(u"GoogleDrive-full@x.com/Shared drives/Team"_s);
    temp.folder(u"GoogleDrive-full@x.com/Shared drives/Design"_s);
    // Dot files are not counted, so the two folders above give 2.
    temp.file(u"GoogleDrive-full@x.com/Shared drives/.DS_Store"_s);
    EXPECT_EQ(full.transfersFolder(), fileURL(temp / u"GoogleDrive-full@x.com/My Drive/Transfers"_s));
    EXPECT_EQ(full.sharedDriveCount(), 2);

    const GoogleDrive::Account hidden = account(u"hidden@x.com"_s);
    temp.file(u"GoogleDrive-hidden@x.com/Shared drives/.hidden"_s);
    EXPECT_EQ(hidden.sharedDriveCount(), 0) << "an empty list differs from a missing one";
}

TEST_F(GoogleDriveTest, TheStandardClientIsFoundByItsDesktopEntry)
{
    EXPECT_FALSE(GoogleDrive::Client::standard().isInstalled());
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
                          + u"/com.google.drivefs.desktop"_s;
    // A fresh temporary home need not have this folder yet, and opening the file would not create
    // it.
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Google Drive\nExec=true\n");
    // Closing writes out the buffered text, so the entry is complete on disk before the client is
    // looked up.
    file.close();
    EXPECT_TRUE(GoogleDrive::Client::standard().isInstalled());
}

TEST_F(GoogleDriveTest, TheClientRunsWhenAProcessOfThisUserCarriesItsName)
{
    EXPECT_FALSE(GoogleDrive::Client::standard().isRunning());
    // A real process under the client's program name.
    const QString program = temp / u"drivefs"_s;
    // The copy keeps the permissions of the original, so it can be run, and its file name gives
    // the process the name that is searched for.
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, program));
    QProcess client;
    client.start(program, {u"30"_s});
    ASSERT_TRUE(client.waitForStarted());
    EXPECT_TRUE(GoogleDrive::Client::standard().isRunning());
    client.kill();
    // Waits until the killed process is really gone; without this it could still be listed when
    // the last check looks.
    client.waitForFinished();
    EXPECT_FALSE(GoogleDrive::Client::standard().isRunning());
}

} // namespace
} // namespace tarnwick::test
