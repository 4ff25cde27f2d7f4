/*
 * Tests the top bar page: the quick button slots, the monitor strip's ticks, the field's mode and
 * the plain switches. The page is built on its own from the shared state, a voice centre owned by
 * the test and the program's one meeting centre. Slot menus are filled and read as models without
 * being opened on screen, and a tool is chosen by running its entry's action. Results are read
 * from the bars state and, where saving matters, from the defaults.
 */
#include "ui/settings/SettingsFixture.h"

#include "cards/monitor/MonitorStripItem.h"
#include "core/layout/HeaderElement.h"
#include "remote/google/MeetingCenter.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/QuickButtonField.h"
#include "ui/settings/TopBarPage.h"

namespace tarnwick::test {
namespace {

// The order matters: a key's index is its slot, so sizeMap at index 3 is in "Button 4". Five tools
// fill every slot, and tests take shorter lists from the front.
const QStringList kFive{QStringLiteral("findFiles"), QStringLiteral("visualSearch"), QStringLiteral("duplicates"),
                        QStringLiteral("sizeMap"), QStringLiteral("journal")};

class TopBarPageTest : public SettingsWindowTest {
protected:
    // Built at the first call and then kept, so a test can set up the state beforehand and later
    // calls see the same page.
    TopBarPage& page()
    {
        if (!page_) {
            page_ = std::make_unique<TopBarPage>(state(), centre, meetings);
            page_->show();
            settle();
        }
        return *page_;
    }

    // The group can contain other rows, so only titles that begin with "Button " count as slots.
    QStringList slotTitles()
    {
        QStringList titles;
        for (const QString& title : rowTitles(page().quickButtons()))
            if (title.startsWith(u"Button "))
                titles.append(title);
        return titles;
    }
    // Slots count from zero and titles from one: slot 3 is "Button 4". The control is dereferenced
    // at once, so the slot must be shown.
    QuickButtonField& field(int slot)
    {
        return *control<QuickButtonField>(page().quickButtons(), QStringLiteral("Button %1").arg(slot + 1));
    }
    // The entries of the slot's menu, submenus opened, by title.
    QHash<QString, std::shared_ptr<MenuEntry>> menuEntries(int slot, QStringList* topLevel = nullptr)
    {
        MenuModel menu;
        page().slotMenu(menu, slot);
        QHash<QString, std::shared_ptr<MenuEntry>> found;
        // Entries that are not submenus, such as None, are reported only through topLevel; the
        // returned hash holds the tools inside the submenus. Its shared pointers keep the entries
        // alive after the local menus are gone.
        for (const auto& entry : menu.entries()) {
            if (topLevel)
                topLevel->append(entry->title);
            if (entry->kind() != MenuEntry::Kind::submenu)
                continue;
            MenuModel inside;
            // A submenu's content is a function that fills a menu, so calling it does what opening
            // the submenu would.
            entry->content()(inside);
            for (const auto& tool : inside.entries())
                found.insert(tool->title, tool);
        }
        return found;
    }
    // A list that was never saved reads as empty.
    QStringList stored() const
    {
        QStringList keys;
        for (const QVariant& key : defaults.list(QStringLiteral("quickButtons")).value_or(QVariantList()))
            keys.append(key.toString());
        return keys;
    }

    // The meeting centre outlives the test, so a changed switch would otherwise carry over into
    // later tests.
    ~TopBarPageTest() override { meetings.setShowsButton(meetingButton); }

    VoiceCommandCenter centre;
    // The program's one centre, put back as it was.
    MeetingCenter& meetings = MeetingCenter::shared();
    // Members are initialised in the order they are declared, so this reads the value before a
    // test can change it, and after the reference it needs.
    const bool meetingButton = meetings.showsButton();
    // Declared last and so destroyed first, while the voice centre given to the page still exists.
    std::unique_ptr<TopBarPage> page_;
};

TEST_F(TopBarPageTest, WithoutQuickButtonsOnlyTheFirstSlotShowsAsTheEmptyOne)
{
    state().bars().setQuickButtons({});
    EXPECT_EQ(slotTitles(), QStringList{QStringLiteral("Button 1")});
    SettingsRow& first = *row(page().quickButtons(), QStringLiteral("Button 1"));
    EXPECT_EQ(first.note().text(), QStringLiteral("No quick buttons — pick a tool to add one."));
    EXPECT_EQ(field(0).shownTitle(), QStringLiteral("Choose a tool…"));
    EXPECT_EQ(first.control()->findChild<GlyphImage*>()->symbol(), QStringLiteral("plus"));
    for (const SheetButton* move : first.control()->findChildren<SheetButton*>())
        EXPECT_FALSE(move->isVisibleTo(&page())) << "no move buttons on the empty slot";
    QStringList top;
    menuEntries(0, &top);
    // There is nothing to remove from an empty slot, so None is missing and More ends the menu.
    EXPECT_FALSE(top.contains(QStringLiteral("None")));
    EXPECT_EQ(top.last(), QStringLiteral("More"));
}

TEST_F(TopBarPageTest, FiveToolsFillEverySlotAndANewToolReplacesTheSlots)
{
    state().bars().setQuickButtons(kFive);
    EXPECT_EQ(slotTitles().size(), 5) << "no empty slot";
    // Slot 3 holds sizeMap, which recordRegion replaces while the other four stay. The title must
    // match exactly, since a missing one would give a null entry to dereference.
    menuEntries(3).value(QStringLiteral("Record Region"))->action()();
    settle();
    QStringList expected = kFive;
    expected[3] = QStringLiteral("recordRegion");
    EXPECT_EQ(state().bars().quickButtons(), expected);
    EXPECT_EQ(stored(), expected) << "saved";
    EXPECT_EQ(field(3).shownTitle(), QStringLiteral("Record Region"));
}

TEST_F(TopBarPageTest, ChoosingAToolOfAnotherSlotMovesItToTheEndOrSwaps)
{
    // In the first case slot 3 is the empty one, so Visual Search leaves slot 1 and goes to the
    // end. In the second, slot 2 holds duplicates and slot 4 journal, and the two change places.
    const struct {
        QStringList before;
        int slot;
        const char* tool;
        QStringList after;
    } cases[] = {
        {kFive.mid(0, 3), 3, "Visual Search",
         {QStringLiteral("findFiles"), QStringLiteral("duplicates"), QStringLiteral("visualSearch")}},
        {kFive, 2, "Operation Journal",
         {QStringLiteral("findFiles"), QStringLiteral("visualSearch"), QStringLiteral("journal"),
          QStringLiteral("sizeMap"), QStringLiteral("duplicates")}},
    };
    for (const auto& each : cases) {
        state().bars().setQuickButtons(each.before);
        settle();
        const auto entries = menuEntries(each.slot);
        // A tool placed in another slot has the slot added to its title, as in "Visual Search — in
        // Button 2", so the start of the title is compared.
        const auto tool = std::find_if(entries.cbegin(), entries.cend(), [&](const auto& entry) {
            return entry->title.startsWith(QString::fromUtf8(each.tool));
        });
        ASSERT_NE(tool, entries.cend()) << each.tool;
        (*tool)->action()();
        EXPECT_EQ(state().bars().quickButtons(), each.after) << each.tool;
    }
}

TEST_F(TopBarPageTest, TheMenuNamesTheSlotOfEachPlacedToolAndChecksTheSlotsOwn)
{
    state().bars().setQuickButtons(kFive.mid(0, 4));
    QStringList top;
    const auto entries = menuEntries(1, &top);
    // sizeMap is at index 3, hence Button 4. Visual Search is in the slot whose menu this is, so
    // its title has no such addition and its entry is checked.
    EXPECT_TRUE(entries.contains(QStringLiteral("Size Map — in Button 4")));
    ASSERT_TRUE(entries.contains(QStringLiteral("Visual Search")));
    EXPECT_EQ(entries.value(QStringLiteral("Visual Search"))->state, Qt::Checked);
    EXPECT_EQ(entries.value(QStringLiteral("Find Duplicates — in Button 3"))->state, Qt::Unchecked);
    EXPECT_EQ(top.last(), QStringLiteral("None")) << "a filled slot can be emptied";
}

TEST_F(TopBarPageTest, MoveButtonsSwapNeighboursAndStopAtTheEnds)
{
    state().bars().setQuickButtons(kFive.mid(0, 3));
    // Looks the buttons up anew each time, so no pointer is kept across a move. The first button
    // moves the tool up, the second down.
    const auto moves = [this](int slot) {
        return row(page().quickButtons(), QStringLiteral("Button %1").arg(slot + 1))->control()->findChildren<SheetButton*>();
    };
    EXPECT_FALSE(moves(0).at(0)->isEnabled()) << "up in the first slot";
    EXPECT_TRUE(moves(0).at(1)->isEnabled());
    // An empty slot follows, but a tool can't be moved into it.
    EXPECT_FALSE(moves(2).at(1)->isEnabled()) << "down in the last filled slot";
    click(*moves(0).at(1));
    EXPECT_EQ(state().bars().quickButtons(),
              (QStringList{QStringLiteral("visualSearch"), QStringLiteral("findFiles"), QStringLiteral("duplicates")}));
    // After the first move findFiles is in slot 1 and duplicates in slot 2. Moving slot 2 up swaps
    // these two.
    click(*moves(2).at(0));
    EXPECT_EQ(state().bars().quickButtons(),
              (QStringList{QStringLiteral("visualSearch"), QStringLiteral("duplicates"), QStringLiteral("findFiles")}));
}

TEST_F(TopBarPageTest, AStaleKeyIsNotShownAndIsDroppedAtTheNextChange)
{
    state().bars().setQuickButtons(
        {QStringLiteral("retiredTool"), QStringLiteral("findFiles"), QStringLiteral("sizeMap")});
    EXPECT_EQ(slotTitles().size(), 3) << "two tools and the empty slot";
    EXPECT_EQ(field(0).shownTitle(), QStringLiteral("Find Files"));
    // Slots count the tools as shown, without the stale key: slot 0 is findFiles, slot 1 sizeMap.
    // The move swaps them and writes back just these two, which drops retiredTool.
    page().move(0, 1);
    EXPECT_EQ(state().bars().quickButtons(), (QStringList{QStringLiteral("sizeMap"), QStringLiteral("findFiles")}));
    page().remove(1);
    EXPECT_EQ(state().bars().quickButtons(), QStringList{QStringLiteral("sizeMap")});
}

TEST_F(TopBarPageTest, TheLastTickedStripItemOrCardStaysTicked)
{
    state().bars().setMonitorStripItems({MonitorStripItem::ram});
    // Saves first, so that the value read next is the one a refused click must leave unchanged.
    state().save();
    const QVariant before = defaults.value(QStringLiteral("monitorStripHidden"));
    SmallCheck* memory = nullptr;
    SmallCheck* disk = nullptr;
    for (SmallCheck* check : page().findChildren<SmallCheck*>()) {
        // The first Memory check is kept, while for Disk the last one found wins.
        if (check->text() == u"Memory" && !memory)
            memory = check;
        if (check->text() == u"Disk")
            disk = check;
    }
    ASSERT_TRUE(memory && disk);
    // Memory is the one ticked item, so unticking it must change neither the state nor the saved
    // value.
    click(*memory);
    EXPECT_EQ(state().bars().monitorStripItems(), QSet<MonitorStripItem>{MonitorStripItem::ram});
    EXPECT_EQ(defaults.value(QStringLiteral("monitorStripHidden")), before);
    // With Disk ticked too, Memory is no longer the last one and can be unticked, which leaves ssd
    // alone.
    click(*disk);
    click(*memory);
    EXPECT_EQ(state().bars().monitorStripItems(), QSet<MonitorStripItem>{MonitorStripItem::ssd});
}

TEST_F(TopBarPageTest, TheFieldDoesRowFollowsTheTopBarFieldSwitch)
{
    // Set before the page is built. The mode has to survive the field being switched off and on,
    // so the picker must show it again at the end.
    state().bars().setHeaderFieldMode(HeaderFieldMode::visualSearch);
    ASSERT_TRUE(page().fieldRow().isVisibleTo(&page()));
    click(*control<SmallSwitch>(page(), QStringLiteral("Top bar field")));
    EXPECT_TRUE(state().bars().headerHidden().contains(HeaderElement::filter));
    EXPECT_FALSE(page().fieldRow().isVisibleTo(&page()));
    click(*control<SmallSwitch>(page(), QStringLiteral("Top bar field")));
    EXPECT_TRUE(page().fieldRow().isVisibleTo(&page()));
    EXPECT_EQ(page().fieldPicker().shownTitle(), QStringLiteral("Visual search"));
    EXPECT_TRUE(page().fieldRow().note().text().startsWith(QStringLiteral("Return opens Visual Search")));
}

TEST_F(TopBarPageTest, ChangingTheFieldModeClosesAnIdleSessionKeepsABusyOneAndEmptiesTheField)
{
    // Only the idle session may be closed by a change of mode; one that is running or thinking has
    // to stay.
    const struct {
        VoiceSession::Phase phase;
        bool kept;
    } cases[] = {{VoiceSession::Phase::of(VoiceSession::Phase::Kind::idle), false},
                 {VoiceSession::Phase::running(QStringLiteral("Copying…")), true},
                 {VoiceSession::Phase::of(VoiceSession::Phase::Kind::thinking), true}};
    for (const auto& each : cases) {
        // The round before left the mode on findFiles, so it is set back to make the change below
        // a real one.
        state().bars().setHeaderFieldMode(HeaderFieldMode::assistant);
        centre.openAssistant(state(), false);
        ASSERT_NE(centre.session(), nullptr);
        centre.session()->setPhase(each.phase);
        state().bars().setHeaderQuery(QStringLiteral("half typed"));
        page().setFieldMode(HeaderFieldMode::findFiles);
        EXPECT_EQ(centre.session() != nullptr, each.kept);
        EXPECT_EQ(state().bars().headerQuery(), QString());
        EXPECT_EQ(defaults.text(QStringLiteral("headerFieldMode")), QStringLiteral("findFiles"));
        // Closes a session that was kept, so that the next round starts without one.
        centre.closeAssistant();
    }
}

TEST_F(TopBarPageTest, SwitchesShowTheirValuesAndSave)
{
    click(*control<SmallSwitch>(page(), QStringLiteral("System monitor")));
    EXPECT_TRUE(state().bars().showSystemMonitor());
    EXPECT_EQ(defaults.boolean(QStringLiteral("showSystemMonitor")), true);
    click(*control<SmallSwitch>(page(), QStringLiteral("Back, forward, up")));
    EXPECT_TRUE(state().bars().headerHidden().contains(HeaderElement::navigation));
    EXPECT_EQ(defaults.list(QStringLiteral("headerHidden")), QVariantList{QStringLiteral("navigation")});
    // The shared centre may start either way, so the test compares with the value before the click
    // instead of a fixed one.
    const bool shows = meetings.showsButton();
    click(*control<SmallSwitch>(page(), QStringLiteral("Meetings button")));
    EXPECT_EQ(meetings.showsButton(), !shows);
}

} // namespace
} // namespace tarnwick::test
