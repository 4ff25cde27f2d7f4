/*
 * Checks a drag's promise of a server item: nothing is fetched until a receiver asks for the URLs,
 * and then the item is downloaded once into a private folder in the caches. The fixture hands each
 * promise a download function that copies from a local folder and counts its runs, so a test can
 * tell a fresh download from a repeated answer. Failures are followed along two paths, the stored
 * text and the signal. The last tests cover queries that must not download and a staging place
 * that must be refused.
 */
#include "remote/servers/ServerPromise.h"

#include "core/fileops/DragTypes.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "remote/servers/RemoteError.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class ServerPromiseTest : public TempHomeTest {
protected:
    // A "server" that is a local folder: an item is looked up there by its
    // name, and a missing one gives nothing back.
    ServerBrowser::Download download()
    {
        // The function captures the fixture, so a promise holding it must not be asked after the
        // test's fixture is gone.
        return [this](const QList<QUrl>& items, const QUrl& into, const ServerBrowser::Progress&,
                      const ServerBrowser::IsCancelled&) {
            // Counted once per run, not per item, and before any copying, so a run that finds
            // nothing counts as well.
            ++downloads;
            QList<QUrl> written;
            for (const QUrl& item : items) {
                const std::filesystem::path source = (server + u'/' + item.fileName()).toStdString();
                // A missing item is skipped without an exception. The caller gets an empty list,
                // which is how the "deleted meanwhile" case below comes about.
                if (!std::filesystem::exists(source))
                    continue;
                const std::filesystem::path target = (localPath(into) + u'/' + item.fileName()).toStdString();
                // With the recursive option the same call copies a single file or a whole folder
                // tree.
                std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
                written.append(fileURL(QString::fromStdString(target.string())));
            }
            return written;
        };
    }

    // The item as a pane lists it, through a saved-server file.
    QUrl remote(const QString& name) const
    {
        // Only the last part of this path matters to the download above, which looks the item up
        // by file name in the server folder.
        return fileURL(temp / (QStringLiteral("Studio.tarnwickserver/") + name));
    }

    // What a receiver asks for at the drop.
    static QList<QUrl> dropped(const QMimeData& data) { return data.urls(); }

    QString server = temp.folder(QStringLiteral("server"));
    int downloads = 0;
};

} // namespace

TEST_F(ServerPromiseTest, AReceiverGetsTheFileDownloadedOnceIntoAPrivateFolderOfItsOwn)
{
    temp.file(QStringLiteral("server/cut.mov"), "frames");
    ServerPromise promise(remote(QStringLiteral("cut.mov")), false, download());
    // Building the promise must not download anything, since a drag may end without a drop.
    EXPECT_EQ(downloads, 0);

    const QList<QUrl> urls = dropped(promise);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(downloads, 1);
    const QString staged = localPath(urls.front());
    // The bytes are read back from the staged path, so the copy has to be complete by the time the
    // URLs are handed out.
    QFile file(staged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "frames");
    EXPECT_EQ(urls.front().fileName(), QStringLiteral("cut.mov"));

    // Servers/<UUID>/cut.mov, the UUID in capitals, for this user alone.
    const QDir folder = QFileInfo(staged).dir();
    // Two levels up from the file must be the Servers folder: the file's own folder is the UUID,
    // and its parent is Servers.
    EXPECT_EQ(QFileInfo(folder.path()).dir().path(), AppFolders::caches() + QStringLiteral("/Servers"));
    EXPECT_EQ(folder.dirName(), folder.dirName().toUpper());
    // QUuid gives a null UUID for text it can't parse, so this proves the folder name is well
    // formed, while the line above proves its case.
    EXPECT_FALSE(QUuid::fromString(folder.dirName()).isNull());
    for (const QString& private_ : {folder.path(), AppFolders::caches() + QStringLiteral("/Servers")}) {
        const std::optional<EntryStatus> status = entryStatus(nativePath(private_));
        ASSERT_TRUE(status.has_value());
        // The mask keeps the nine permission bits. 0700 must hold for both the item's folder and
        // the Servers folder above it, as neither may be open to group or others.
        EXPECT_EQ(status->permissions & 0777, 0700u) << private_.toStdString();
    }

    // Asked again in the same drag: the same copy, no second download.
    EXPECT_EQ(dropped(promise), urls);
    EXPECT_EQ(downloads, 1);
}

TEST_F(ServerPromiseTest, AFolderIsPromisedAsAFolderAndArrivesWithItsContents)
{
    temp.file(QStringLiteral("server/Shoot/raw/a.cr3"), "a");
    temp.file(QStringLiteral("server/Shoot/notes.txt"), "n");
    ServerPromise promise(remote(QStringLiteral("Shoot")), true, download());
    // The type comes from the folder flag passed as the second argument and is known before the
    // download has run.
    EXPECT_EQ(promise.fileType(), QStringLiteral("inode/directory"));
    const QList<QUrl> urls = dropped(promise);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(QFile::exists(localPath(urls.front()) + QStringLiteral("/raw/a.cr3")));
    EXPECT_TRUE(QFile::exists(localPath(urls.front()) + QStringLiteral("/notes.txt")));
}

TEST_F(ServerPromiseTest, TheTypeComesFromTheExtensionOrIsGenericData)
{
    EXPECT_EQ(ServerPromise(remote(QStringLiteral("still.png")), false, download()).fileType(),
              QStringLiteral("image/png"));
    EXPECT_EQ(ServerPromise(remote(QStringLiteral("take.zzqx")), false, download()).fileType(),
              QStringLiteral("application/octet-stream"));
}

TEST_F(ServerPromiseTest, TwoDragsOfOneItemGetTwoFolders)
{
    temp.file(QStringLiteral("server/cut.mov"), "frames");
    ServerPromise first(remote(QStringLiteral("cut.mov")), false, download());
    ServerPromise second(remote(QStringLiteral("cut.mov")), false, download());
    const QList<QUrl> one = dropped(first);
    const QList<QUrl> two = dropped(second);
    ASSERT_EQ(one.size(), 1);
    ASSERT_EQ(two.size(), 1);
    // Both files are named cut.mov, so the folders are compared. Sharing one would make the second
    // copy collide with the first.
    EXPECT_NE(QFileInfo(localPath(one.front())).path(), QFileInfo(localPath(two.front())).path());
}

TEST_F(ServerPromiseTest, AFailedDownloadAnswersNoFileAndKeepsItsTextForTheList)
{
    struct Case {
        const char* what;
        ServerBrowser::Download download;
        QString text;
    };
    // The two ways to fail: the download throws, and its message becomes the text, or it returns
    // no file, and the promise words the text itself from the item's name.
    const Case cases[] = {
        {"unreachable",
         [](const QList<QUrl>&, const QUrl&, const ServerBrowser::Progress&, const ServerBrowser::IsCancelled&)
             -> QList<QUrl> { throw RemoteError::unreachable(QStringLiteral("studio.example")); },
         QStringLiteral("Can’t reach “studio.example”.")},
        {"deleted meanwhile", download(), QStringLiteral("“gone.txt” isn’t on the server.")},
    };
    for (const Case& c : cases) {
        ServerPromise promise(remote(QStringLiteral("gone.txt")), false, c.download);
        // The spy has to be connected before the first ask, because the signal is sent while the
        // URLs are being read.
        QSignalSpy failed(&promise, &ServerPromise::downloadFailed);
        EXPECT_TRUE(dropped(promise).isEmpty()) << c.what;
        EXPECT_EQ(promise.failure(), c.text) << c.what;
        // A receiver asking again gets the same answer, not a second try.
        EXPECT_TRUE(dropped(promise).isEmpty()) << c.what;
        // Two asks but one signal: the failure is remembered, so the list isn't told twice.
        ASSERT_EQ(failed.size(), 1) << c.what;
        EXPECT_EQ(failed.front().front().toString(), c.text) << c.what;
    }
}

TEST_F(ServerPromiseTest, OurOwnPanesReadTheServerEntryWithoutADownload)
{
    const QUrl item = remote(QStringLiteral("cut.mov"));
    ServerPromise promise(item, false, download());
    EXPECT_EQ(promise.formats(), (QStringList{QStringLiteral("text/uri-list"), QString(DragTypes::serverEntry),
                                              QString(DragTypes::drag)}));
    EXPECT_TRUE(promise.hasUrls());
    EXPECT_TRUE(DragTypes::isInternal(promise));
    EXPECT_EQ(DragTypes::entry(promise, DragTypes::serverEntry), item);
    // Formats, hasUrls and the server entry can all be read without starting a download; only
    // asking for the URLs does that.
    EXPECT_EQ(downloads, 0);
}

TEST_F(ServerPromiseTest, AStagingPlaceThatIsNotPrivateIsNotDownloadedInto)
{
    temp.file(QStringLiteral("server/cut.mov"), "frames");
    const QString elsewhere = temp.folder(QStringLiteral("shared"));
    QDir().mkpath(AppFolders::caches());
    // The link takes the place of the Servers folder before the promise is asked. The caches
    // folder is made first because a link needs an existing parent.
    ASSERT_TRUE(QFile::link(elsewhere, AppFolders::caches() + QStringLiteral("/Servers")));
    ServerPromise promise(remote(QStringLiteral("cut.mov")), false, download());
    EXPECT_TRUE(dropped(promise).isEmpty());
    EXPECT_EQ(downloads, 0);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    // Refusing the folder counts as a failure with a text, although the download function was
    // never called.
    ASSERT_TRUE(promise.failure().has_value());
}
