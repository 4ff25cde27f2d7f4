/*
 * Checks which rows the volumes and system sections show, and with what icon, title, detail and
 * eject button. Some tests fill a PlaceRows::Disks by hand and read the row specs made from it,
 * without touching a disk. Others build a PlacesSection over the application state and feed it
 * saved server files, folders named like cloud mounts, or a set of hidden places. For cloud disks
 * and servers, the account or user appears as the detail only where two rows would otherwise read
 * alike.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "state/disks/Disks.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ScopedEnvironment.h"
#include "ui/sidebar/PlaceRows.h"
#include "ui/sidebar/PlacesSection.h"
#include "ui/sidebar/SidebarEjectButton.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Rows = QList<SidebarRowSpec>;

QUrl at(const QString& path)
{
    return fileURL(path);
}

// The scheme is fixed because these tests vary just the host and the user. `file` is the saved
// server's own path, and its URL becomes the URL of the row.
Disks::ServerRow server(const QString& host, const std::optional<QString>& user, const QString& file)
{
    ServerDisk disk;
    disk.scheme = QStringLiteral("sftp");
    disk.host = host;
    disk.user = user;
    return {disk, at(file)};
}

class PlacesSectionTest : public SidebarTest {};

// Each volume stands for one case: "/" has a known free space and is not ejectable, Footage has no
// free-space entry, Card has one but is ejectable, and Scratch serves for the title.
TEST_F(PlacesSectionTest, AVolumeShowsItsFreeSpaceOnlyWhenKnownAndNotEjectable)
{
    PlaceRows::Disks disks;
    disks.volumes = {at("/"), at("/mnt/Footage"), at("/media/ann/Card"), at("/mnt/Scratch")};
    disks.ejectable = {"/media/ann/Card"};
    // Card gets a figure on purpose. Without it, the missing detail on its row would not show that
    // being ejectable is what suppresses the free space.
    disks.freeSpace = {{"/", 12'345'678'901}, {"/media/ann/Card", 2'000'000'000}};
    const Rows rows = PlaceRows::volumes(disks);
    ASSERT_EQ(rows.size(), 4);
    for (const SidebarRowSpec& row : rows)
        EXPECT_EQ(row.icon, "externaldrive");
    // The expected text goes through formatBytes as well, so a change in how sizes are written
    // does not break this test.
    EXPECT_EQ(rows[0].detail, formatBytes(12'345'678'901) + " free");
    EXPECT_FALSE(rows[0].ejectable);
    EXPECT_FALSE(rows[1].detail) << "a volume without free-space data showed a detail";
    EXPECT_TRUE(rows[2].ejectable);
    EXPECT_FALSE(rows[2].detail) << "an ejectable volume showed its free space";
    // A volume's spec carries no title, unlike that of a cloud disk, a share or a server.
    EXPECT_FALSE(rows[3].title);
}

TEST_F(PlacesSectionTest, CloudDisksTitledAlikeShowTheirAccountsAndALoneOneShowsNone)
{
    PlaceRows::Disks disks;
    // The two "Google Drive" entries collide and need their accounts. Dropbox has an account too,
    // "ann", but no other disk shares its title, so its row shows none.
    disks.clouds = {{at("/g/ann"), "Google Drive", QStringLiteral("ann@example.com")},
                    {at("/g/bob"), "Google Drive", QStringLiteral("bob@example.com")},
                    {at("/d"), "Dropbox", QStringLiteral("ann")}};
    const Rows rows = PlaceRows::volumes(disks);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].detail, "ann@example.com");
    EXPECT_EQ(rows[1].detail, "bob@example.com");
    EXPECT_EQ(rows[0].title, "Google Drive");
    EXPECT_FALSE(rows[2].detail);
    EXPECT_EQ(rows[2].icon, "cloud");
    EXPECT_FALSE(rows[2].ejectable);
}

TEST_F(PlacesSectionTest, NetworkSharesFollowTheVolumesTitledAndEjectable)
{
    // One disk of each kind is enough to fix the order: local volume at index 0, network share at
    // 1, cloud disk at 2.
    PlaceRows::Disks disks;
    disks.volumes = {at("/")};
    disks.shares = {{at("/run/user/0/gvfs/smb-share:server=nas,share=photos"), "photos on nas"}};
    disks.clouds = {{at("/d"), "Dropbox", std::nullopt}};
    const Rows rows = PlaceRows::volumes(disks);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].icon, "network");
    EXPECT_EQ(rows[1].title, "photos on nas");
    EXPECT_TRUE(rows[1].ejectable);
    EXPECT_FALSE(rows[1].detail);
    EXPECT_EQ(rows[2].icon, "cloud");
}

TEST_F(PlacesSectionTest, ServersOnOneHostShowTheirUsersAndOneWithoutAUserNone)
{
    PlaceRows::Disks disks;
    // Three servers share a host and one stands alone. The second has no user to show although its
    // host is repeated, and the fourth has a user but needs none because its host is unique.
    disks.servers = {server("files.example.com", QStringLiteral("ann"), "/s/a.vlserver"),
                     server("files.example.com", std::nullopt, "/s/b.vlserver"),
                     server("files.example.com", QStringLiteral("bob"), "/s/c.vlserver"),
                     server("backup.example.com", QStringLiteral("ann"), "/s/d.vlserver")};
    const Rows rows = PlaceRows::volumes(disks);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].detail, "ann");
    EXPECT_FALSE(rows[1].detail);
    EXPECT_EQ(rows[2].detail, "bob");
    EXPECT_FALSE(rows[3].detail);
    for (const SidebarRowSpec& row : rows) {
        EXPECT_TRUE(row.ejectable);
        EXPECT_EQ(row.icon, "server.rack");
    }
    EXPECT_EQ(rows[3].title, "backup.example.com");
    // The row leads to the saved server file, not to an address made from scheme and host.
    EXPECT_EQ(rows[3].url, at("/s/d.vlserver"));
}

TEST_F(PlacesSectionTest, SystemPlacesInTheirOrderLeavingOutTheHiddenOnes)
{
    // The argument is the set of places to hide, so an empty set gives the full list of five.
    const Rows all = PlaceRows::system({});
    QStringList symbols;
    for (const SidebarRowSpec& row : all)
        symbols.append(*row.icon);
    EXPECT_EQ(symbols, (QStringList{"app.badge", "building.columns", "person.crop.square", "clock", "trash"}));
    EXPECT_EQ(all[4].url, SystemPlace(SystemPlace::trash).url());
    EXPECT_EQ(all[4].title, "Trash");
    // Two of the five are hidden, which leaves three. person.crop.square moves up from index 2 to
    // index 1, so the rows close up and keep their order.
    const Rows some = PlaceRows::system({SystemPlace::library, SystemPlace::tmp});
    ASSERT_EQ(some.size(), 3);
    EXPECT_EQ(some[1].icon, "person.crop.square");

    QSet<SystemPlace> everything(SystemPlace::allCases.begin(), SystemPlace::allCases.end());
    // Set before the section exists, so the count of 4 shows that it reads the hidden set when
    // built. The later calls change the set under a living section, which has to follow at once: 0
    // rows, then 5.
    state().sidebar().setSystemHidden({SystemPlace::tmp});
    PlacesSection section(state(), PlacesSection::Kind::system, &window);
    EXPECT_EQ(section.rows().size(), 4);
    state().sidebar().setSystemHidden(everything);
    EXPECT_TRUE(section.rows().isEmpty()) << "hidden places still had rows";
    state().sidebar().setSystemHidden({});
    EXPECT_EQ(section.rows().size(), 5);
}

// The same rule as for hand-made servers, here from files on disk to shown rows. The files must be
// saved before the refresh, which is what reads them into the state.
TEST_F(PlacesSectionTest, SavedServersWithADuplicateHostShowTheirUsersInTheSection)
{
    const QString ann = saveServer("Office ann", "sftp", "files.example.com", QStringLiteral("ann"));
    const QString bob = saveServer("Office bob", "sftp", "files.example.com", QStringLiteral("bob"));
    // The user "ann" is used again, but on another host. It is the repeated host that brings out
    // the users, not a repeated user.
    const QString other = saveServer("Render", "ftp", "render.example.com", QStringLiteral("ann"));
    state().disks().refreshCloudAndServerDisks();
    PlacesSection section(state(), PlacesSection::Kind::volumes, &window);
    showWindow(260, 400);
    const SidebarRow* first = section.row(fileURL(ann));
    const SidebarRow* second = section.row(fileURL(bob));
    const SidebarRow* third = section.row(fileURL(other));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->spec().detail, "ann");
    EXPECT_EQ(second->spec().detail, "bob");
    EXPECT_FALSE(third->spec().detail);
    // The name shown is the host from inside the file, not the file's name "Office ann".
    EXPECT_EQ(first->shownName(), "files.example.com");
    EXPECT_TRUE(first->ejectButton());
}

TEST_F(PlacesSectionTest, MountedCloudDrivesTitledAlikeShowTheirAccountsInTheSection)
{
    ScopedEnvironment environment;
    // Set before the section is built and the disks are refreshed, so that both look under the
    // test's folder and not at the real session's mounts.
    environment.set("XDG_RUNTIME_DIR", (temp / "run").toUtf8());
    const QString mounts = temp / "run/gvfs";
    // Plain folders stand in for mounts here: the kind of disk and its account are taken from the
    // folder name, so "user=ann" ends up as the detail "ann".
    for (const char* name : {"google-drive:host=gmail.com,user=ann", "google-drive:host=gmail.com,user=bob"})
        QDir().mkpath(mounts + "/" + name);
    // Built before the refresh, so its rows have to appear through a change in the state and not
    // from its first reading.
    PlacesSection section(state(), PlacesSection::Kind::volumes, &window);
    state().disks().refreshCloudAndServerDisks();
    // The cloud disks are not there as soon as the refresh returns, so the row is looked up only
    // after both have arrived.
    ASSERT_TRUE(spinUntil([&] { return state().disks().cloudDisks().size() == 2; }));
    const SidebarRow* ann = section.row(fileURL(mounts + "/google-drive:host=gmail.com,user=ann"));
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->shownName(), "Google Drive");
    EXPECT_EQ(ann->spec().detail, "ann");
    EXPECT_EQ(ann->spec().icon, "cloud");
}

} // namespace
} // namespace tarnwick::test
