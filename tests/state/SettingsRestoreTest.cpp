/*
 * Checks what the app's state makes of stored settings, and what restoring and saving leave in the
 * store. A test passes JSON text to restoredFrom(), which writes it to a file of its own, opens a
 * Defaults store on it and builds an AppState from that store. Values that are missing, of the
 * wrong type or out of range must come back as defaults or be clamped. Stores and states are kept
 * until the test ends, so one test can hold several, and store() refers to the latest one opened
 * from JSON.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "core/theme/Appearance.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/sharing/Sharing.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/FileContents.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl at(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The bytes a settings file holds for the data of a pane snapshot.
QByteArray dataValue(const QByteArray& json)
{
    // Bytes are stored as base64 in an object with the key "$data", as JSON has no type for them.
    // The two bytes {} become {"$data": "e30="}.
    return "{\"$data\": \"" + json.toBase64() + "\"}";
}

// Owns every store and state a test makes. They are held by pointer, so a reference returned
// earlier stays valid when the vectors grow.
class SettingsRestoreTest : public TempHomeTest {
protected:
    // The states go first, while the stores they save to still exist and before the remaining
    // listings are delivered. The theme is global and a restored state can change it, so it is put
    // back last for the tests that follow.
    ~SettingsRestoreTest() override
    {
        states.clear();
        deliverListings();
        Theme::setDark(wasDark);
    }

    // A fresh store reading the settings file, and a state restored from it.
    AppState& restoredFrom(const QByteArray& json)
    {
        // The number of stores so far makes the name unique: "defaults-0.json", then
        // "defaults-1.json". Each call thus starts from its own file and sees nothing an earlier
        // state wrote.
        const QString file = temp.file(QStringLiteral("defaults-%1.json").arg(stores.size()), json);
        stores.push_back(std::make_unique<Defaults>(file));
        return restoredFrom(*stores.back());
    }

    // Builds a second state on a store already in use, which is how a restart is played through.
    // It adds no store, so store() keeps its meaning.
    AppState& restoredFrom(Defaults& store)
    {
        // Stands in for applying the appearance to the desktop. Only dark turns the theme dark;
        // any other mode sets it to light.
        const auto applier = [](AppearanceMode mode) { Theme::setDark(mode == AppearanceMode::dark); };
        states.push_back(std::make_unique<AppState>(std::make_shared<ManualClock>(), store, applier));
        return *states.back();
    }

    // Refers to the store of the last JSON text, so it must be read before the next
    // restoredFrom(json) if an earlier state is meant.
    Defaults& store() { return *stores.back(); }

    // Read when the fixture is built, before any state can change the theme.
    const bool wasDark = Theme::isDark();
    std::vector<std::unique_ptr<Defaults>> stores;
    std::vector<std::unique_ptr<AppState>> states;
};

} // namespace

TEST_F(SettingsRestoreTest, ThePaneCountIsClampedAndOnlyReadWhenStored)
{
    // The range is 2 to 4: 1 is raised to 2, 7 is lowered to 4 and 3 is kept. A text that is no
    // number, or no entry at all, gives the default of 2.
    const std::pair<const char*, int> cases[] = {
        {R"({"paneCount": 1})", 2}, {R"({"paneCount": 3})", 3}, {R"({"paneCount": 7})", 4},
        {R"({"paneCount": "x"})", 2}, {R"({})", 2},
    };
    for (const auto& [json, count] : cases)
        EXPECT_EQ(restoredFrom(json).paneCount(), count) << json;
}

TEST_F(SettingsRestoreTest, FlagsThatAreNoBooleanObjectsCountAsMissing)
{
    // Reading "no" or 0 as a boolean would give false, so the true results for the first two show
    // that their defaults were used. Real booleans, as in the second state, are taken as they are.
    AppState& text = restoredFrom(R"({"dualPane": "no", "foldersFirst": 0, "showHidden": "yes"})");
    EXPECT_TRUE(text.dualPane());
    EXPECT_TRUE(text.foldersFirst());
    EXPECT_TRUE(text.showHidden()) << "a plain flag is the store's own reading";
    AppState& real = restoredFrom(R"({"dualPane": false, "foldersFirst": false, "showLauncher": false})");
    EXPECT_FALSE(real.dualPane());
    EXPECT_FALSE(real.foldersFirst());
    EXPECT_FALSE(real.bars().showLauncher());
}

TEST_F(SettingsRestoreTest, NumbersAreClampedToTheirRanges)
{
    struct Case {
        const char* json;
        // A std::function accepts both the lambdas, for values reached through bars(), and plain
        // pointers to AppState's getters.
        std::function<double(const AppState&)> read;
        double expected;
    };
    // The values lie outside, or within, each setting's range: 90 to 600 for the command panel, at
    // least 10 for the font, at least -8 for the spacing and 0.1 to 1 for the shading. The preview
    // width differs: 0 isn't raised to a lower limit but gives the default of 420.
    const Case cases[] = {
        {R"({"commandPanelHeight": 40})", [](const AppState& state) { return state.bars().commandPanelHeight(); }, 90},
        {R"({"commandPanelHeight": 900})", [](const AppState& state) { return state.bars().commandPanelHeight(); },
         600},
        {R"({"listFontSize": 9})", &AppState::listFontSize, 10},
        {R"({"listRowSpacing": -20})", &AppState::listRowSpacing, -8},
        {R"({"rowShadingStrength": -1})", &AppState::rowShadingStrength, 0.1},
        {R"({"rowShadingStrength": 3})", &AppState::rowShadingStrength, 1},
        {R"({"rowShadingStrength": 0.35})", &AppState::rowShadingStrength, 0.35},
        {R"({"previewPaneWidth": 0})", &AppState::previewPaneWidth, 420},
        {R"({"previewPaneWidth": 512.5})", &AppState::previewPaneWidth, 512.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(restoredFrom(c.json)), c.expected) << c.json;
}

TEST_F(SettingsRestoreTest, NumbersThatAreNotFiniteOrBeyondAnIntegerGiveTheDefaults)
{
    // A text is read as the number it spells, and "nan" and "inf" spell
    // numbers that no clamp holds; 1e300 is no integer a count can take.
    const char* const stored[] = {R"("nan")", R"("inf")", R"("-inf")", R"(" NaN ")", "1e300", "-1e300", R"("1e300")"};
    for (const char* value : stored) {
        // The same value goes under all nine keys, so one restore covers the clamped numbers, the
        // counts and the icon sizes. The QByteArray at the front is needed because two string
        // literals can't be joined with a plus.
        const QByteArray json = QByteArray("{") + "\"commandPanelHeight\": " + value + ", \"listFontSize\": " + value
            + ", \"listRowSpacing\": " + value + ", \"rowShadingStrength\": " + value
            + ", \"previewPaneWidth\": " + value + ", \"paneCount\": " + value + ", \"shareHistoryLimit\": " + value
            + ", \"leftGridIconSize\": " + value + ", \"leftRowIconSize\": " + value + "}";
        SCOPED_TRACE(json.toStdString());
        AppState& state = restoredFrom(json);
        // Finds 1e300 both bare and in quotes. The checks below take the sign from the first
        // character, which is enough because the one negative finite value is stored without
        // quotes; "-inf" starts with its quote, but it isn't finite and never gets that far.
        const bool finite = QByteArray(value).contains("1e300");
        // A finite number is clamped, as any other; what is not finite is absent.
        EXPECT_EQ(state.bars().commandPanelHeight(), finite ? (value[0] == '-' ? 90 : 600) : 160);
        EXPECT_EQ(state.listFontSize(), finite ? (value[0] == '-' ? 10 : 18) : 12);
        EXPECT_EQ(state.listRowSpacing(), finite ? (value[0] == '-' ? -8 : 16) : 4);
        EXPECT_EQ(state.rowShadingStrength(), finite ? (value[0] == '-' ? 0.1 : 1) : 0.5);
        // The width has no upper limit, so 1e300 is kept as it stands, while -1e300 is as unusable
        // as 0 and gives 420.
        EXPECT_EQ(state.previewPaneWidth(), finite && value[0] != '-' ? 1e300 : 420);
        EXPECT_TRUE(std::isfinite(state.left().gridIconSize()));
        EXPECT_TRUE(std::isfinite(state.left().rowIconSize()));
        // Counts: none of these is an integer, so each gives its default.
        EXPECT_EQ(state.paneCount(), 2);
        EXPECT_EQ(state.sharing().shareHistoryLimit(), 3);

        // What comes back is saved as the numbers it holds, never as null.
        state.save();
        // The check below reads the file itself, so the store has to write out what it holds
        // first.
        store().flush();
        const QJsonObject saved = QJsonDocument::fromJson(fileBytes(store().filePath())).object();
        // JSON can't express NaN or infinity, so a number under each key shows that the state held
        // a finite value when it was saved.
        for (const char* key : {"commandPanelHeight", "listFontSize", "listRowSpacing", "rowShadingStrength",
                                "previewPaneWidth", "leftGridIconSize", "leftRowIconSize"})
            EXPECT_TRUE(saved.value(QLatin1StringView(key)).isDouble()) << key;
    }
}

// Empties and repeats are dropped before the limit applies. The eight entries leave a, b, c, d, e
// and f, and the first five stay in their stored order; counting first would have kept only a, b
// and c.
TEST_F(SettingsRestoreTest, QuickButtonsLoseEmptiesAndRepeatsAndKeepFive)
{
    EXPECT_EQ(restoredFrom(R"({"quickButtons": ["a", "", "b", "a", "c", "d", "e", "f"]})").bars().quickButtons(),
              (QStringList{"a", "b", "c", "d", "e"}));
    // A stored empty list is a choice and stays empty.
    EXPECT_EQ(restoredFrom(R"({"quickButtons": []})").bars().quickButtons(), QStringList{});
    // One entry that isn't text makes the whole list count as missing, so the default button comes
    // back instead of "a" alone.
    EXPECT_EQ(restoredFrom(R"({"quickButtons": ["a", 3]})").bars().quickButtons(), QStringList{"recordRegion"});
}

TEST_F(SettingsRestoreTest, ShownDestinationsKeepTheirOrderAndTheDestinationMustBeAmongThem)
{
    AppState& state = restoredFrom(R"({"shareShown": ["mega", "googleDrive", "nonsense"],
                                       "shareDestination": "dropbox",
                                       "shareRemotes": {"dropbox": "box1", "mega": 3},
                                       "shareFolders": {"s3": "bucket"},
                                       "shareHistoryLimit": 25})");
    // The result follows the destinations' own order, not the stored one: "mega" was stored first
    // but comes second. The unknown name is dropped without voiding the rest.
    EXPECT_EQ(state.sharing().shareShown(),
              (QList<ShareDestination>{ShareDestination::googleDrive, ShareDestination::mega}));
    // "dropbox" isn't among the two shown, so the destination falls back to the first of them.
    EXPECT_EQ(state.sharing().shareDestination(), ShareDestination::googleDrive);
    EXPECT_TRUE(state.sharing().shareRemotes().isEmpty()) << "one value that is no text voids the dictionary";
    EXPECT_EQ(state.sharing().shareFolders(), (QHash<QString, QString>{{"s3", "bucket"}}));
    EXPECT_EQ(state.sharing().shareHistoryLimit(), 10);

    // The history is stored as bytes that hold a JSON array, hence the "$data" wrapper. This store
    // has no limit of its own, so the default of 3 applies, whereas the 25 above was clamped to
    // 10.
    const QByteArray history = R"([{"id": "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "name": "b",
                                    "link": "https://l/2", "date": 763635000, "place": "MEGA"}])";
    AppState& withHistory = restoredFrom("{\"shareHistory\": {\"$data\": \"" + history.toBase64() + "\"}}");
    ASSERT_EQ(withHistory.sharing().shareHistory().size(), 1);
    EXPECT_EQ(withHistory.sharing().shareHistory().first().link, QStringLiteral("https://l/2"));
    EXPECT_EQ(withHistory.sharing().shareHistoryLimit(), 3);

    // Names are matched with their case: "Mega" isn't "mega", so the default destination is used.
    AppState& unknown = restoredFrom(R"({"shareDestination": "Mega"})");
    EXPECT_EQ(unknown.sharing().shareDestination(), ShareDestination::googleDrive);
}

TEST_F(SettingsRestoreTest, WeatherHiddenInTheHeaderAndAClosedShareShelfBecomeHiddenSections)
{
    AppState& state = restoredFrom(R"({"headerHidden": ["weather", "record"], "sidebarHidden": ["clocks"],
                                       "showShareShelf": false})");
    // Three settings end up in one set: "clocks" was already there, "weather" moves over from the
    // hidden header elements, and the closed shelf adds the share section. The header keeps only
    // "record".
    EXPECT_EQ(state.sidebar().sidebarHidden(),
              (QSet<SidebarSection>{SidebarSection::clocks, SidebarSection::weather, SidebarSection::share}));
    EXPECT_EQ(state.bars().headerHidden(), QSet<HeaderElement>{HeaderElement::record});
    // The old key is removed during the restore. Were it kept, the next start would hide the share
    // section again after the user had brought it back.
    EXPECT_FALSE(store().contains(QStringLiteral("showShareShelf")));

    // An open shelf hides nothing, but its key is removed just the same.
    AppState& open = restoredFrom(R"({"showShareShelf": true})");
    EXPECT_TRUE(open.sidebar().sidebarHidden().isEmpty());
    EXPECT_FALSE(store().contains(QStringLiteral("showShareShelf")));
}

TEST_F(SettingsRestoreTest, TasksJoinTheCalendarsPageOnlyOnce)
{
    // Without the marker, a page that has the calendar gets tasks added. The marker is already in
    // the store after the restore, with no call to save(), so a second start doesn't repeat the
    // step.
    AppState& first = restoredFrom(R"({"sidebarSub": ["calendar"]})");
    EXPECT_EQ(first.sidebar().sidebarSub(), (QSet<SidebarSection>{SidebarSection::calendar, SidebarSection::tasks}));
    EXPECT_EQ(store().boolean(QStringLiteral("sidebarTasksPlaced")), true);

    // The user moved tasks back: the marker keeps it there.
    AppState& later = restoredFrom(R"({"sidebarSub": ["calendar"], "sidebarTasksPlaced": true})");
    EXPECT_EQ(later.sidebar().sidebarSub(), QSet<SidebarSection>{SidebarSection::calendar});

    // With no calendar on the page nothing is added, yet the marker is set. Moving the calendar
    // there later therefore doesn't bring tasks along at the next start.
    AppState& noCalendar = restoredFrom(R"({"sidebarSub": ["brand"]})");
    EXPECT_EQ(noCalendar.sidebar().sidebarSub(), QSet<SidebarSection>{SidebarSection::brand});
    EXPECT_EQ(store().boolean(QStringLiteral("sidebarTasksPlaced")), true);
}

TEST_F(SettingsRestoreTest, CollapsedSectionsMissingDifferFromNoneCollapsed)
{
    EXPECT_EQ(restoredFrom(R"({})").sidebar().sidebarCollapsed(), QSet<SidebarSection>{SidebarSection::clocks});
    EXPECT_EQ(restoredFrom(R"({"sidebarCollapsed": []})").sidebar().sidebarCollapsed(), QSet<SidebarSection>{});
    // A value of the wrong type counts as stored but empty here, so it gives no collapsed sections
    // rather than the default of clocks.
    EXPECT_EQ(restoredFrom(R"({"sidebarCollapsed": "clocks"})").sidebar().sidebarCollapsed(), QSet<SidebarSection>{});
}

TEST_F(SettingsRestoreTest, AGoneFolderGivesWayToTheSidesFallback)
{
    const QString downloads = home.folder().folder("Downloads");
    const QString kept = temp.folder("kept");
    const QString gone = temp.folder("gone");
    QDir(gone).removeRecursively();
    // The right and third panes get the same missing path, so their different results come from
    // each side's own fallback. The left one's folder exists and is used.
    AppState& state = restoredFrom(QStringLiteral(R"({"leftPath": "%1", "rightPath": "%2", "thirdPath": "%2"})")
                                       .arg(kept, gone)
                                       .toUtf8());
    EXPECT_EQ(state.left().activeTab()->url(), at(kept));
    // The right pane falls back to Downloads, the third to the home folder.
    EXPECT_EQ(state.right().activeTab()->url(), at(downloads));
    EXPECT_EQ(state.third().activeTab()->url(), at(QDir::homePath()));
}

TEST_F(SettingsRestoreTest, APaneSavedInPreviewStartsInTheListWithTheDualPaneFlagFromBefore)
{
    // The left pane was saved in preview, so it starts as a list, and dualPaneBeforePreview
    // decides over the stored dualPane: false wins over true. The third pane keeps its preview, so
    // the change of view mode isn't made for every pane.
    AppState& state = restoredFrom(R"({"leftViewMode": "preview", "thirdViewMode": "preview",
                                       "rightViewMode": "icons", "rightGridIconSize": 120, "rightRowIconSize": 0,
                                       "dualPane": true, "dualPaneBeforePreview": false})");
    EXPECT_EQ(state.left().viewMode(), ViewMode::list);
    EXPECT_EQ(state.third().viewMode(), ViewMode::preview);
    EXPECT_EQ(state.right().viewMode(), ViewMode::icons);
    EXPECT_EQ(state.right().gridIconSize(), 120);
    EXPECT_EQ(state.right().rowIconSize(), 16) << "a size of 0 is not used";
    EXPECT_FALSE(state.dualPane());

    // "no" isn't a boolean and counts as missing. Dual pane then comes up on, even though dualPane
    // itself was stored as false.
    EXPECT_TRUE(restoredFrom(R"({"rightViewMode": "preview", "dualPane": false, "dualPaneBeforePreview": "no"})")
                    .dualPane());
}

TEST_F(SettingsRestoreTest, ASnapshotWithoutAColourLeavesThatSideOnItsStartTab)
{
    const QString a = temp.folder("a"), b = temp.folder("b");
    // Both tabs have a path, a lock and a colour, which a snapshot needs to be accepted. The
    // active index of 1 selects the second tab, the locked one at "b".
    const QByteArray whole = QStringLiteral(R"({"tabs": [{"path": "%1", "lock": "none", "color": "red"},
                                                        {"path": "%2", "lock": "locked", "color": "none"}],
                                               "activeIndex": 1})")
                                 .arg(a, b)
                                 .toUtf8();
    // Differs only by the missing colour. The snapshot is refused as a whole instead of filling in
    // a default, so the right side shows its start tab at home although folder "a" exists.
    const QByteArray noColor =
        QStringLiteral(R"({"tabs": [{"path": "%1", "lock": "none"}], "activeIndex": 0})").arg(a).toUtf8();
    AppState& state =
        restoredFrom("{\"leftTabs\": " + dataValue(whole) + ", \"rightTabs\": " + dataValue(noColor) + "}");
    ASSERT_EQ(state.left().tabs().size(), 2);
    EXPECT_EQ(state.left().activeTab()->url(), at(b));
    EXPECT_EQ(state.left().activeTab()->lock(), TabModel::Lock::locked);
    ASSERT_EQ(state.right().tabs().size(), 1);
    EXPECT_EQ(state.right().activeTab()->url(), at(QDir::homePath()));
}

TEST_F(SettingsRestoreTest, RestoringSavesNothingAndDoesNotMirrorTheShading)
{
    // Starting from light makes sure that a dark theme after the restore comes from the restored
    // mode.
    Theme::setDark(false);
    AppState& state = restoredFrom(R"({"appearanceMode": "dark", "showSidebar": false})");
    EXPECT_EQ(state.appearanceMode(), AppearanceMode::dark);
    EXPECT_TRUE(Theme::isDark()) << "the restored mode is applied";
    // This is the default strength. Applying dark mode during the restore must not carry over into
    // the shading.
    EXPECT_EQ(state.rowShadingStrength(), 0.5);
    EXPECT_FALSE(state.sidebar().showSidebar());
    // The appearance setter saved during the restore: nothing of a save is there.
    for (const char* key : {"leftPath", "paneCount", "leftTabs", "rowShading", "monitorStripHidden"})
        EXPECT_FALSE(store().contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(store().text(QStringLiteral("appearanceMode")), QStringLiteral("dark"));
}

TEST_F(SettingsRestoreTest, TheFirstSaveWritesEveryKeyAndRemovesTheRetiredOne)
{
    AppState& state = restoredFrom(R"({"showAIUsage": true})");
    state.save();
    // The store began with one retired key, so whatever is found here was written by save(),
    // including settings still at their defaults. The view mode and icon size keys at the end are
    // a sample across the panes, not the full set.
    const char* keys[] = {
        "leftPath", "rightPath", "thirdPath", "fourthPath", "paneCount", "dualPaneBeforePreview",
        "thirdTabs", "fourthTabs", "leftTabs", "rightTabs", "dualPane", "showHidden", "showPackageContents",
        "collapseSequences", "typingFilters", "shareDestination", "lidBlur", "foldersFirst", "browseArchives",
        "nameConflicts", "showInfoPanel", "showSidebar", "appearanceMode", "favorites", "sidebarOrder",
        "headerHidden", "sidebarHidden", "sidebarCollapsed", "sidebarSub", "sidebarPins", "paneSplits",
        "systemHidden", "launcherItems", "showLauncher", "quickButtons", "headerFieldMode", "showSystemMonitor",
        "monitorStripHidden", "monitorCardsHidden", "showFunctionBar", "showPaneFilter", "showCommandLine",
        "commandHistory", "commandPanelHeight", "rowShading", "rowShadingStrength", "listFontSize",
        "listRowSpacing", "previewPaneWidth", "leftViewMode", "rightGridIconSize", "fourthRowIconSize",
    };
    for (const char* key : keys)
        EXPECT_TRUE(store().contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(store().contains(QStringLiteral("showAIUsage")));
    // Counts are saved as integers and measures as doubles. The type matters when reading back,
    // since a count that isn't an integer gives its default.
    EXPECT_EQ(store().value(QStringLiteral("paneCount")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(store().value(QStringLiteral("commandPanelHeight")).typeId(), QMetaType::Double);
    EXPECT_FALSE(store().contains(QStringLiteral("shareShown"))) << "the share settings are written where they change";
}

TEST_F(SettingsRestoreTest, WhatIsSavedComesBackAfterARestart)
{
    AppState& before = restoredFrom(R"({})");
    before.setPaneCount(3);
    before.sidebar().setFavorites({at("/srv"), at(temp.path())});
    before.sidebar().setSidebarOrder({SidebarSection::tasks, SidebarSection::pockets});
    before.sidebar().setSidebarPins({{QStringLiteral("share"), SidebarPin::top}});
    before.setPaneSplits({{QStringLiteral("main"), {0.25, 0.5}}});
    before.sidebar().setSystemHidden({SystemPlace::tmp, SystemPlace::trash});
    before.bars().setMonitorStripItems({MonitorStripItem::ram});
    // An empty value takes part in the round trip too: it must be told from a key that isn't
    // there.
    before.bars().setMonitorCards({});
    before.bars().setHeaderFieldMode(HeaderFieldMode::visualSearch);
    before.bars().setCommandHistory({QStringLiteral("ls"), QStringLiteral("pwd")});
    before.setNameConflicts(NameConflicts::ask);
    before.setRowShading(RowShading::zebra);
    // Joins the start tab and becomes the active one, which is why two tabs are expected after the
    // restart.
    before.left().openTab(at(temp.path()));
    before.save();

    // Reads from the same store that save() wrote to, without going through the file again. The
    // first state is still alive, so its values can serve as the expected ones.
    AppState& after = restoredFrom(store());
    EXPECT_EQ(after.paneCount(), 3);
    EXPECT_EQ(after.sidebar().favorites(), before.sidebar().favorites());
    EXPECT_EQ(after.sidebar().sidebarOrder(), SidebarSection::order(QStringList{"tasks", "pockets"}));
    EXPECT_EQ(after.sidebar().sidebarPins(), before.sidebar().sidebarPins());
    EXPECT_EQ(after.paneSplits(), before.paneSplits());
    EXPECT_EQ(after.sidebar().systemHidden(), before.sidebar().systemHidden());
    EXPECT_EQ(after.bars().monitorStripItems(), before.bars().monitorStripItems());
    EXPECT_EQ(after.bars().monitorCards(), before.bars().monitorCards());
    EXPECT_EQ(after.bars().headerFieldMode(), HeaderFieldMode::visualSearch);
    EXPECT_EQ(after.bars().commandHistory(), before.bars().commandHistory());
    EXPECT_EQ(after.nameConflicts(), NameConflicts::ask);
    EXPECT_EQ(after.rowShading(), RowShading::zebra);
    ASSERT_EQ(after.left().tabs().size(), 2);
    EXPECT_EQ(after.left().activeTab()->url(), at(temp.path()));
}
