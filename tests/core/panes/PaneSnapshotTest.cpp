/*
 * Checks how a pane's tabs are saved as a PaneSnapshot, written to JSON and Defaults, and
 * restored. The tests follow that round trip: snapshot() reads the tabs, toJson and fromJson
 * convert them, save and load use one key for each side, and restore() rebuilds the tabs from what
 * still exists on disk. The fixture gives them a temporary folder and a home of their own.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/ByteFiles.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The members are path, lock, locked home and colour, in that order. This is what an unlocked tab
// without a colour is saved as.
TabSnapshot plainTab(const QString& path)
{
    return {path, "none", std::nullopt, "none"};
}

class PaneSnapshotTest : public TempHomeTest {
protected:
    // This body runs before the base class and its folders are destroyed, so listings still in the
    // pool finish while those folders exist.
    ~PaneSnapshotTest() override { deliverListings(); }

    // Uses localPath, as the test does for its Latin-1 folder, so both sides of a comparison come
    // from the same conversion.
    QList<QString> paths(const PaneModel& pane) const
    {
        QList<QString> result;
        for (const TabModel* tab : pane.tabs())
            result.append(localPath(tab->url()));
        return result;
    }

    // A tool tab over `host`, added at the end of the pane and made active.
    void openToolTab(PaneModel& pane, TabModel* host)
    {
        // The tool tab gets the temporary folder itself as its url, which differs from the host's
        // folder. A snapshot that wrongly saved the tool tab would show up by that path.
        auto* tool = new TabModel(fileUrl(temp.path()));
        auto toolTab = std::make_shared<ToolTab>(ToolTab::Kind::convert);
        toolTab->setHostTab(host);
        tool->setToolTab(std::move(toolTab));
        pane.setTabs(pane.tabs() + QList<TabModel*>{tool});
        pane.setActiveIndex(int(pane.tabs().size()) - 1);
    }
};

} // namespace

TEST_F(PaneSnapshotTest, SavesFolderTabsWithTheirLockAndColour)
{
    PaneModel pane(fileUrl(temp.folder("a")));
    pane.openTab(fileUrl(temp.folder("b")));
    TabModel* locked = pane.tabs()[1];
    locked->setLock(TabModel::Lock::lockedAllowingChanges);
    locked->setColor(TabColor::orange);

    const PaneSnapshot snapshot = pane.snapshot();
    // openTab made the second tab active, hence index 1.
    EXPECT_EQ(snapshot.activeIndex, 1);
    // No home was given to setLock, yet the saved tab has one: locking takes the tab's current
    // folder as its home.
    EXPECT_EQ(snapshot.tabs,
              (QList<TabSnapshot>{plainTab(temp / "a"),
                                  {temp / "b", "lockedAllowingChanges", temp / "b", "orange"}}));

    // The JSON keeps the member names; an unlocked tab has no lockedHome.
    const QJsonObject json = QJsonDocument::fromJson(snapshot.toJson()).object();
    EXPECT_EQ(json.value("activeIndex").toInt(), 1);
    const QJsonObject first = json.value("tabs").toArray().first().toObject();
    // QJsonObject returns its keys sorted, so the order here says nothing about the order of
    // writing.
    EXPECT_EQ(first.keys(), (QStringList{"color", "lock", "path"}));
    EXPECT_EQ(first.value("path").toString(), temp / "a");
    EXPECT_EQ(PaneSnapshot::fromJson(snapshot.toJson()), snapshot);
}

TEST_F(PaneSnapshotTest, ToolTabsAreLeftOutAndTheirHostStandsForThem)
{
    PaneModel pane(fileUrl(temp.folder("a")));
    pane.openTab(fileUrl(temp.folder("b")));
    // The row is now a, b and the tool tab, with index 2 active. The tool tab is not saved, so the
    // saved index becomes 1, the place of its host b.
    openToolTab(pane, pane.tabs()[1]);
    PaneSnapshot snapshot = pane.snapshot();
    EXPECT_EQ(snapshot.tabs, (QList<TabSnapshot>{plainTab(temp / "a"), plainTab(temp / "b")}));
    EXPECT_EQ(snapshot.activeIndex, 1);

    // This host is never in the pane and is deleted while its tool tab stays active. With no host
    // left to stand in, the saved index falls back to 0.
    auto gone = std::make_unique<TabModel>(fileUrl(temp.path()));
    openToolTab(pane, gone.get());
    gone.reset();
    EXPECT_EQ(pane.snapshot().activeIndex, 0);
}

TEST_F(PaneSnapshotTest, RestoreKeepsExistingFoldersAndFindsTheActiveSurvivor)
{
    const QString a = temp.folder("A");
    const QString b = temp.folder("B");
    const QString c = temp.folder("C");
    const QString gone = temp / "gone";
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    // The expected path comes from the folder's own url, so it has the same form as the restored
    // tab's path.
    const QString latin1 = localPath(files.at(kLatin1Folder));
    // activeIndex counts in the saved list and must be mapped to the shorter restored one. In the
    // last row saved index 1 becomes 0, because the tab before it is dropped. An index outside the
    // list is clamped first, so 7 means the last tab and -1 the first.
    const struct {
        QList<QString> saved;
        qint64 activeIndex;
        QList<QString> restored;
        int active;
    } cases[] = {
        {{a, b, gone}, 2, {a, b}, 1},   // the lost active tab: the survivor before it
        {{gone, gone, c}, 2, {c}, 0},
        {{gone, b, gone}, 0, {b}, 0},   // nothing before it survived: the first
        {{a, b, c}, 7, {a, b, c}, 2},
        {{a, b, c}, -1, {a, b, c}, 0},
        {{a, temp.file("note.txt"), c}, 1, {a, temp / "note.txt", c}, 1}, // a file exists too
        {{gone, latin1}, 1, {latin1}, 0}, // found by its bytes
    };
    for (const auto& step : cases) {
        // Each row starts with a fresh pane, so no tab from the row before can count as a
        // survivor.
        PaneModel pane(fileUrl(temp.path()));
        QList<TabSnapshot> saved;
        for (const QString& path : step.saved)
            saved.append(plainTab(path));
        pane.restore(saved, step.activeIndex);
        EXPECT_EQ(paths(pane), step.restored) << step.activeIndex;
        EXPECT_EQ(pane.activeIndex(), step.active) << step.activeIndex;
    }
}

TEST_F(PaneSnapshotTest, RestoredTabsGetTheirLockHomeColourAndThePanesFilter)
{
    const QString a = temp.folder("A");
    const QString home = temp.folder("Home");
    PaneModel pane(fileUrl(temp.path()));
    // The mode is set before restoring, and the tabs must take their filter from it, since a
    // snapshot holds none.
    pane.setViewMode(ViewMode::images);
    // Lock and colour names must match exactly. "Locked" with a capital and the unknown colour
    // "purple" both read as none, and a saved home is ignored when the tab ends up unlocked.
    pane.restore({{a, "locked", home, "red"},
                  {a, "lockedAllowingChanges", std::nullopt, "purple"},
                  {a, "none", home, "gray"},
                  {a, "Locked", home, "none"}},
                 0);
    ASSERT_EQ(pane.tabs().size(), 4);
    const struct {
        TabModel::Lock lock;
        std::optional<QString> home;
        TabColor color;
    } expected[] = {
        {TabModel::Lock::locked, home, TabColor::red},
        {TabModel::Lock::lockedAllowingChanges, a, TabColor::none}, // home: the folder itself
        {TabModel::Lock::none, std::nullopt, TabColor::gray},
        {TabModel::Lock::none, std::nullopt, TabColor::none},
    };
    for (int index = 0; index < 4; ++index) {
        const TabModel* tab = pane.tabs()[index];
        EXPECT_EQ(tab->lock(), expected[index].lock) << index;
        EXPECT_EQ(tab->lockedHome(), expected[index].home ? std::optional(fileUrl(*expected[index].home))
                                                           : std::nullopt)
            << index;
        EXPECT_EQ(tab->color(), expected[index].color) << index;
        EXPECT_EQ(tab->mediaFilter(), MediaFilter::images) << index;
    }

    // Restored tabs are the pane's own: a locked one opens new tabs next to it.
    pane.tabs()[0]->navigate(fileUrl(temp.folder("elsewhere")), true);
    EXPECT_EQ(pane.tabs()[1]->url(), fileUrl(temp / "elsewhere"));
}

TEST_F(PaneSnapshotTest, RestoringMoreThanTheLimitKeepsAllButRefusesFurtherTabs)
{
    int limitCalls = 0;
    QList<TabSnapshot> saved;
    // Eight is more than the six tabs that fill a pane when they are opened one by one.
    for (int index = 0; index < 8; ++index)
        saved.append(plainTab(temp.folder(QString::number(index))));
    PaneModel pane(fileUrl(temp.path()));
    QObject::connect(&pane, &PaneModel::tabLimitReached, [&] { ++limitCalls; });
    pane.restore(saved, 3);
    EXPECT_EQ(pane.tabs().size(), 8);
    // The limit applies to opening, not to restoring: this call adds nothing and emits the signal
    // once.
    pane.openTab();
    EXPECT_EQ(pane.tabs().size(), 8);
    EXPECT_EQ(limitCalls, 1);
}

TEST_F(PaneSnapshotTest, WhenNoSavedFolderIsLeftThePaneKeepsAnExistingFolderElseGoesHome)
{
    PaneModel present(fileUrl(temp.folder("here")));
    TabModel* before = present.activeTab();
    present.restore({plainTab(temp / "gone")}, 0);
    // Comparing pointers shows that the pane keeps the very same tab, not a new one on the same
    // folder.
    EXPECT_EQ(present.tabs(), QList<TabModel*>{before});

    // The same rule for a folder with a Latin-1 name: the check for existence must find it too, or
    // the pane would go home.
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    PaneModel presentByItsBytes(files.at(kLatin1Folder));
    TabModel* kept = presentByItsBytes.activeTab();
    presentByItsBytes.restore({plainTab(temp / "gone")}, 0);
    EXPECT_EQ(presentByItsBytes.tabs(), QList<TabModel*>{kept});

    // Here neither the saved folder nor the pane's own exists, so a new tab on the home folder
    // replaces the old one, with the filter of the pane's mode.
    PaneModel absent(fileUrl(temp / "vanished"));
    absent.setViewMode(ViewMode::video);
    absent.restore({plainTab(temp / "gone")}, 0);
    ASSERT_EQ(absent.tabs().size(), 1);
    EXPECT_EQ(absent.activeTab()->url(), fileUrl(home.path()));
    EXPECT_EQ(absent.activeTab()->mediaFilter(), MediaFilter::video);
    EXPECT_EQ(absent.activeIndex(), 0);
}

TEST(PaneSnapshotJsonTest, ReadsOnlySnapshotsWithEveryRequiredMember)
{
    // Unknown members are ignored, and a null lockedHome counts as absent. activeIndex must be a
    // whole number, so 2.0 passes and 1.5 does not. It may lie outside the tabs, as in the second
    // row, because restore() clamps it.
    const struct {
        const char* json;
        bool readable;
    } cases[] = {
        {R"({"tabs":[{"path":"/a","lock":"none","color":"red"}],"activeIndex":0})", true},
        {R"({"tabs":[],"activeIndex":2.0,"extra":1})", true},
        {R"({"tabs":[{"path":"/a","lock":"none","color":"red","lockedHome":null,"x":1}],"activeIndex":0})", true},
        {R"({"tabs":[{"path":"/a","lock":"none"}],"activeIndex":0})", false},           // no color
        {R"({"tabs":[{"path":"/a","lock":"none","color":3}],"activeIndex":0})", false}, // wrong type
        {R"({"tabs":[{"path":"/a","lock":"none","color":"red","lockedHome":5}],"activeIndex":0})", false},
        {R"({"tabs":[{"path":"/a","lock":"none","color":"red"}]})", false},
        {R"({"tabs":[],"activeIndex":1.5})", false},
        {R"({"tabs":[],"activeIndex":"1"})", false},
        {R"({"tabs":{},"activeIndex":0})", false},
        {R"([])", false},
        {"not json", false},
    };
    for (const auto& step : cases)
        EXPECT_EQ(PaneSnapshot::fromJson(step.json).has_value(), step.readable) << step.json;
}

TEST_F(PaneSnapshotTest, StoresTheJsonAsDataUnderTheSidesTabsKey)
{
    Defaults defaults(temp / "defaults.json");
    const PaneSnapshot snapshot{{{"/a", "locked", "/a", "blue"}}, 0};
    snapshot.save(defaults, PaneSide::right);
    EXPECT_EQ(defaults.data("rightTabs"), snapshot.toJson());
    EXPECT_EQ(PaneSnapshot::load(defaults, PaneSide::right), snapshot);
    // A side that was never saved gives no snapshot.
    EXPECT_FALSE(PaneSnapshot::load(defaults, PaneSide::left));

    // Data that can't be parsed also gives no snapshot, so a caller needs to handle only one kind
    // of failure.
    defaults.set("thirdTabs", QByteArray("{broken"));
    EXPECT_FALSE(PaneSnapshot::load(defaults, PaneSide::third));
    defaults.set("fourthTabs", QString::fromUtf8(snapshot.toJson())); // text, not data
    EXPECT_FALSE(PaneSnapshot::load(defaults, PaneSide::fourth));
}
