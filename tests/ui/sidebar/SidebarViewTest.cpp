/*
 * Checks how the sidebar view spreads its sections over a top area, a scrolling list and a bottom
 * area on two pages. The tests change the sidebar layout, the page mode or the theme in the state,
 * let the view settle, and then read section lists, widget parents, visibility and pixel
 * positions. The view is built at the first call of view(), so what a test sets before that is
 * there from the start. Settling after a later change matters, because the checks look at the
 * finished page. Two tests select themes in the shared store and put the earlier one back
 * themselves.
 */
#include "ui/sidebar/SidebarViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "state/disks/Disks.h"
#include "state/settings/SettingsWindow.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/kit/FrostedGlass.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/SidebarModeSwitch.h"
#include "ui/sidebar/SidebarRow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Area = SidebarView::Area;
using S = SidebarSection;

TEST_F(SidebarViewTest, TheDefaultsPutTheMainAndSubSectionsInTheirAreas)
{
    EXPECT_FALSE(view().showsSubPage());
    EXPECT_EQ(view().sections(Area::top), ordered({S::pockets}));
    EXPECT_EQ(view().sections(Area::list), ordered({S::favorites, S::volumes, S::system}));
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::share}));
    // The section lists say where a block should be; these lines check that its widget really lies
    // inside that area.
    EXPECT_TRUE(view().topArea().isAncestorOf(&block(S::pockets)));
    EXPECT_TRUE(view().scrollArea().widget()->isAncestorOf(&block(S::favorites)));
    EXPECT_TRUE(view().bottomArea().isAncestorOf(&block(S::share)));
    // One row for each of the two folders the fixture makes favourites, Work and Photos.
    EXPECT_EQ(block(S::favorites).content()->findChildren<SidebarRow*>().size(), 2);

    showPage(1);
    EXPECT_TRUE(view().showsSubPage());
    EXPECT_EQ(view().modeSwitch().selection(), 1);
    EXPECT_TRUE(view().sections(Area::top).isEmpty());
    EXPECT_EQ(view().sections(Area::list), ordered({S::brand, S::clocks, S::calendar, S::tasks}));
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::weather}));
    // Asked of the view itself, since the fixture's block() fails the test and follows a null
    // pointer when the section is not on the page.
    EXPECT_EQ(view().block(S::favorites), nullptr);
    // The clocks start folded: the header shows, the card does not.
    EXPECT_TRUE(header(S::clocks).isVisible());
    EXPECT_FALSE(block(S::clocks).contentBox().isVisible());
    EXPECT_TRUE(block(S::calendar).contentBox().isVisible());
    EXPECT_FALSE(view().emptyPage().isVisible());
}

TEST_F(SidebarViewTest, OnlyTheValueOneShowsTheSubPage)
{
    // Mode 1 is followed by 7, so the view must come back from the sub page for an unknown value
    // and not merely stay where it was. The favourites, a main section by default, show which page
    // was really built.
    const struct {
        qint64 mode;
        bool sub;
    } cases[] = {{0, false}, {1, true}, {7, false}, {-1, false}, {2, false}};
    for (const auto& c : cases) {
        showPage(int(c.mode));
        EXPECT_EQ(view().showsSubPage(), c.sub) << c.mode;
        EXPECT_EQ(view().sections(Area::list).contains(S::favorites), !c.sub) << c.mode;
    }
}

TEST_F(SidebarViewTest, APageWithNoSectionShowsTheSwitchAndThatPagesTitleAndHint)
{
    QSet<SidebarSection> hidden;
    // Hides every section that is not on the sub page. The main page is then empty although the
    // sub page still has sections, and the empty page's title says so.
    for (const SidebarSection::Value section : SidebarSection::allCases)
        if (!state().sidebar().sidebarSub().contains(section))
            hidden.insert(section);
    state().sidebar().setSidebarHidden(hidden);
    settle();
    EXPECT_TRUE(view().pageSections().isEmpty());
    EXPECT_TRUE(view().emptyPage().isVisible());
    EXPECT_TRUE(view().modeSwitch().isVisible());
    EXPECT_FALSE(view().bottomArea().isVisible());
    EXPECT_EQ(view().emptyTitle().text(), "Everything is on Sub");
    EXPECT_EQ(view().emptyHint().text(),
              "Right-click a section title ▸ Move to Main, or choose in Settings ▸ Sidebar.");
    // Centred in the view.
    const QRect overlay = view().emptyPage().geometry();
    // QRect gives its centre in whole points: a rectangle over rows 0 to 899 has it at 449, while
    // half of 900 is 450. Hence the tolerance of one.
    EXPECT_NEAR(overlay.center().y(), view().height() / 2, 1);

    // Everything on the main page leaves the sub page empty.
    state().sidebar().setSidebarHidden({});
    // With no section assigned to the sub page and none hidden, all of them belong to the main
    // page, so the two pages swap roles and the texts must change with them.
    state().sidebar().setSidebarSub({});
    showPage(1);
    EXPECT_TRUE(view().emptyPage().isVisible());
    EXPECT_EQ(view().emptyTitle().text(), "Nothing on Sub yet");
    EXPECT_EQ(view().emptyHint().text(),
              "Right-click a section title ▸ Move to Sub, or choose in Settings ▸ Sidebar.");
    showPage(0);
    EXPECT_FALSE(view().emptyPage().isVisible());
}

TEST_F(SidebarViewTest, TheEmptyPagesOpenSettingsOpensTheSettingsWindowAtSidebar)
{
    // The button belongs to the empty page, so the sub page is emptied first.
    state().sidebar().setSidebarSub({});
    showPage(1);
    ASSERT_TRUE(view().emptySettingsButton().isVisible());
    QTest::mouseClick(&view().emptySettingsButton(), Qt::LeftButton);
    ASSERT_TRUE(SettingsFrame::shared().window());
    EXPECT_TRUE(SettingsFrame::shared().window()->isVisible());
    EXPECT_EQ(state().settingsWindow().section(), SettingsWindow::Section::sidebar);
    // The choice of section ends up in settingsWindow(), and settingsSection() is left without a
    // value.
    EXPECT_EQ(state().settingsSection(), std::nullopt);
    // The settings window comes from a shared frame and would stay open after this test.
    SettingsFrame::shared().window()->close();
}

TEST_F(SidebarViewTest, TheFirstListHeaderIsFirstOnlyWhileTheTopAreaIsEmpty)
{
    EXPECT_TRUE(header(S::pockets).isFirst());
    EXPECT_EQ(header(S::pockets).switchInset(), -1);
    EXPECT_FALSE(header(S::favorites).isFirst());
    EXPECT_EQ(header(S::favorites).switchInset(), 13);
    // Share heads the bottom area and counts as first there, although other sections lie above it.
    // The list differs: its first header counts as first only when nothing is in the top area.
    EXPECT_TRUE(header(S::share).isFirst());
    // The first header is padded 4 points on top, the others 12.
    EXPECT_EQ(header(S::volumes).height() - header(S::pockets).height(), 8);

    state().sidebar().setSidebarHidden({S::pockets});
    settle();
    EXPECT_TRUE(view().sections(Area::top).isEmpty());
    EXPECT_TRUE(header(S::favorites).isFirst());
    EXPECT_FALSE(header(S::volumes).isFirst());
    // The switch stays with no section pinned to the top.
    EXPECT_TRUE(view().modeSwitch().isVisible());
}

TEST_F(SidebarViewTest, PinnedRowSectionsTakeWideInsetsCardsNarrowOnesAndTheLastBottomBlockNone)
{
    // Pins are keyed by the section's raw name. Favourites join the top area behind pockets, which
    // puts a section of rows and a card side by side in one area for comparison.
    state().sidebar().setSidebarPins({{QStringLiteral("favorites"), SidebarPin::top}});
    settle();
    ASSERT_EQ(view().sections(Area::top), ordered({S::pockets, S::favorites}));
    const QWidget& top = view().topArea();
    SidebarRow* row = block(S::favorites).content()->findChildren<SidebarRow*>().first();
    EXPECT_EQ(placed(*row, top).left(), 22);
    // QRect::right() is the last column inside the rectangle, one less than left plus width. In an
    // area 300 points wide, a right inset of 22 therefore ends at 300 - 1 - 22 = 277.
    EXPECT_EQ(placed(*row, top).right(), top.width() - 1 - 22);
    const QWidget& card = *block(S::pockets).content();
    EXPECT_EQ(placed(card, top).left(), 16);
    EXPECT_EQ(placed(card, top).right(), top.width() - 1 - 16);
    // The header is not symmetric: 14 points on the left, 16 on the right.
    EXPECT_EQ(placed(header(S::pockets), top).left(), 14);
    EXPECT_EQ(placed(header(S::pockets), top).right(), top.width() - 1 - 16);

    // In the list the rows keep the row list's own inset.
    SidebarRow* volume = block(S::volumes).content()->findChildren<SidebarRow*>().value(0);
    // The volumes depend on the machine. With no rows value(0) gives null and the check is left
    // out, whereas the favourites above can use first() because the fixture provides two.
    if (volume) {
        EXPECT_EQ(placed(*volume, *view().scrollArea().widget()).left(), SidebarRowList::kSideInset);
    }

    // Share, the last block of the bottom area, reaches the area's own
    // 10-point padding; weather above it keeps its 7 points.
    state().sidebar().setSidebarSub({});
    settle();
    ASSERT_EQ(view().sections(Area::bottom), ordered({S::share, S::weather}));
    const QWidget& bottom = view().bottomArea();
    // Weather is second in the area's order, so its card ends at the 10-point padding. The card of
    // share ends 7 points above the top of weather's block; the added 1 turns QRect's last row
    // into the edge below it.
    EXPECT_EQ(placed(*block(S::weather).content(), bottom).bottom(), bottom.height() - 1 - 10);
    EXPECT_EQ(placed(*block(S::share).content(), bottom).bottom() + 1 + 7,
              placed(block(S::weather), bottom).top());
}

TEST_F(SidebarViewTest, AnExplicitScrollsPinBringsATopSectionIntoTheList)
{
    // Without a pin pockets goes to the top area, so "scrolls" is a choice of its own and not the
    // same as having no pin. The section then leads the list in front of favourites.
    state().sidebar().setSidebarPins({{QStringLiteral("pockets"), SidebarPin::scrolls}});
    settle();
    EXPECT_TRUE(view().sections(Area::top).isEmpty());
    EXPECT_EQ(view().sections(Area::list), ordered({S::pockets, S::favorites, S::volumes, S::system}));
    EXPECT_TRUE(header(S::pockets).isFirst());
    EXPECT_TRUE(view().scrollArea().widget()->isAncestorOf(&block(S::pockets)));
}

TEST_F(SidebarViewTest, AFoldedSectionShowsOnlyItsHeaderInEveryArea)
{
    state().sidebar().setSidebarCollapsed({S::pockets, S::favorites, S::share});
    settle();
    for (const S::Value section : {S::pockets, S::favorites, S::share}) {
        EXPECT_TRUE(header(section).isVisible()) << int(section);
        EXPECT_FALSE(block(section).contentBox().isVisible()) << int(section);
    }
    // Volumes is not folded and so must show its content, unless the block has none.
    EXPECT_TRUE(block(S::volumes).contentBox().isVisible() || !block(S::volumes).content());
    const int before = view().topArea().height();
    state().sidebar().setSidebarCollapsed({});
    settle();
    // Pockets is the only section in the top area. Unfolding it adds the card's 40 points and 11
    // points of spacing, 51 in all.
    EXPECT_EQ(view().topArea().height(), before + kCardHeight + 4 + 7);
}

TEST_F(SidebarViewTest, ABlockKeepsItsContentWhileItMovesBetweenAreasAndPages)
{
    // The pointer is kept to show later that the same widget moved along. Building new content
    // would give the block a different one and lose what the old one held.
    QWidget* favourites = block(S::favorites).content();
    state().sidebar().setSidebarPins({{QStringLiteral("favorites"), SidebarPin::bottom}});
    settle();
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::favorites, S::share}));
    state().sidebar().setSidebarSection(S::favorites, true);
    showPage(1);
    ASSERT_TRUE(view().block(S::favorites));
    EXPECT_EQ(block(S::favorites).content(), favourites);
    // The pin belongs to the section, not to the page: favourites stay at the bottom after the
    // move to the sub page, now ahead of weather.
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::favorites, S::weather}));
}

TEST_F(SidebarViewTest, TheAreasLieOnFrostedGlassOnlyInAGlassTheme)
{
    const ThemeSpec saved = ThemeStore::shared().current();
    // Both passes use the same view, so the second one also proves that glass already shown goes
    // away when the theme changes.
    for (const bool glass : {true, false}) {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = QStringLiteral("test-theme");
        theme.glass = glass;
        ThemeStore::shared().select(theme);
        settle();
        EXPECT_EQ(view().topGlass().isVisible(), glass);
        EXPECT_EQ(view().bottomGlass().isVisible(), glass);
        // The glass's geometry equals its area's own rectangle, so it covers the area from corner
        // to corner.
        EXPECT_EQ(view().topGlass().geometry(), view().topArea().rect());
        if (glass) {
            // No tint, no solid fill and unchanged saturation: the glass adds no colour of its own
            // here.
            EXPECT_EQ(view().topGlass().look().tint.alpha(), 0);
            EXPECT_FALSE(view().topGlass().look().solid);
            EXPECT_EQ(view().topGlass().look().saturation, 1.0);
        }
    }
    // Reached even when a check above fails, since EXPECT lets the test run on.
    ThemeStore::shared().select(saved);
}

TEST_F(SidebarViewTest, WithoutGlassTheListAndTheAreasShowTheSidebarFill)
{
    const ThemeSpec saved = ThemeStore::shared().current();
    ThemeSpec theme = ThemeSpec::graphite();
    theme.id = QStringLiteral("test-theme");
    theme.glass = false;
    ThemeStore::shared().select(theme);
    settle();
    const QImage picture = view().grab().toImage();
    const QColor fill = Theme::sidebarFill().resolve();
    // Below the last list section, where the list has nothing of its own to draw.
    const QWidget& list = *view().scrollArea().widget();
    // A point in the middle of the list's width, 5 points above its lower end.
    const QPoint empty = list.mapTo(&view(), QPoint(list.width() / 2, list.height() - 5));
    // The image may hold several pixels for each point, so the position is scaled by its pixel
    // ratio. rgb() leaves the alpha out of the comparison.
    EXPECT_EQ(picture.pixelColor(empty * picture.devicePixelRatio()).rgb(), fill.rgb());
    // Two points inside the lower right corner, clear of the card, which ends 16 points before the
    // edge.
    const QPoint top = view().topArea().mapTo(&view(), QPoint(view().topArea().width() - 2, view().topArea().height() - 2));
    EXPECT_EQ(picture.pixelColor(top * picture.devicePixelRatio()).rgb(), fill.rgb());
    ThemeStore::shared().select(saved);
}

TEST_F(SidebarViewTest, ShowingTheSidebarAgainReadsTheDisksAgain)
{
    // Built and shown once before the server exists, so the reading that finds it must come from
    // the second showing.
    view();
    view().hide();
    saveServer("studio", QStringLiteral("sftp"), QStringLiteral("studio.example"));
    // Saving the file alone does not update the state.
    EXPECT_TRUE(state().disks().serverDisks().isEmpty());
    view().show();
    settle();
    ASSERT_EQ(state().disks().serverDisks().size(), 1);
    EXPECT_EQ(state().disks().serverDisks().first().disk.host, "studio.example");
}

} // namespace
} // namespace tarnwick::test
