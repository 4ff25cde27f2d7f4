/*
 * Drives the disk part of the application state: moving tabs off a lost volume, listing volumes,
 * saved servers and cloud folders, and ejecting a server. Servers are JSON files and cloud disks
 * are folders inside a temporary home, so a test creates them on disk and then refreshes. Server
 * rows are up to date when the refresh returns, while cloud disks follow later and have to be
 * waited for. Notices run on a manual clock, which moves only when a test advances it and then
 * needs the event loop to run.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

class AppStateDisksTest : public TempHomeTest {
protected:
    // Runs what still waits on the clock and delivers open listings while the temporary home
    // exists. The body of a destructor runs before members and base classes are destroyed, so both
    // the clock and the folders are still usable here.
    ~AppStateDisksTest() override
    {
        clock->advance(60s);
        QCoreApplication::processEvents();
        deliverListings();
    }

    // Counts every change signal of the disk fields. The free space of the
    // machine's own disks moves while other programs write, so it is counted
    // apart.
    struct Changes {
        int volumes = 0, ejectable = 0, freeSpace = 0, cloud = 0, servers = 0;
        // Leaves freeSpace out, since a test that expects no changes would otherwise fail whenever
        // another program writes to the disk.
        int total() const { return volumes + ejectable + cloud + servers; }
    };
    static std::shared_ptr<Changes> countChanges(AppState& state)
    {
        // Each connection holds its own share of the counters, so they stay valid for as long as
        // the state can still signal.
        auto changes = std::make_shared<Changes>();
        QObject::connect(&state.disks(), &Disks::volumesChanged, [changes] { ++changes->volumes; });
        QObject::connect(&state.disks(), &Disks::ejectableVolumesChanged, [changes] { ++changes->ejectable; });
        QObject::connect(&state.disks(), &Disks::volumeFreeSpaceChanged, [changes] { ++changes->freeSpace; });
        QObject::connect(&state.disks(), &Disks::cloudDisksChanged, [changes] { ++changes->cloud; });
        QObject::connect(&state.disks(), &Disks::serverDisksChanged, [changes] { ++changes->servers; });
        return changes;
    }

    QString saveServer(const QString& name, const QByteArray& json)
    {
        // The name may contain a slash: "folder.vlserver/x" makes a folder with the ending of a
        // server file.
        return home.folder().file(".local/share/Tarnwick/Servers/" + name, json);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

QString shownText(const AppState& state)
{
    // "none" stands for no notice, so one string comparison covers both its absence and its text.
    return state.notice() ? state.notice()->title + ": " + state.notice()->text : QStringLiteral("none");
}

} // namespace

TEST_F(AppStateDisksTest, TabsOnTheLostVolumeMoveHomeAndTheRestStay)
{
    const QString data = temp.folder("Volumes/Data");
    const QString deep = temp.folder("Volumes/Data/Projects/2024");
    // Data2 begins with the same letters as Data but is a different volume, so comparing paths as
    // plain text prefixes would wrongly move its tab.
    const QString sibling = temp.folder("Volumes/Data2");
    const QUrl home = fileUrl(QDir::homePath());

    // Four spellings of one folder, with a trailing slash, a dot and a step back up; each has to
    // find the same tabs. Every round builds a new state because the call moves them.
    for (const QString& given : {data, data + "/", data + "/./", data + "/Projects/.."}) {
        AppState state(clock);
        state.left().activeTab()->relocate(fileUrl(data));
        state.left().openTab(fileUrl(deep));
        state.left().openTab(fileUrl(sibling));
        state.right().activeTab()->relocate(fileUrl(deep));
        // The tool tab keeps the address of the lost volume underneath, which makes it a candidate
        // that has to be left alone.
        state.right().activeTab()->setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::compress));
        state.fourth().activeTab()->relocate(fileUrl(deep)); // a hidden pane's tab moves too
        ASSERT_EQ(state.paneCount(), 2);

        // Counts the first two left tabs and the one in the fourth pane; the sibling volume and
        // the tool tab are not counted. The false argument asks for no notice.
        EXPECT_EQ(state.disks().moveTabsHome(given, false), 3) << given.toStdString();
        EXPECT_EQ(state.left().tabs()[0]->url(), home);
        EXPECT_EQ(state.left().tabs()[1]->url(), home);
        EXPECT_EQ(state.left().tabs()[2]->url(), fileUrl(sibling));
        EXPECT_EQ(state.right().activeTab()->url(), fileUrl(deep)); // tool tabs stay
        EXPECT_EQ(state.fourth().activeTab()->url(), home);
        EXPECT_EQ(shownText(state), "none"); // an eject tells nothing
    }
}

TEST_F(AppStateDisksTest, TheRootFolderIsNeverALostVolume)
{
    AppState state(clock);
    state.left().activeTab()->relocate(fileUrl("/"));
    state.right().activeTab()->relocate(fileUrl(temp.path()));
    // Every local path lies under the root, so treating it as lost would send all tabs home. "/."
    // and "//" must be recognised as the root as well.
    for (const char* root : {"/", "/.", "//"})
        EXPECT_EQ(state.disks().moveTabsHome(root, true), 0) << root;
    EXPECT_EQ(state.left().activeTab()->url(), fileUrl("/"));
    EXPECT_EQ(state.right().activeTab()->url(), fileUrl(temp.path()));
    EXPECT_EQ(shownText(state), "none");
}

TEST_F(AppStateDisksTest, ALostVolumeIsToldWithTheCountOfTabsMovedForSixSeconds)
{
    const QString data = temp.folder("Data");
    const QString other = temp.folder("Other Disk");
    AppState state(clock);
    state.left().activeTab()->relocate(fileUrl(data));
    EXPECT_EQ(state.disks().moveTabsHome(data + "/", true), 1);
    // The name is the last part of the path even though it was given with a trailing slash, and
    // one tab takes the singular wording.
    EXPECT_EQ(shownText(state), "Disk: Data is no longer connected — its tab moved to your home folder.");
    EXPECT_FALSE(state.notice()->failed);
    EXPECT_FALSE(state.notice()->action);

    // 5.9 seconds in, the notice must still stand; the next 100 ms complete the six seconds and
    // remove it.
    clock->advance(5900ms);
    QCoreApplication::processEvents();
    EXPECT_NE(shownText(state), "none");
    clock->advance(100ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(state), "none");

    // One address ends in a slash and the others do not, and the third pane is not shown; all
    // three tabs count, which gives the plural wording.
    state.left().activeTab()->relocate(fileUrl(other + "/"));
    state.right().activeTab()->relocate(fileUrl(other));
    state.third().activeTab()->relocate(fileUrl(other));
    EXPECT_EQ(state.disks().moveTabsHome(other, true), 3);
    EXPECT_EQ(shownText(state), "Disk: Other Disk is no longer connected — 3 tabs moved to your home folder.");

    // No tab on the volume: no notice.
    state.setNotice(std::nullopt);
    EXPECT_EQ(state.disks().moveTabsHome(temp / "Elsewhere", true), 0);
    EXPECT_EQ(shownText(state), "none");
}

TEST_F(AppStateDisksTest, SavedServersAndCloudFoldersBecomeDisksAndUnchangedRefreshesTellNobody)
{
    const QString alpha = saveServer("alpha.vlserver", R"({"scheme": "sftp", "host": "alpha", "path": "/srv"})");
    // Cut-off JSON and, below, a folder named like a server file: both are skipped without keeping
    // alpha from loading, so one row remains.
    saveServer("broken.vlserver", "{\"scheme\": ");
    saveServer("folder.vlserver/x", "");
    AppState state(clock);
    ASSERT_EQ(state.disks().serverDisks().size(), 1);
    EXPECT_EQ(state.disks().serverDisks()[0],
              (Disks::ServerRow{ServerDisk{"sftp", "alpha", std::nullopt, std::nullopt, "/srv", std::nullopt},
                                   fileUrl(alpha)}));
    EXPECT_TRUE(state.disks().cloudDisks().isEmpty());
    EXPECT_FALSE(state.disks().volumes().isEmpty());

    // Connected after construction, so the first filling of the lists is not counted.
    const auto changes = countChanges(state);
    state.disks().refreshVolumes();
    state.disks().refreshVolumes();
    EXPECT_EQ(changes->total(), 0);

    // A new server and a new sync folder appear on becoming active; the
    // cloud disks are read off the main thread and come a little later.
    const QString zeta = saveServer("zeta.vlserver", R"({"scheme": "ftp", "host": "zeta", "path": ""})");
    const QString dropbox = home.folder().folder("Dropbox");
    state.disks().refreshOnActivation();
    // Checked without waiting: the server files are read within the refresh itself.
    EXPECT_EQ(changes->servers, 1);
    ASSERT_TRUE(spinUntil([&] { return !state.disks().cloudDisks().isEmpty(); }));
    EXPECT_EQ(changes->cloud, 1);
    EXPECT_EQ(changes->volumes, 0);
    ASSERT_EQ(state.disks().serverDisks().size(), 2);
    // The new row comes after alpha, and its anchor is the address of the file it was read from.
    EXPECT_EQ(state.disks().serverDisks()[1].anchor, fileUrl(zeta));
    EXPECT_EQ(state.disks().cloudDisks(), (QList<CloudDisks::Disk>{{fileUrl(dropbox), "Dropbox", std::nullopt}}));

    // An unchanged reading, then one that finds a second folder: only the
    // second tells.
    state.disks().refreshOnActivation();
    // The reading started above may or may not see this folder already. Either way the list
    // changes once, from one disk to two, so the count below ends at 2.
    const QString oneDrive = home.folder().folder("OneDrive");
    state.disks().refreshOnActivation();
    ASSERT_TRUE(spinUntil([&] { return state.disks().cloudDisks().size() == 2; }));
    EXPECT_EQ(changes->cloud, 2);
    EXPECT_EQ(changes->servers, 1);
}

TEST_F(AppStateDisksTest, TheRootVolumeIsLocalNeverEjectableAndHasItsFreeSpace)
{
    AppState state(clock);
    // A second scan of the same machine gives the expected values, as its disks differ from one
    // computer to the next. The mounts must not change between the two scans.
    const Disks::VolumeScan scan = Disks::scanVolumes();
    EXPECT_EQ(state.disks().volumes(), scan.volumes);
    EXPECT_EQ(state.disks().localVolumePaths(), scan.local);
    EXPECT_EQ(state.disks().ejectableVolumes(), scan.ejectable);
    ASSERT_TRUE(state.disks().volumes().contains(fileUrl("/")));
    EXPECT_TRUE(state.disks().localVolumePaths().contains("/"));
    EXPECT_FALSE(state.disks().ejectableVolumes().contains("/"));
    // Free space may be missing for a local volume, but no entry may belong to a volume that is
    // not local. An empty map passes.
    for (const auto& [path, bytes] : state.disks().volumeFreeSpace().asKeyValueRange()) {
        EXPECT_TRUE(state.disks().localVolumePaths().contains(path)) << path.toStdString();
        EXPECT_GE(bytes, 0);
    }
}

TEST_F(AppStateDisksTest, EjectingASavedServerForgetsItAndItsRowGoes)
{
    const QString office = saveServer("office.vlserver", R"({"scheme": "ftp", "host": "office", "path": ""})");
    saveServer("other.vlserver", R"({"scheme": "ftp", "host": "other", "path": ""})");
    AppState state(clock);
    ASSERT_EQ(state.disks().serverDisks().size(), 2);
    // The task has to finish before the checks, since both the file and the row go as part of it.
    runTask(state.disks().eject(fileUrl(office)));
    EXPECT_FALSE(QFile::exists(office));
    ASSERT_EQ(state.disks().serverDisks().size(), 1);
    // The remaining host shows that the right one of the two was removed.
    EXPECT_EQ(state.disks().serverDisks()[0].disk.host, u"other");
    EXPECT_FALSE(state.notice()) << "ejecting a server told the user servers are unavailable";
}
