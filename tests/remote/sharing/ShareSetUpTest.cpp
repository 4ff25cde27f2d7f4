/*
 * Checks which share destinations count as set up and how the offered list is put together. The
 * fixture writes a small rclone script into a temporary folder, and a table of cases runs it
 * against a home folder that may hold a Drive client's folder. The cases share one temporary
 * folder, so each has to clear what the one before it left there.
 */
#include "remote/sharing/ShareSetUp.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using D = ShareDestination;

class ShareSetUpTest : public TempFolderTest {
protected:
    // A stand-in rclone in a folder of the test's own that lists `remotes`;
    // none when `remotes` is null.
    QStringList rclone(const char* remotes) const
    {
        // The script of an earlier case has to go first, or a case with null `remotes` would still
        // find an rclone.
        const QString bin = temp.folder(u"bin"_s);
        QFile::remove(bin + u"/rclone"_s);
        if (remotes) {
            // The escaped line ends in `remotes` reach the shell as a backslash and an n, and
            // printf turns them into real ones; an empty string makes the script list nothing.
            const QString tool = temp.file(u"bin/rclone"_s, QByteArray("#!/bin/sh\n[ \"$1\" = listremotes ] && printf '")
                                                                 + remotes + "'\n");
            QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        }
        return {bin};
    }
};

TEST_F(ShareSetUpTest, ADestinationIsSetUpByItsClientsFolderOrAnRcloneRemoteOfItsType)
{
    const QUrl storage = fileURL(temp.folder(u"home"_s));
    const struct {
        const char* what;
        const char* remotes;          // rclone's listing; null: no rclone
        const char* driveFolder;      // a folder made in the home folder
        QSet<D> setUp;
    } cases[] = {
        {"nothing", nullptr, nullptr, {D::reduvada}},
        {"rclone without remotes", "", nullptr, {D::reduvada}},
        {"the Drive client's folder", nullptr, "GoogleDrive-ann@example.com", {D::reduvada, D::googleDrive}},
        {"a folder of another name", nullptr, "googledrive-ann@example.com", {D::reduvada}},
        {"an rclone remote of type drive", "work: drive\\n", nullptr, {D::reduvada, D::googleDrive}},
        {"rclone storages", "box: dropbox\\nbucket: s3\\nodd: sftp\\n", nullptr, {D::reduvada, D::dropbox, D::s3}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        for (const QString& made : QDir(temp / u"home"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(temp / u"home/"_s + made).removeRecursively();
        if (each.driveFolder)
            temp.folder(u"home/"_s + QString::fromLatin1(each.driveFolder));
        EXPECT_EQ(ShareService::setUpDestinations(storage, rclone(each.remotes)), each.setUp);
    }
}

TEST_F(ShareSetUpTest, TheOfferKeepsTheShownOrderAndLeavesOutWhatIsNotSetUp)
{
    // The first list gives the order and the second the limit: googleDrive is dropped because it
    // is not set up, and mega is not added because it is not among the shown ones.
    EXPECT_EQ(ShareService::offered({D::googleDrive, D::reduvada, D::dropbox}, {D::reduvada, D::dropbox, D::mega}),
              (QList<D>{D::reduvada, D::dropbox}));
    EXPECT_EQ(ShareService::offered({D::googleDrive}, {D::reduvada}), QList<D>{});
}

} // namespace
} // namespace tarnwick::test
