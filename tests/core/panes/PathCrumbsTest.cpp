/*
 * Checks how a folder's URL becomes the row of crumbs in the path bar. One part covers the trail,
 * which remembers a deeper folder while the tab goes up; another the names and target URLs, which
 * crumbNames and crumbURL index alike; a third which crumbs fit a given width. Paths through a
 * saved server file have their own fixture, since such a file has to exist on disk to be
 * recognised.
 */
#include "core/panes/CrumbTrail.h"
#include "core/panes/PathCrumbs.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(PathCrumbsTest, TheTrailKeepsTheDeepestFolderOfTheLineOfDescent)
{
    struct Case {
        std::optional<QString> trail;
        QString folder;
        QString expected;
    };
    // The trail survives a move to one of its own ancestors, even to the root, and is replaced by
    // a sibling or by a deeper folder. Descent goes by whole path components, not by the text's
    // beginning.
    const Case cases[] = {
        {std::nullopt, "/A/B", "/A/B"},
        {"/A/B/C", "/A/B", "/A/B/C"},
        {"/A/B/C", "/A/X", "/A/X"},
        {"/A/B/C", "/", "/A/B/C"},
        {"/A/B/C", "/A/B/C", "/A/B/C"},
        {"/A/B/C", "/A/B/C/D", "/A/B/C/D"},
        {"/A/Bee", "/A/B", "/A/B"}, // a name that only starts alike is another line
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> trail = c.trail ? std::optional(fileUrl(*c.trail)) : std::nullopt;
        EXPECT_EQ(extendedCrumbTrail(trail, fileUrl(c.folder)), fileUrl(c.expected))
            << c.trail.value_or("none").toStdString() << " → " << c.folder.toStdString();
    }
}

TEST(PathCrumbsTest, NamesAndTargetsOfTheCrumbsOfALocalFolder)
{
    const QUrl desktop = fileUrl("/Users/me/Desktop");
    EXPECT_EQ(crumbNames(desktop), (QStringList{"/", "Users", "me", "Desktop"}));
    EXPECT_EQ(crumbNames(fileUrl("/")), QStringList{"/"});

    // Indexes outside the crumbs are clamped: -1 leads to the first one and 9 to the last, the
    // folder itself.
    const std::pair<qsizetype, QString> targets[] = {
        {-1, "/"}, {0, "/"}, {1, "/Users"}, {2, "/Users/me"}, {3, "/Users/me/Desktop"}, {9, "/Users/me/Desktop"},
    };
    for (const auto& [index, expected] : targets)
        EXPECT_EQ(crumbURL(index, desktop), fileUrl(expected)) << index;
    EXPECT_EQ(crumbURL(2, fileUrl("/")), fileUrl("/"));
}

TEST(PathCrumbsTest, CrumbsOfAFolderWhoseNameIsNotUtf8LeadToItsBytesAndShowReplacements)
{
    // Built from raw bytes by fileURL, not by the QString helper above: a lone \xe9 is not valid
    // UTF-8, so a path that went through text would lose it and the crumb would lead to another
    // folder.
    const QUrl folder = fileURL(QByteArray("/data/\xe9t\xe9/caf\xe9"));
    EXPECT_EQ(crumbNames(folder), (QStringList{"/", "data", u"\ufffdt\ufffd"_qs, u"caf\ufffd"_qs}));
    EXPECT_EQ(nativePath(crumbURL(2, folder)), QByteArray("/data/\xe9t\xe9"));
    EXPECT_EQ(crumbURL(3, folder), folder);
}

TEST(PathCrumbsTest, CrumbsFoldFromTheLeftAndTheTabsOwnCrumbIsAlwaysDrawn)
{
    struct Case {
        QList<double> widths;
        double available;
        std::pair<qsizetype, qsizetype> expected;
    };
    // Crumb 3 is the tab's own, and the last argument is the 20 taken by the fold control. The
    // path needs 180 and just fits; at 120 the control leaves 100, room for crumbs 2 and 3. At 40
    // only 20 remain, yet crumb 3 is drawn. With the trail at 100, the 80 left hold one crumb, and
    // that is again 3 rather than the deepest.
    const QList<double> path{30, 50, 50, 50};
    const QList<double> withTrail{30, 50, 50, 50, 50, 50};
    const Case cases[] = {
        {path, 180, {0, 3}}, {path, 500, {0, 3}}, {path, 120, {2, 3}}, {path, 40, {3, 3}},
        {withTrail, 280, {0, 5}}, {withTrail, 200, {3, 5}}, {withTrail, 100, {3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitCrumbs(c.widths, 3, c.available, 0, 20), c.expected)
            << c.widths.size() << " crumbs in " << c.available;

    EXPECT_EQ(fitCrumbs({}, 2, 100, 4, 20), (std::pair<qsizetype, qsizetype>{0, 0}));
    EXPECT_EQ(fitCrumbs(path, 9, 500, 0, 20), (std::pair<qsizetype, qsizetype>{0, 3})) << "current clamped";
    // Gaps count between neighbours: 4 crumbs need 3 gaps (195); with less,
    // crumbs 1 to 3 (160) fit beside the control and its gap (194 - 25).
    EXPECT_EQ(fitCrumbs(path, 3, 195, 5, 20), (std::pair<qsizetype, qsizetype>{0, 3}));
    EXPECT_EQ(fitCrumbs(path, 3, 194, 5, 20), (std::pair<qsizetype, qsizetype>{1, 3}));
    EXPECT_EQ(fitCrumbs(path, 3, 185, 5, 20), (std::pair<qsizetype, qsizetype>{1, 3}));
    // At 185 the control and its gap leave exactly the 160 that crumbs 1 to 3 need; at 184 they
    // leave 159, so crumb 1 folds too.
    EXPECT_EQ(fitCrumbs(path, 3, 184, 5, 20), (std::pair<qsizetype, qsizetype>{2, 3}));
}

class ServerCrumbsTest : public tarnwick::test::TempHomeTest {};

TEST_F(ServerCrumbsTest, APathThroughASavedServerFileShowsTheServerAndThePathInsideIt)
{
    const QString server = home.folder().file(".local/share/Tarnwick/Servers/Office.vlserver",
                                              R"({"scheme": "sftp", "host": "files.example.org", "path": "/srv"})");
    const QUrl folder = fileUrl(server + "/Projects/2024");
    EXPECT_EQ(crumbNames(folder), (QStringList{"/", "files.example.org", "Projects", "2024"}));
    EXPECT_EQ(crumbNames(fileUrl(server)), (QStringList{"/", "files.example.org"}));
    // Crumb 0 leads to the server file, not to the local root: inside a server the path starts at
    // the server, so "/" and the host name share one target and the folders inside begin at index
    // 2.
    const std::pair<qsizetype, QString> targets[] = {
        {-1, server}, {0, server}, {1, server}, {2, server + "/Projects"}, {3, server + "/Projects/2024"},
        {9, server + "/Projects/2024"},
    };
    for (const auto& [index, expected] : targets)
        EXPECT_EQ(crumbURL(index, folder), fileUrl(expected)) << index;

    // A server file that cannot be decoded is named after the file.
    const QString broken = temp.file("Backup.vlserver", "{");
    EXPECT_EQ(crumbNames(fileUrl(broken + "/a")), (QStringList{"/", "Backup", "a"}));
    EXPECT_EQ(crumbURL(1, fileUrl(broken + "/a")), fileUrl(broken));
    // Without the file the path is an ordinary one.
    EXPECT_EQ(crumbNames(fileUrl(temp / "Gone.vlserver/a")).mid(1).last(2), (QStringList{"Gone.vlserver", "a"}));
}
