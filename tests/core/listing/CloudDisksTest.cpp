/*
 * Checks how cloud storage folders are recognised and described. One part turns a provider folder
 * name into a title and an optional account, another scans a home folder and a gvfs mount folder
 * for disks, and the last finds the disk that holds a given file. The scan runs on real folders
 * and links below a temporary folder, while the other two work on names and URLs alone.
 */
#include "core/listing/CloudDisks.h"

#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

using Disk = CloudDisks::Disk;

} // namespace

TEST(CloudDisksTest, AProviderFolderNameGivesTheTitleAndTheAccount)
{
    // OneDrive keeps its spelling although a split at word breaks would give "One Drive", so known
    // names have titles of their own. In "-Team" nothing stands before the dash, so Team becomes
    // the title and there is no account.
    const struct {
        QString name;
        QString title;
        std::optional<QString> account;
    } cases[] = {
        {"GoogleDrive-Work", "Google Drive", "Work"},
        {"OneDrive-Personal-Old", "OneDrive", "Personal-Old"}, // split at the first "-" only
        {"Dropbox", "Dropbox", std::nullopt},
        {"pCloudDrive-me@example.org", "pCloud Drive", "me@example.org"},
        {"SynologyDrive-", "Synology Drive", std::nullopt},    // an empty account is none
        {"LucidLink-Team", "Lucid Link", "Team"},              // unknown: spelt out at word breaks
        {"ShareFile", "Share File", std::nullopt},
        {"Google Drive", "Google Drive", std::nullopt},
        {"box", "box", std::nullopt},
        {"-Team", "Team", std::nullopt},                       // empty pieces are dropped
        {"-", "-", std::nullopt},                              // nothing left: the whole name
    };
    for (const auto& step : cases) {
        const auto [title, account] = CloudDisks::providerTitle(step.name);
        EXPECT_EQ(title, step.title) << step.name.toStdString();
        EXPECT_EQ(account, step.account) << step.name.toStdString();
    }
}

TEST(CloudDisksTest, TheScanListsCloudDrivesThenTheSyncFoldersInNameOrder)
{
    // The temporary folder must outlive each scan below, because home and gvfs are only paths into
    // it. The mounts and sync folders are made in reverse name order, so the expected order can't
    // come from the order of creation.
    const TempFolder temp;
    const QString home = temp.folder("home");
    const QString gvfs = temp.folder("gvfs");
    temp.folder("gvfs/onedrive:host=live.com,user=bob");
    temp.folder("gvfs/google-drive:host=gmail.com,user=ann");
    temp.folder("gvfs/smb-share:server=nas,share=media");  // not a cloud drive
    temp.file("gvfs/google-drive:host=x,user=file");        // a file is no disk
    temp.folder("home/OneDrive");
    temp.folder("home/Dropbox");
    temp.folder("home/.Trash");
    temp.folder("home/Music");
    temp.file("home/Google Drive");                          // a file is skipped
    temp.folder("elsewhere/Box");
    // The link leads to a real folder, so it is the name Box that keeps it out of the result.
    ASSERT_TRUE(QFile::link(temp / "elsewhere/Box", home + "/Box")); // not a sync folder we know

    // Mounts come first even though their paths play no part in the order between the two groups.
    // The account of a mount is its user= value; a plain sync folder has none.
    const QList<Disk> expected{
        {fileUrl(gvfs + "/google-drive:host=gmail.com,user=ann"), "Google Drive", "ann"},
        {fileUrl(gvfs + "/onedrive:host=live.com,user=bob"), "OneDrive", "bob"},
        {fileUrl(home + "/Dropbox"), "Dropbox", std::nullopt},
        {fileUrl(home + "/OneDrive"), "OneDrive", std::nullopt},
    };
    EXPECT_EQ(CloudDisks::scan(fileUrl(home), fileUrl(gvfs)), expected);

    // A link to a folder counts as the folder; missing places give nothing.
    QFile::remove(home + "/Google Drive");
    // QFile::link fails when the link name is taken, which is why the plain file of that name is
    // removed first.
    ASSERT_TRUE(QFile::link(temp / "elsewhere", home + "/Google Drive"));
    const QList<Disk> linked = CloudDisks::scan(fileUrl(home), fileUrl(temp / "no-gvfs"));
    // Dropbox, Google Drive and OneDrive remain, as this scan gets a mount folder that doesn't
    // exist. The assertion also guards the index used next.
    ASSERT_EQ(linked.size(), 3);
    // The disk keeps the path of the link, not that of the folder it leads to.
    EXPECT_EQ(linked[1], (Disk{fileUrl(home + "/Google Drive"), "Google Drive", std::nullopt}));
    EXPECT_TRUE(CloudDisks::scan(fileUrl(temp / "none"), fileUrl(temp / "none")).isEmpty());
}

TEST(CloudDisksTest, AFileLiesOnTheFirstDiskWhoseFolderHoldsIt)
{
    // Dropbox stands before the folder nested in it on purpose: a file in Shared matches both, and
    // the list order decides.
    const QList<Disk> disks{
        {fileUrl("/home/me/Dropbox"), "Dropbox", std::nullopt},
        {fileUrl("/home/me/Dropbox/Shared"), "Shared", std::nullopt},
        {fileUrl("/home/me/OneDrive"), "OneDrive", "Work"},
    };
    // The disk is given as an index into the list above, so reordering that list means changing
    // these numbers too.
    const struct {
        QString path;
        std::optional<qsizetype> disk;
    } cases[] = {
        {"/home/me/Dropbox", 0},
        {"/home/me/Dropbox/Projects/a.txt", 0},
        {"/home/me/Dropbox/Shared/b.txt", 0},       // the first match wins
        {"/home/me/Dropbox/../OneDrive/c.txt", 2},  // standardized first
        {"/home/me/Dropbox2/a.txt", std::nullopt},  // a sibling with the same beginning
        {"/home/me", std::nullopt},
    };
    for (const auto& step : cases) {
        const auto found = CloudDisks::disk(fileUrl(step.path), disks);
        EXPECT_EQ(found, step.disk ? std::optional(disks[*step.disk]) : std::nullopt) << step.path.toStdString();
    }
}
