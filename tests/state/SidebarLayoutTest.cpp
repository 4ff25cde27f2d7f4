/*
 * Drives the sidebar's layout through AppState: section order, zones, collapsing, the share
 * section's visibility and the favourites. Most cases follow one pattern: mark the stored
 * settings, make a change, then check the layout in memory and whether a save wiped the mark. Zone
 * entries are kept just for sections away from their default zone, so several checks expect an
 * empty map. The last case needs no state and checks how shown monitor items turn into stored
 * hidden words and back.
 */
#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/panes/ListingFixture.h"
#include "state/AppState.h"
#include "state/StoredWords.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl at(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

class SidebarLayoutTest : public TempHomeTest {
protected:
    ~SidebarLayoutTest() override { deliverListings(); }

    // Plants a key in the stored settings that a save of the state removes. Its absence afterwards
    // therefore shows that a save took place, without any hook in the saving code. Set the mark
    // again before each new check, since one save uses it up.
    static void markUnsaved() { Defaults::standard().set(QStringLiteral("showAIUsage"), true); }
    static bool savedSinceMark() { return !Defaults::standard().contains(QStringLiteral("showAIUsage")); }

    AppState state{std::make_shared<ManualClock>()};
};

} // namespace

TEST_F(SidebarLayoutTest, ASectionMovedBeforeAnotherTakesItsZoneAndBackAgain)
{
    markUnsaved();
    state.sidebar().moveSidebarSection(SidebarSection::share, SidebarSection::favorites);
    EXPECT_EQ(state.sidebar().sidebarOrder().indexOf(SidebarSection::share) + 1,
              state.sidebar().sidebarOrder().indexOf(SidebarSection::favorites));
    // Favorites stands in the scrolling zone, so share takes that zone along with the place before
    // it. The entry exists because this is not share's default zone.
    EXPECT_EQ(state.sidebar().sidebarPins(),
              (QHash<QString, SidebarPin>{{QStringLiteral("share"), SidebarPin::scrolls}}));
    EXPECT_TRUE(savedSinceMark());
    // The stored form holds words, not enum numbers: share maps to "scrolls".
    EXPECT_EQ(Defaults::standard().dictionary(QStringLiteral("sidebarPins")),
              (QVariantMap{{QStringLiteral("share"), QStringLiteral("scrolls")}}));

    state.sidebar().moveSidebarSection(SidebarSection::share, SidebarSection::weather);
    EXPECT_TRUE(state.sidebar().sidebarPins().isEmpty()) << "back in its default zone, share needs no entry";
    EXPECT_EQ(state.sidebar().sidebarOrder().indexOf(SidebarSection::share) + 1,
              state.sidebar().sidebarOrder().indexOf(SidebarSection::weather));
}

TEST_F(SidebarLayoutTest, AMoveThatChangesNothingDoesNotSave)
{
    QList<SidebarSection> withoutTasks = SidebarSection::defaultOrder();
    // With tasks taken out of the order, the second move below names a target that is not in the
    // list.
    withoutTasks.removeAll(SidebarSection::tasks);
    state.sidebar().setSidebarOrder(withoutTasks);
    int told = 0;
    QObject::connect(&state.sidebar(), &SidebarLayout::sidebarOrderChanged, [&] { ++told; });
    QObject::connect(&state.sidebar(), &SidebarLayout::sidebarPinsChanged, [&] { ++told; });
    markUnsaved();

    // Two moves without effect: a section before itself, and a section before one that is absent.
    // Neither may emit a signal or save.
    state.sidebar().moveSidebarSection(SidebarSection::volumes, SidebarSection::volumes);
    state.sidebar().moveSidebarSection(SidebarSection::volumes, SidebarSection::tasks);
    EXPECT_EQ(state.sidebar().sidebarOrder(), withoutTasks);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(SidebarLayoutTest, AMoveInPlaceIntoAnotherZoneStillCarriesTheZone)
{
    // volumes already stands right before system; system is pinned to the top.
    state.sidebar().setSidebarPins({{QStringLiteral("system"), SidebarPin::top}});
    markUnsaved();
    // The order stays the same, so a shortcut that returns early on an unchanged order would lose
    // the zone change.
    state.sidebar().moveSidebarSection(SidebarSection::volumes, SidebarSection::system);
    EXPECT_EQ(state.sidebar().sidebarOrder(), SidebarSection::defaultOrder());
    // The fallback is scrolls, so a missing entry fails the check instead of passing as top.
    EXPECT_EQ(state.sidebar().sidebarPins().value(QStringLiteral("volumes"), SidebarPin::scrolls), SidebarPin::top);
    EXPECT_TRUE(savedSinceMark());
}

TEST_F(SidebarLayoutTest, PinsPagesAndCollapsingSaveAndKeepOnlyZonesOffTheDefault)
{
    state.sidebar().setSidebarPins({{QStringLiteral("pockets"), SidebarPin::bottom}});
    markUnsaved();
    // Top is the default zone of pockets, so the bottom entry is dropped rather than replaced by a
    // top entry.
    state.sidebar().setSidebarPin(SidebarPin::top, SidebarSection::pockets);
    EXPECT_TRUE(state.sidebar().sidebarPins().isEmpty());
    EXPECT_TRUE(savedSinceMark());
    state.sidebar().setSidebarPin(SidebarPin::bottom, SidebarSection::pockets);
    EXPECT_EQ(state.sidebar().sidebarPins(),
              (QHash<QString, SidebarPin>{{QStringLiteral("pockets"), SidebarPin::bottom}}));

    markUnsaved();
    state.sidebar().setSidebarSection(SidebarSection::volumes, true);
    EXPECT_TRUE(state.sidebar().sidebarSub().contains(SidebarSection::volumes));
    EXPECT_TRUE(savedSinceMark());
    state.sidebar().setSidebarSection(SidebarSection::brand, false);
    EXPECT_FALSE(state.sidebar().sidebarSub().contains(SidebarSection::brand));

    // Starts from an empty set, because the check below compares the whole set and not just
    // whether clocks is in it.
    state.sidebar().setSidebarCollapsed({});
    markUnsaved();
    state.sidebar().toggleSidebarCollapsed(SidebarSection::clocks);
    EXPECT_EQ(state.sidebar().sidebarCollapsed(), QSet<SidebarSection>{SidebarSection::clocks});
    EXPECT_TRUE(savedSinceMark());
    state.sidebar().toggleSidebarCollapsed(SidebarSection::clocks);
    EXPECT_TRUE(state.sidebar().sidebarCollapsed().isEmpty());
}

TEST_F(SidebarLayoutTest, TheShareSectionSwitchChangesOnlyWhatDiffersAndLeavesSavingToItsCaller)
{
    int told = 0;
    QObject::connect(&state.sidebar(), &SidebarLayout::sidebarHiddenChanged, [&] { ++told; });
    markUnsaved();
    // Share is visible already, so this call must emit nothing; the hiding that follows brings the
    // count to 1.
    state.sidebar().setShareSectionVisible(true);
    EXPECT_EQ(told, 0);
    state.sidebar().setShareSectionVisible(false);
    EXPECT_EQ(state.sidebar().sidebarHidden(), QSet<SidebarSection>{SidebarSection::share});
    EXPECT_EQ(told, 1);
    // The mark is still there although the hidden set changed: saving is left to whoever calls the
    // switch.
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(SidebarLayoutTest, DroppedFavouritesMoveRatherThanDoubleAndAnUnchangedListIsNotSaved)
{
    state.sidebar().setFavorites({at("/a"), at("/b"), at("/c")});
    markUnsaved();
    // The index counts places in the list before the move. "/a/." names the same folder as "/a",
    // so the old entry goes and the end, 3, becomes 2 in the shortened list: b, c, a.
    state.sidebar().insertFavorites({at("/a/.")}, 3);
    EXPECT_EQ(state.sidebar().favorites(), (QList<QUrl>{at("/b"), at("/c"), at("/a")}));
    EXPECT_TRUE(savedSinceMark());

    markUnsaved();
    // In b, c, a the item c already has index 1. Taking it out and putting it back at 1 gives the
    // same list, so nothing is saved.
    state.sidebar().insertFavorites({at("/c")}, 1);
    EXPECT_FALSE(savedSinceMark());
}

TEST_F(SidebarLayoutTest, TheDefaultFavouritesAndTheStoredOnesReadBack)
{
    const QString h = home.path();
    const QList<QUrl> defaults{at(h + "/Desktop"), at(h + "/Documents"), at(h + "/Downloads"),
                               at(h),           at("/usr/share/applications"), at("/")};
    EXPECT_EQ(SidebarLayout::defaultFavorites(), defaults);
    // No stored value and a stored empty list differ: the first gives the defaults, the second
    // means the user has no favourites.
    EXPECT_EQ(SidebarLayout::favoritesFromPaths(std::nullopt), defaults);
    EXPECT_EQ(SidebarLayout::favoritesFromPaths(QStringList{}), QList<QUrl>{});
    // Reading back filters nothing: paths that do not exist and repeated ones stay, in their
    // stored order.
    EXPECT_EQ(SidebarLayout::favoritesFromPaths(QStringList{"/gone", "/x", "/gone"}),
              (QList<QUrl>{at("/gone"), at("/x"), at("/gone")}));
}

TEST(MonitorChoicesTest, TheStoredFormListsTheHiddenItemsSorted)
{
    const QSet<MonitorStripItem> all(MonitorStripItem::allCases.begin(), MonitorStripItem::allCases.end());
    // The argument is the set of shown items while the result names the hidden ones, so showing
    // all of them stores an empty list.
    EXPECT_EQ(hiddenWords(all), QStringList{});
    EXPECT_EQ(hiddenWords(QSet<MonitorStripItem>{MonitorStripItem::cpuGraph}),
              (QStringList{"cpuLoad", "netGraph", "netIn", "netOut", "ram", "ssd", "temperature"}));
    // An unknown word is skipped and hides nothing. Of the three words, gpu and fans count, hence
    // two fewer than all cases.
    EXPECT_EQ(casesShown<MonitorCard>(QStringList{"gpu", "nonsense", "fans"}).size(),
              qsizetype(MonitorCard::allCases.size()) - 2);
    EXPECT_EQ(casesShown<MonitorCard>(std::nullopt).size(), qsizetype(MonitorCard::allCases.size()));
}
