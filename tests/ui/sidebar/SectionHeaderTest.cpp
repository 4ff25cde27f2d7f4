/*
 * Drives the section headers of a complete SidebarView with mouse, hover and drag events. A click
 * folds or unfolds the section, and dropped text that names a section moves that section to the
 * place of the header it lands on. The tests act on a header and then compare the sidebar layout
 * in the state, the sections in each area of the view, or the saved defaults. The title colour and
 * the chevron are animated, so their final values are waited for.
 */
#include "ui/sidebar/SidebarViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/EventLoop.h"
#include "ui/kit/ColorSteps.h"
#include "ui/menus/MenuModel.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Area = SidebarView::Area;
using S = SidebarSection;

class SectionHeaderTest : public SidebarViewTest {
protected:
    // A real drop of plain text on the header of `target`.
    bool dropText(SidebarSection target, const QString& words)
    {
        // The drop events hold just a pointer to the data, so it has to live until drop() returns.
        const std::unique_ptr<QMimeData> data = text(words);
        return drop(header(target), *data);
    }

    // The order, pins and page sets, to see that nothing changed.
    auto layout()
    {
        // std::tuple built this way holds copies, so an earlier result stays a snapshot when the
        // layout changes afterwards.
        return std::tuple(state().sidebar().sidebarOrder(), state().sidebar().sidebarPins(),
                          state().sidebar().sidebarSub(), state().sidebar().sidebarHidden(),
                          state().sidebar().sidebarCollapsed());
    }
};

TEST_F(SectionHeaderTest, TheTitleIsUpperCaseAndAClickFoldsAndUnfoldsTheSection)
{
    EXPECT_EQ(header(S::favorites).shownTitle(), "FAVORITES");
    EXPECT_EQ(header(S::favorites).toolTip(), "Click to collapse · drag to reorder");
    EXPECT_EQ(header(S::favorites).accessibleName(), "Favorites");
    // Five pixels from the right edge, well away from the title. The second click below is four
    // pixels from the left edge, so the header is shown to react near both ends.
    QTest::mouseClick(&header(S::favorites), Qt::LeftButton, {}, QPoint(header(S::favorites).width() - 5, 10));
    settle();
    EXPECT_TRUE(state().sidebar().sidebarCollapsed().contains(S::favorites));
    EXPECT_FALSE(block(S::favorites).contentBox().isVisible());
    EXPECT_EQ(header(S::favorites).toolTip(), "Click to expand · drag to reorder");
    EXPECT_EQ(header(S::favorites).accessibleDescription(), "Collapsed. Click to expand, drag to reorder");
    EXPECT_TRUE(defaults.list(QStringLiteral("sidebarCollapsed"))->contains(QStringLiteral("favorites")))
        << "the fold is saved";

    QTest::mouseClick(&header(S::favorites), Qt::LeftButton, {}, QPoint(4, 10));
    settle();
    EXPECT_FALSE(state().sidebar().sidebarCollapsed().contains(S::favorites));
    EXPECT_TRUE(block(S::favorites).contentBox().isVisible());
}

TEST_F(SectionHeaderTest, HoverBrightensTheTitle)
{
    SectionHeader& favourites = header(S::favorites);
    // The resting colour is built in two steps, the dimmed text colour and then an opacity of 0.8
    // on top.
    const QColor rest = withOpacity(Theme::sidebarTextDim(0.9).resolve(), 0.8);
    EXPECT_EQ(favourites.titleColor(), rest);
    // The event is sent straight to the header, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&favourites, &enter);
    EXPECT_TRUE(favourites.isHovered());
    const QColor hovered = Theme::sidebarText(1).resolve();
    // The hovered flag is set at once, but the colour fades towards its new value, so the test has
    // to wait for it.
    EXPECT_TRUE(test::spinUntil([&] { return favourites.titleColor() == hovered; }))
        << favourites.titleColor().name(QColor::HexArgb).toStdString();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&favourites, &leave);
    EXPECT_TRUE(test::spinUntil([&] { return favourites.titleColor() == rest; }))
        << favourites.titleColor().name(QColor::HexArgb).toStdString();
}

// The drop is accepted, since the text names a section, yet order, pins and pages stay as they
// were. It is tried on a header in the list and on one in the top area.
TEST_F(SectionHeaderTest, AHeaderDroppedOnItselfChangesNothing)
{
    const auto before = layout();
    EXPECT_TRUE(dropText(S::favorites, QStringLiteral("favorites")));
    EXPECT_EQ(layout(), before);
    EXPECT_TRUE(dropText(S::pockets, QStringLiteral("pockets")));
    EXPECT_EQ(layout(), before);
}

TEST_F(SectionHeaderTest, AListSectionDroppedOnATopHeaderMovesAboveItAndBackOnAListHeaderLosesItsPin)
{
    EXPECT_TRUE(dropText(S::pockets, QStringLiteral("system")));
    // A section without a pin entry scrolls with the list, so `scrolls` is the fallback here and a
    // missing entry would fail the comparison.
    EXPECT_EQ(state().sidebar().sidebarPins().value(QStringLiteral("system"), SidebarPin::scrolls), SidebarPin::top);
    EXPECT_EQ(view().sections(Area::top), ordered({S::system, S::pockets}));
    EXPECT_EQ(view().sections(Area::list), ordered({S::favorites, S::volumes}));
    // Being first belongs to the position in the area, so it passes from pockets to system with
    // the move.
    EXPECT_TRUE(header(S::system).isFirst());
    EXPECT_FALSE(header(S::pockets).isFirst());
    EXPECT_EQ(defaults.dictionary(QStringLiteral("sidebarPins"))->value(QStringLiteral("system")), "top")
        << "the move is saved";

    EXPECT_TRUE(dropText(S::favorites, QStringLiteral("system")));
    // Going back to the list removes the entry altogether. Looking it up with the fallback could
    // not tell a removed entry from a stored `scrolls`.
    EXPECT_FALSE(state().sidebar().sidebarPins().contains(QStringLiteral("system")));
    EXPECT_EQ(view().sections(Area::top), ordered({S::pockets}));
    EXPECT_EQ(view().sections(Area::list), ordered({S::system, S::favorites, S::volumes}));
}

// Share is at the bottom without a pin entry of its own, while volumes needs one to be there.
// Swapping the two within the area must therefore change the order and leave share without an
// entry.
TEST_F(SectionHeaderTest, ShareDroppedOnABottomHeaderAddsNoPinEntry)
{
    EXPECT_TRUE(dropText(S::share, QStringLiteral("volumes")));
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::volumes, S::share}));
    EXPECT_TRUE(dropText(S::volumes, QStringLiteral("share")));
    EXPECT_EQ(view().sections(Area::bottom), ordered({S::share, S::volumes}));
    EXPECT_FALSE(state().sidebar().sidebarPins().contains(QStringLiteral("share")));
    EXPECT_EQ(state().sidebar().sidebarPins().value(QStringLiteral("volumes"), SidebarPin::scrolls),
              SidebarPin::bottom);
}

TEST_F(SectionHeaderTest, TextThatNamesNoSectionIsRefusedAndChangesNothing)
{
    const auto before = layout();
    // The text has to match a section's raw name exactly: "Favorites" fails on its capital letter
    // and " favorites" on its leading space.
    for (const QString& words : {QStringLiteral("Poster final.psd"), QStringLiteral("Favorites"),
                                 QStringLiteral(" favorites"), QStringLiteral("file:///tmp/x"), QString()}) {
        EXPECT_FALSE(dropText(S::volumes, words)) << words.toStdString();
        // Entering with text marks the header as a target, so a refused drop has to clear that
        // mark as well.
        EXPECT_FALSE(header(S::volumes).isTargeted());
    }
    // Files without text are not even taken in.
    const std::unique_ptr<QMimeData> urls = files({url("Work")});
    EXPECT_FALSE(dragEnter(header(S::volumes), *urls));
    EXPECT_FALSE(drop(header(S::volumes), *urls));
    EXPECT_EQ(layout(), before);
}

TEST_F(SectionHeaderTest, ATextDragOverAHeaderMarksItUntilItLeaves)
{
    const std::unique_ptr<QMimeData> data = text(QStringLiteral("system"));
    // Just the entering is sent, with no drop after it, so the mark is still there to be checked.
    EXPECT_TRUE(dragEnter(header(S::volumes), *data));
    EXPECT_TRUE(header(S::volumes).isTargeted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&header(S::volumes), &leave);
    EXPECT_FALSE(header(S::volumes).isTargeted());
}

TEST_F(SectionHeaderTest, TheMenuMovesASectionToTheOtherPageAndTheLastOneLeavesTheEmptyPage)
{
    MenuModel menu;
    header(S::volumes).buildMenu(menu);
    ASSERT_EQ(menu.entries().size(), 1);
    EXPECT_EQ(menu.entries().first()->title, "Move to Sub");
    // The first pair of parentheses fetches the entry's stored function and the second runs it, as
    // choosing the entry would.
    menu.entries().first()->action()();
    settle();
    EXPECT_TRUE(state().sidebar().sidebarSub().contains(S::volumes));
    // A section that is not on the page being shown has no block in the view.
    EXPECT_EQ(view().block(S::volumes), nullptr);

    // On the sub page only brand is left; moving it leaves the page empty.
    state().sidebar().setSidebarHidden({S::clocks, S::calendar, S::tasks, S::weather, S::volumes});
    showPage(1);
    ASSERT_EQ(view().pageSections(), ordered({S::brand}));
    MenuModel back;
    header(S::brand).buildMenu(back);
    EXPECT_EQ(back.entries().first()->title, "Move to Main");
    back.entries().first()->action()();
    settle();
    EXPECT_FALSE(state().sidebar().sidebarSub().contains(S::brand));
    EXPECT_TRUE(view().emptyPage().isVisible());
    EXPECT_EQ(view().emptyTitle().text(), "Nothing on Sub yet");
}

TEST_F(SectionHeaderTest, OnlyTheShareHeaderCarriesTheDestinationSwitch)
{
    for (const SidebarSection section : view().pageSections())
        EXPECT_EQ(header(section).accessory() != nullptr, section == S::share) << section.rawValue().toStdString();
    // Pinned at the bottom its trailing inset is -1; in the list 13.
    const SectionHeader& share = header(S::share);
    // QRect::right() is one less than the real right edge, hence the + 1 on the left. With a
    // header 260 wide, the inset of -1 puts the edge at 261, one pixel beyond the header.
    EXPECT_EQ(share.accessory()->geometry().right() + 1, share.width() + 1);
    state().sidebar().setSidebarPins({{QStringLiteral("share"), SidebarPin::scrolls}});
    settle();
    // With the same width of 260 the edge is now at 247. `share` is still used here, so the header
    // has to survive the move from the bottom to the list.
    EXPECT_EQ(share.accessory()->geometry().right() + 1, share.width() - 13);
}

TEST_F(SectionHeaderTest, TheChevronTurnsRightWhileFolded)
{
    EXPECT_EQ(header(S::favorites).chevronAngle(), 0);
    // Called directly and followed by no event processing, so the next line reads the angle before
    // the animation can have reached -90.
    header(S::favorites).toggle();
    EXPECT_GT(header(S::favorites).chevronAngle(), -90) << "it turns over 0.2 s";
    EXPECT_TRUE(test::spinUntil([&] { return header(S::favorites).chevronAngle() == -90; }))
        << header(S::favorites).chevronAngle();
    showPage(1);
    EXPECT_EQ(header(S::clocks).chevronAngle(), -90) << "a section folded from the start shows turned";
}

} // namespace
} // namespace tarnwick::test
