/*
 * Clicks through the sidebar settings page and checks that the pickers, the sidebar state and the
 * saved defaults agree. The tests reach a section's two pickers through the test class, choose a
 * segment by its number, and read back the layout held by the shared state. Some tests go the
 * other way: they write to the state or the defaults first and then look at the rows. Whether a
 * row exists is itself a result here, since the lookup gives null for a row that isn't shown.
 */
#include "ui/settings/SettingsFixture.h"

#include "core/layout/SidebarPin.h"
#include "core/layout/SystemPlace.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/SidebarPage.h"

#include "ui/meetings/CalendarSizePicker.h"

namespace tarnwick::test {
namespace {

using S = SidebarSection;

class SidebarPageTest : public SettingsWindowTest {
protected:
    SidebarPage& page() { return pageOf<SidebarPage>(QStringLiteral("sidebar")); }
    SegmentedChoice& pagePicker(S section) { return *page().pagePicker(section); }
    SegmentedChoice& pinPicker(S section) { return *page().pinPicker(section); }
};

TEST_F(SidebarPageTest, WithTheDefaultsThePickersShowEachSectionsPageAndPin)
{
    // The pin's own integer value is also its segment number in the pin picker, so int(each.pin)
    // needs no mapping. For share, the pickers must show kMain and int(SidebarPin::bottom).
    const struct {
        S section;
        int page;
        SidebarPin::Value pin;
    } cases[] = {
        {S::pockets, SidebarPage::kMain, SidebarPin::top},     {S::brand, SidebarPage::kSub, SidebarPin::scrolls},
        {S::favorites, SidebarPage::kMain, SidebarPin::scrolls}, {S::volumes, SidebarPage::kMain, SidebarPin::scrolls},
        {S::system, SidebarPage::kMain, SidebarPin::scrolls},  {S::share, SidebarPage::kMain, SidebarPin::bottom},
        {S::weather, SidebarPage::kSub, SidebarPin::bottom},   {S::clocks, SidebarPage::kSub, SidebarPin::scrolls},
        {S::calendar, SidebarPage::kSub, SidebarPin::scrolls}, {S::tasks, SidebarPage::kSub, SidebarPin::scrolls},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(pagePicker(each.section).chosen(), each.page) << qPrintable(each.section.rawValue());
        EXPECT_EQ(pinPicker(each.section).chosen(), int(each.pin)) << qPrintable(each.section.rawValue());
    }
}

TEST_F(SidebarPageTest, ATurnedOffSectionComesBackOnThePageChosenAndOffKeepsTheSubMembership)
{
    // Weather starts on the sub page, and the first round puts it back there, so both rounds
    // switch it off from the sub page. The second round then has to take it out of the sub set.
    for (const int back : {SidebarPage::kSub, SidebarPage::kMain}) {
        // Read before the click, because switching the section off must leave this membership as
        // it was.
        const bool wasSub = state().sidebar().sidebarSub().contains(S::weather);
        click(pagePicker(S::weather), SidebarPage::kOff);
        EXPECT_TRUE(state().sidebar().sidebarHidden().contains(S::weather));
        EXPECT_EQ(pagePicker(S::weather).chosen(), SidebarPage::kOff);
        EXPECT_EQ(state().sidebar().sidebarSub().contains(S::weather), wasSub) << "off keeps the page";
        EXPECT_EQ(row(page(), QStringLiteral("Place")), nullptr) << "no extra rows while off";
        click(pagePicker(S::weather), back);
        EXPECT_FALSE(state().sidebar().sidebarHidden().contains(S::weather));
        EXPECT_EQ(state().sidebar().sidebarSub().contains(S::weather), back == SidebarPage::kSub);
        EXPECT_NE(row(page(), QStringLiteral("Place")), nullptr);
        // A list that was never stored counts as nothing hidden.
        const QVariantList hidden = defaults.list(QStringLiteral("sidebarHidden")).value_or(QVariantList());
        EXPECT_FALSE(hidden.contains(QStringLiteral("weather"))) << "saved";
    }
}

TEST_F(SidebarPageTest, OnlyPinsThatDifferFromTheDefaultAreStored)
{
    click(pinPicker(S::pockets), int(SidebarPin::scrolls));
    // The fallback is top, the default for pockets, so a missing entry would fail this check. It
    // passes only if scrolls is really stored.
    EXPECT_EQ(state().sidebar().sidebarPins().value(QStringLiteral("pockets"), SidebarPin::top), SidebarPin::scrolls);
    EXPECT_TRUE(defaults.dictionary(QStringLiteral("sidebarPins")).value_or(QVariantMap()).contains(u"pockets"_qs));
    click(pinPicker(S::pockets), int(SidebarPin::top));
    EXPECT_FALSE(state().sidebar().sidebarPins().contains(QStringLiteral("pockets")));
    // Scrolls is already the default for favorites, so choosing it must not create an entry.
    // Pockets lost its entry just before, which leaves the map empty.
    click(pinPicker(S::favorites), int(SidebarPin::scrolls));
    EXPECT_TRUE(state().sidebar().sidebarPins().isEmpty()) << "Scrolls is the favourites' own";
}

TEST_F(SidebarPageTest, AnOffSectionsPinIsDisabledButShowsItsPin)
{
    click(pagePicker(S::share), SidebarPage::kOff);
    EXPECT_FALSE(pinPicker(S::share).isEnabled());
    EXPECT_EQ(pinPicker(S::share).chosen(), int(SidebarPin::bottom));
    // Top differs from the default bottom of share, so a click that got through would leave an
    // entry in the pins.
    click(pinPicker(S::share), int(SidebarPin::top));
    EXPECT_TRUE(state().sidebar().sidebarPins().isEmpty()) << "a disabled picker takes no clicks";
}

TEST_F(SidebarPageTest, ExpandAllOpensEveryCollapsedSectionAndIsDisabledWithoutOne)
{
    // Starts with nothing collapsed, so the button must be disabled. The reference taken next is
    // used to the end of the test, so the page has to keep the same button while the collapsed set
    // changes.
    state().sidebar().setSidebarCollapsed({});
    SheetButton& expand = *control<SheetButton>(page(), QStringLiteral("How sections work"));
    EXPECT_FALSE(expand.isEnabled());
    state().sidebar().toggleSidebarCollapsed(S::volumes);
    EXPECT_TRUE(expand.isEnabled());
    click(expand);
    EXPECT_TRUE(state().sidebar().sidebarCollapsed().isEmpty());
    // An optional equals a list only when it holds one, so this asks for a stored empty list and
    // fails if the key is absent.
    EXPECT_EQ(defaults.list(QStringLiteral("sidebarCollapsed")), QVariantList());
    EXPECT_FALSE(expand.isEnabled());
}

TEST_F(SidebarPageTest, SystemPlacesShowWhileTheSystemSectionIsOnAndHideOnePlaceEach)
{
    // Shows that the row exists at first; otherwise its absence at the end would prove nothing.
    ASSERT_NE(row(page(), QStringLiteral("tmp")), nullptr);
    click(*control<SmallSwitch>(page(), QStringLiteral("tmp")));
    EXPECT_EQ(state().sidebar().systemHidden(), QSet<SystemPlace>{SystemPlace::tmp});
    EXPECT_EQ(defaults.list(QStringLiteral("systemHidden")), QVariantList{QStringLiteral("tmp")});
    click(pagePicker(S::system), SidebarPage::kOff);
    // Goes through all places, including tmp, whose own switch was turned off above.
    for (const SystemPlace place : SystemPlace::allCases)
        EXPECT_EQ(row(page(), place.label()), nullptr) << qPrintable(place.label());
}

TEST_F(SidebarPageTest, TheRowsFollowTheSidebarsOrderAndShowTheStoredExtraValues)
{
    defaults.set(QStringLiteral("worldClocks"), QStringLiteral("Asia/Tokyo"));
    // Works on a copy of the order and hands it back reversed, so rows left in their earlier order
    // would not match the expected titles.
    QList<SidebarSection> order = state().sidebar().sidebarOrder();
    std::reverse(order.begin(), order.end());
    state().sidebar().setSidebarOrder(order);
    QStringList expected;
    for (const S section : order)
        expected.append(section.title());
    QStringList sections;
    // The group can hold rows that are not sections, such as a section's extra settings. Keeping
    // just the known section titles leaves their relative order to compare.
    for (const QString& title : rowTitles(page().sections()))
        if (expected.contains(title))
            sections.append(title);
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(control<ThemeText>(page(), QStringLiteral("Cities"))->text(), QStringLiteral("Asia/Tokyo"));
    // The calendar's size is its picker, on the stored size.
    defaults.set(QStringLiteral("sidebarCalendarSize"), QStringLiteral("medium"));
    auto* size = control<CalendarSizePicker>(page(), QStringLiteral("Size"));
    ASSERT_NE(size, nullptr);
    // The stored word "medium" corresponds to choice 1, counted from zero.
    EXPECT_EQ(size->chosen(), 1);
}

} // namespace
} // namespace tarnwick::test
