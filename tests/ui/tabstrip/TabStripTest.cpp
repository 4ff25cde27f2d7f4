/*
 * Tests the tab strip by clicking its chips and buttons and by running its menu entries, then
 * reading the pane's tabs and the chips' faces. The pane model is the source: a click or a menu
 * choice changes it, and the strip's chips are checked once settle() has let them follow. A test
 * that uses the strip calls makeStrip() first, since the pointer is null until then. Chip widths
 * and the hole at the active chip are also checked as plain calculations, without a strip.
 */
#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/tabstrip/CloseTabButton.h"
#include "ui/tabstrip/TabChip.h"
#include "ui/tabstrip/TabStrip.h"
#include "ui/tabstrip/TabTrack.h"

#include <QSignalSpy>
#include <QTest>

namespace tarnwick {
namespace {

// A tab strip of the left pane, its chip area `area` points wide, over the
// state's real folders; clicks go through the window as the user's do.
class TabStripTest : public test::PaneWidgetTest {
protected:
    // Makes the strip wide enough that `area` is left for the chips once the spacing and the new
    // tab button are taken off.
    TabStrip& makeStrip(int area = 400)
    {
        strip = new TabStrip(state(), PaneSide::left, menu, &window);
        strip->setGeometry(0, 0, area + TabStrip::kSpacing + ToolbarIconButton::kWidth, TabStrip::kHeight);
        showWindow(800, 200);
        return *strip;
    }

    PaneModel& pane() { return state().left(); }

    // Opens tabs on folders "t1", "t2" ... until the pane holds `count`.
    void openTabs(qsizetype count)
    {
        // Ends only when the count is reached, so `count` must not exceed kMostTabs. Names follow
        // the number of tabs already open, so the second tab is "t1".
        while (pane().tabs().size() < count) {
            const QString name = QStringLiteral("t%1").arg(pane().tabs().size());
            temp.folder(name);
            pane().openTab(url(name));
        }
        settle();
    }

    void click(QWidget& target, Qt::MouseButton button = Qt::LeftButton)
    {
        // Sends the click to the native window at the target's centre, so Qt itself finds the
        // widget there. The target must therefore be visible inside the 800 by 200 window, and a
        // disabled button is clicked just as a user would click it.
        QTest::mouseClick(window.windowHandle(), button, {}, target.mapTo(&window, target.rect().center()));
        settle();
    }

    // Looked up anew on each call, as chips come and go with the tabs; hold no reference across a
    // change of tabs.
    TabChip& chip(qsizetype index) const { return *strip->chips().at(index); }

    // The titles of the menu's entries, separators as "-".
    static QStringList titles(const MenuModel& model)
    {
        QStringList shown;
        for (const auto& entry : model.entries())
            shown.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return shown;
    }

    // Returns the first match. A missing title fails the test and gives null, which choose()
    // checks before use.
    static std::shared_ptr<MenuEntry> entry(const MenuModel& model, const QString& title)
    {
        for (const auto& each : model.entries()) {
            if (each->title == title)
                return each;
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
        return nullptr;
    }

    // Builds the tab's menu and runs the entry of that title.
    void choose(TabModel& tab, const QString& title)
    {
        MenuModel model;
        strip->tabMenu(model, tab);
        // No menu is opened on screen: action() gives the entry's function and the second pair of
        // brackets runs it. A disabled entry stops here, but ASSERT leaves only choose(), not the
        // test that called it.
        if (const auto found = entry(model, title)) {
            ASSERT_TRUE(found->isEnabled) << title.toStdString();
            found->action()();
        }
        settle();
    }

    std::shared_ptr<test::ManualClock> menuClock = std::make_shared<test::ManualClock>();
    ThemedMenu menu{menuClock};
    // Owned by the window, which it is a child of, so the fixture does not delete it.
    TabStrip* strip = nullptr;
};

TEST_F(TabStripTest, AChipClickMakesItsTabActiveAndItsPaneTheActiveSide)
{
    makeStrip();
    openTabs(3);
    // Starts with the other side active, so that the click has to change it.
    state().setActiveSide(PaneSide::right);
    ASSERT_EQ(pane().activeIndex(), 2);

    click(chip(0));
    EXPECT_EQ(pane().activeIndex(), 0);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_TRUE(chip(0).face().isActive);
    EXPECT_FALSE(chip(2).face().isActive);

    // Clicking the active chip only makes the side active.
    state().setActiveSide(PaneSide::right);
    QSignalSpy moves(&pane(), &PaneModel::activeIndexChanged);
    click(chip(0));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

TEST_F(TabStripTest, TheCrossClosesATabButNeverTheLastNorALockedOne)
{
    makeStrip();
    openTabs(3);
    // Kept for comparing addresses only; the tab may be deleted by the time it is looked for.
    TabModel* closing = pane().tabs().at(2);
    ASSERT_NE(chip(2).closeButton(), nullptr);
    click(*chip(2).closeButton());
    deleteDroppedTabs();
    EXPECT_EQ(pane().tabs().size(), 2);
    EXPECT_FALSE(pane().tabs().contains(closing));
    EXPECT_EQ(strip->chips().size(), 2);

    // A locked tab shows no cross, and the menu's Close is disabled.
    TabModel& locked = *pane().tabs().at(1);
    locked.setLock(TabModel::Lock::locked);
    settle();
    EXPECT_EQ(chip(1).closeButton(), nullptr);
    EXPECT_EQ(chip(1).face().lockSymbol, QStringLiteral("lock.fill"));
    MenuModel model;
    strip->tabMenu(model, locked);
    EXPECT_FALSE(entry(model, "Close")->isEnabled);

    // The last tab shows none either; its menu's Close is there but keeps it.
    locked.setLock(TabModel::Lock::none);
    pane().closeTab(pane().tabs().at(0)->id());
    settle();
    ASSERT_EQ(pane().tabs().size(), 1);
    EXPECT_EQ(chip(0).closeButton(), nullptr);
    // choose() also asserts that Close is enabled, unlike on a locked tab; the refusal comes when
    // the entry runs.
    choose(*pane().tabs().at(0), "Close");
    EXPECT_EQ(pane().tabs().size(), 1);
}

TEST_F(TabStripTest, PlusOpensATabUntilSixAndThenNamesTheLimit)
{
    makeStrip();
    state().setActiveSide(PaneSide::right);
    ToolbarIconButton& plus = strip->newTabButton();
    EXPECT_TRUE(plus.isEnabled());
    EXPECT_TRUE(plus.toolTip().startsWith("New tab (")) << plus.toolTip().toStdString();

    click(plus);
    EXPECT_EQ(pane().tabs().size(), 2);
    EXPECT_EQ(pane().activeIndex(), 1);
    EXPECT_EQ(state().activeSide(), PaneSide::left);

    openTabs(PaneModel::kMostTabs);
    EXPECT_FALSE(plus.isEnabled());
    EXPECT_EQ(plus.toolTip(), "Up to 6 tabs — close one first");
    // The count below shows that a click on the disabled button opens no seventh tab.
    click(plus);
    EXPECT_EQ(pane().tabs().size(), PaneModel::kMostTabs);

    // One closed, the button works again.
    pane().closeTab(pane().tabs().back()->id());
    settle();
    EXPECT_TRUE(plus.isEnabled());
}

TEST_F(TabStripTest, ChipsShareTheAreaBetweenTheirLeastAndWidestWidth)
{
    struct Case {
        double area;
        qsizetype count;
        double width;
    };
    // A single tab in 400 points is held to 168 at most, and six in 300 to 64 at least. Three in
    // 400 share what is left: 386 / 3 ≈ 128.67. With no tabs, or no room left after the margins,
    // the widest width is returned.
    for (const Case& each : {Case{400, 1, 168}, Case{400, 3, (400 - 6 - 8) / 3.0}, Case{300, 6, 64},
                             Case{0, 3, 168}, Case{400, 0, 168}, Case{6, 2, 168}}) {
        EXPECT_DOUBLE_EQ(TabStrip::chipWidth(each.area, each.count), each.width)
            << each.area << " wide, " << each.count << " tabs";
    }
    // Three tabs in 400 points with the third active: the hole starts at
    // 3 + 2 × (128.67 + 2).
    const QRectF hole = TabStrip::holeRect(TabStrip::chipWidth(400, 3), 2, 30);
    EXPECT_NEAR(hole.x(), 264.33, 0.01);
    EXPECT_EQ(hole.y(), 3);
    // 3 points stay free above and below: 30 - 6 = 24.
    EXPECT_EQ(hole.height(), 24);
}

TEST_F(TabStripTest, SixTabsInThreeHundredPointsGetSixtyFourPointChipsAndOverflow)
{
    makeStrip(300);
    openTabs(6);
    EXPECT_EQ(strip->areaWidth(), 300);
    ASSERT_EQ(strip->chips().size(), 6);
    for (qsizetype index = 0; index < 6; ++index) {
        EXPECT_EQ(chip(index).width(), 64) << index;
        EXPECT_EQ(chip(index).x(), 3 + index * 66) << index;
    }
    // The row needs 6 × 64 + 5 × 2 + 6 = 400 points and does not scroll.
    EXPECT_EQ(chip(5).geometry().right() + 1 + 3, 400);
    EXPECT_EQ(strip->track().targetHole(), TabStrip::holeRect(64, 5, 30));
}

TEST_F(TabStripTest, TheMenuSetsTheColourOnlyWhenItDiffers)
{
    makeStrip();
    TabModel& tab = *pane().activeTab();
    MenuModel model;
    strip->tabMenu(model, tab);
    EXPECT_EQ(titles(model), (QStringList{"Tab Color", "-", "Lock Tab", "Lock Tab, Allow Folder Changes", "-",
                                          "Duplicate Tab", "Close", "Close Others"}));

    MenuModel palette;
    // The submenu is filled separately: content() gives the function that adds its entries to a
    // model.
    entry(model, "Tab Color")->content()(palette);
    EXPECT_EQ(titles(palette), (QStringList{"No Color", "Red", "Blue", "Orange", "Gray"}));
    EXPECT_EQ(entry(palette, "No Color")->state, Qt::Checked);
    EXPECT_EQ(entry(palette, "No Color")->symbol, QStringLiteral("slash.circle"));
    EXPECT_EQ(entry(palette, "Red")->swatch, TabColor(TabColor::red).color());

    QSignalSpy changes(&tab, &TabModel::colorChanged);
    entry(palette, "Red")->action()();
    settle();
    EXPECT_EQ(tab.color(), TabColor::red);
    EXPECT_EQ(chip(0).face().color, TabColor::red);
    MenuModel again;
    strip->colorMenu(again, tab);
    EXPECT_EQ(entry(again, "Red")->state, Qt::Checked);
    EXPECT_EQ(entry(again, "No Color")->state, Qt::Unchecked);
    // Choosing the colour the tab already has must not signal, so the count stays at the one from
    // the first choice.
    entry(again, "Red")->action()();
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(TabStripTest, TheMenuMovesBetweenTheLockStatesDirectly)
{
    makeStrip();
    TabModel& tab = list(PaneSide::left, "home");
    choose(tab, "Lock Tab");
    EXPECT_EQ(tab.lock(), TabModel::Lock::locked);
    EXPECT_EQ(tab.lockedHome(), url("home"));

    MenuModel locked;
    strip->tabMenu(locked, tab);
    // mid(2, 2) skips "Tab Color" and the separator after it.
    EXPECT_EQ(titles(locked).mid(2, 2), (QStringList{"Unlock Tab", "Allow Folder Changes"}));
    choose(tab, "Allow Folder Changes");
    EXPECT_EQ(tab.lock(), TabModel::Lock::lockedAllowingChanges);
    // Changing the kind of lock keeps the home recorded by the first.
    EXPECT_EQ(tab.lockedHome(), url("home"));
    EXPECT_EQ(chip(0).face().lockSymbol, QStringLiteral("lock.open.fill"));

    // At its locked folder there is nothing to return to.
    MenuModel atHome;
    strip->tabMenu(atHome, tab);
    EXPECT_FALSE(titles(atHome).contains("Return to Locked Folder"));
    show(tab, "home/elsewhere");
    MenuModel away;
    strip->tabMenu(away, tab);
    EXPECT_EQ(titles(away).mid(2, 3), (QStringList{"Unlock Tab", "Lock Folder Too", "Return to Locked Folder"}));
    choose(tab, "Return to Locked Folder");
    test::deliverListings();
    EXPECT_EQ(tab.url(), url("home"));
    EXPECT_EQ(tab.lock(), TabModel::Lock::lockedAllowingChanges);
    // Returning counts as a move in the history, so the folder that was left is on top of the back
    // stack.
    EXPECT_EQ(tab.backStack().back(), url("home/elsewhere"));

    // "Lock Folder Too" records the folder shown now.
    show(tab, "home/elsewhere");
    choose(tab, "Lock Folder Too");
    EXPECT_EQ(tab.lock(), TabModel::Lock::locked);
    EXPECT_EQ(tab.lockedHome(), url("home/elsewhere"));
    choose(tab, "Unlock Tab");
    EXPECT_EQ(tab.lock(), TabModel::Lock::none);
    EXPECT_EQ(tab.lockedHome(), std::nullopt);

    choose(tab, "Lock Tab, Allow Folder Changes");
    EXPECT_EQ(tab.lock(), TabModel::Lock::lockedAllowingChanges);
}

TEST_F(TabStripTest, DuplicateAndCloseOthersChangeThePane)
{
    makeStrip();
    TabModel& first = list(PaneSide::left, "one");
    choose(first, "Duplicate Tab");
    // The copy opens right after its original and becomes the active tab.
    ASSERT_EQ(pane().tabs().size(), 2);
    EXPECT_EQ(pane().tabs().at(1)->url(), url("one"));
    EXPECT_EQ(pane().activeIndex(), 1);

    openTabs(5);
    // The pane now holds "one", its copy, "t2", "t3" and "t4". Locking the third and choosing the
    // fourth leaves these two: a locked tab survives Close Others, and the order is kept.
    TabModel* locked = pane().tabs().at(2);
    locked->setLock(TabModel::Lock::locked);
    TabModel* kept = pane().tabs().at(3);
    choose(*kept, "Close Others");
    deleteDroppedTabs();
    EXPECT_EQ(pane().tabs(), (QList<TabModel*>{locked, kept}));
    EXPECT_EQ(strip->chips().size(), 2);

    // At the limit Duplicate opens nothing and the pane's notice says why.
    openTabs(PaneModel::kMostTabs);
    choose(*kept, "Duplicate Tab");
    EXPECT_EQ(pane().tabs().size(), PaneModel::kMostTabs);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Tabs");
}

TEST_F(TabStripTest, ARightClickOnAChipOpensItsMenu)
{
    makeStrip();
    openTabs(2);
    click(chip(0), Qt::RightButton);
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(titles(*menu.levels().front().model).front(), "Tab Color");
    // The right click neither selected the chip nor closed anything.
    EXPECT_EQ(pane().activeIndex(), 1);
    menu.dismiss();
    settle();
}

TEST_F(TabStripTest, ChipsShowToolsServersAndLocksInThatOrder)
{
    makeStrip();
    openTabs(3);
    TabModel& tool = *pane().tabs().at(0);
    tool.setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::compress));
    // The file has to exist before the tab navigates to it.
    temp.file("Servers/office.vlserver", R"({"scheme": "sftp", "host": "office", "path": "/srv"})");
    TabModel& server = *pane().tabs().at(1);
    server.navigate(url("Servers/office.vlserver"));
    server.setLock(TabModel::Lock::locked);
    pane().tabs().at(2)->setLock(TabModel::Lock::lockedAllowingChanges);
    settle();

    EXPECT_EQ(chip(0).face().toolSymbol, ToolTab::Kind(ToolTab::Kind::compress).symbol());
    EXPECT_EQ(chip(0).face().title, ToolTab::Kind(ToolTab::Kind::compress).tabLabel());
    EXPECT_EQ(chip(0).face().fullTitle, tool.title());
    EXPECT_EQ(chip(0).toolTip(), tool.title());
    // This tab is locked as well, and the server icon wins over the lock.
    EXPECT_EQ(TabChip::iconSymbol(chip(1).face()), "server.rack");
    EXPECT_EQ(TabChip::iconSymbol(chip(2).face()), "lock.open.fill");
    // With the lock gone the chip falls back to the plain folder.
    pane().tabs().at(2)->setLock(TabModel::Lock::none);
    settle();
    EXPECT_EQ(TabChip::iconSymbol(chip(2).face()), "folder.fill");
}

TEST_F(TabStripTest, WithoutTabSwitchMotionTheHoleJumpsToTheActiveChip)
{
    defaults.set(QStringLiteral("animateTabSwitch"), false);
    makeStrip();
    openTabs(3);
    pane().setActiveIndex(0);
    settle();
    // hole() is where the hole is now, targetHole() where it is heading; without motion it has
    // already arrived after settle().
    EXPECT_EQ(strip->track().hole(), TabStrip::holeRect(strip->currentChipWidth(), 0, 30));
    EXPECT_TRUE(strip->track().isHighlighted());

    defaults.set(QStringLiteral("animateTabSwitch"), true);
    pane().setActiveIndex(2);
    // Read without settle(): the target must be set at once, while the hole itself may still be on
    // its way.
    const QRectF target = TabStrip::holeRect(strip->currentChipWidth(), 2, 30);
    EXPECT_EQ(strip->track().targetHole(), target);
    // It slides there, unless the desktop asks for less motion.
    EXPECT_TRUE(test::spinUntil([&] { return strip->track().hole() == target; }));
}

} // namespace
} // namespace tarnwick
