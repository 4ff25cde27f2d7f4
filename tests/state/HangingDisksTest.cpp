#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PaneSnapshot.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "state/opening/OpeningCommands.h"
#include "support/HangingFolder.h"
#include "support/ManualClock.h"
#include "support/PrivateMounts.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A block device of this machine: a FUSE mount that names one as its source
// counts as a disk with free space, as ntfs-3g's mounts do.
QString someBlockDevice()
{
    for (const QString& name : QDir("/dev").entryList(QDir::System)) {
        struct stat status {};
        const QByteArray path = "/dev/" + name.toUtf8();
        if (::stat(path.constData(), &status) == 0 && S_ISBLK(status.st_mode))
            return QString::fromUtf8(path);
    }
    return {};
}

// Folders in the home folder on mounts that stop answering until the test
// lets them. Every check that the state returned is made while they still
// hang, so nothing here depends on how long anything takes.
class HangingDisksTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        if (!inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
    }

    ~HangingDisksTest() override
    {
        // First: listings of the home folder may wait on these mounts.
        folders.clear();
        clock->advance(60s);
        QCoreApplication::processEvents();
        deliverListings();
    }

    HangingFolder& hangAt(const QString& path, const QString& source = {})
    {
        folders.push_back(std::make_unique<HangingFolder>(home.folder().folder(path), source));
        return *folders.back();
    }

    QString shownText(const AppState& state) const
    {
        return state.notice() ? state.notice()->title + ": " + state.notice()->text : QStringLiteral("none");
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::unique_ptr<HangingFolder>> folders;
};

} // namespace

TEST_F(HangingDisksTest, TheActivationRefreshReturnsWhileASyncFolderHangsAndTheDiskAppearsOnceItAnswers)
{
    const QString oneDrive = home.folder().folder("OneDrive");
    HangingFolder& dropbox = hangAt("Dropbox");
    if (!dropbox.isMounted())
        GTEST_SKIP() << dropbox.problem().toStdString();

    AppState state(clock);
    state.disks().refreshOnActivation();
    state.disks().refreshOnActivation();
    ASSERT_FALSE(dropbox.hasAnswered()) << "the state waited for the hanging folder";

    // Past the deadline the disks that answered show; the silent one is not
    // reachable now.
    const QList<CloudDisks::Disk> answered{{fileUrl(oneDrive), "OneDrive", std::nullopt}};
    EXPECT_TRUE(spinUntil([&] { return state.disks().cloudDisks() == answered; }, 30s));
    ASSERT_FALSE(dropbox.hasAnswered());

    dropbox.answer();
    const QList<CloudDisks::Disk> both{{fileUrl(home.folder() / "Dropbox"), "Dropbox", std::nullopt},
                                       {fileUrl(oneDrive), "OneDrive", std::nullopt}};
    EXPECT_TRUE(spinUntil([&] { return state.disks().cloudDisks() == both; }, 30s));
}

TEST_F(HangingDisksTest, TheFreeSpaceOfAHangingDiskShowsOnceItAnswers)
{
    const QString device = someBlockDevice();
    if (device.isEmpty())
        GTEST_SKIP() << "no block device here for the hanging disk to name";
    HangingFolder& backup = hangAt("Backup", device);
    if (!backup.isMounted())
        GTEST_SKIP() << backup.problem().toStdString();
    const QString path = home.folder() / "Backup";

    AppState state(clock);
    ASSERT_TRUE(spinUntil([&] { return state.disks().localVolumePaths().contains(path); }));
    state.disks().refreshOnActivation();
    ASSERT_FALSE(backup.hasAnswered()) << "the state waited for the hanging disk";
    EXPECT_FALSE(state.disks().volumeFreeSpace().contains(path));

    backup.answer();
    EXPECT_TRUE(spinUntil([&] { return state.disks().volumeFreeSpace().value(path) == 256 * 4096; }, 30s));
}

TEST_F(HangingDisksTest, ARestoreOntoAHangingFolderReturnsAndItsTabsShowTheirFallbackWithANotice)
{
    const QString kept = temp.folder("kept");
    HangingFolder& dropbox = hangAt("Dropbox");
    if (!dropbox.isMounted())
        GTEST_SKIP() << dropbox.problem().toStdString();
    const QString projects = home.folder() / "Dropbox/Projects";

    Defaults store(temp / "defaults.json");
    store.set("rightPath", projects);
    PaneSnapshot{{{kept, "none", std::nullopt, "none"}, {projects, "locked", std::nullopt, "red"}}, 1}.save(
        store, PaneSide::left);
    AppState state(clock, store);
    ASSERT_FALSE(dropbox.hasAnswered()) << "the restore waited for the hanging folder";

    // Not reachable now: the tab stays, with its lock and colour, on the
    // home folder, and the right pane starts on its fallback.
    const QUrl homeUrl = fileUrl(QDir::homePath());
    ASSERT_EQ(state.left().tabs().size(), 2);
    EXPECT_EQ(state.left().tabs()[0]->url(), fileUrl(kept));
    EXPECT_EQ(state.left().tabs()[1]->url(), homeUrl);
    EXPECT_EQ(state.left().tabs()[1]->lock(), TabModel::Lock::locked);
    EXPECT_EQ(state.left().tabs()[1]->color(), TabColor::red);
    EXPECT_EQ(state.left().activeTab(), state.left().tabs()[1]);
    EXPECT_EQ(state.right().activeTab()->url(), homeUrl);
    EXPECT_EQ(shownText(state), QStringLiteral("Folder: Projects was moved or deleted — showing %1.")
                                    .arg(QFileInfo(QDir::homePath()).fileName()));

    // A folder that answers is restored as before, with no notice.
    dropbox.answer();
    state.setNotice(std::nullopt);
    AppState later(clock, store);
    EXPECT_EQ(later.left().tabs()[1]->url(), fileUrl(projects));
    EXPECT_EQ(later.right().activeTab()->url(), fileUrl(projects));
    EXPECT_EQ(shownText(later), "none");
}

TEST_F(HangingDisksTest, FoldersHandedToTheProgramOpenInTheirOrderWithoutWaitingOnAHangingOne)
{
    const QString kept = temp.folder("kept");
    const QString later = temp.folder("later");
    const QString file = temp.file("plain.txt", "x");
    HangingFolder& dropbox = hangAt("Dropbox");
    if (!dropbox.isMounted())
        GTEST_SKIP() << dropbox.problem().toStdString();
    const QString projects = home.folder() / "Dropbox/Projects";

    AppState state(clock);
    const QUrl start = state.left().activeTab()->url();
    state.opening().openHandedFolders({fileUrl(kept), fileUrl(projects), fileUrl(file), fileUrl(later)});
    const auto folders = [&] {
        QList<QUrl> urls;
        for (const TabModel* tab : state.left().tabs())
            urls.append(tab->url());
        return urls;
    };
    // The first opens at once; the one after the hanging folder waits its turn.
    EXPECT_TRUE(spinUntil([&] { return folders() == QList<QUrl>{start, fileUrl(kept)}; }));
    ASSERT_FALSE(dropbox.hasAnswered()) << "the state waited for the hanging folder";

    dropbox.answer();
    EXPECT_TRUE(spinUntil([&] { return folders() == QList<QUrl>{start, fileUrl(kept), fileUrl(projects), fileUrl(later)}; }));
}
