/*
 * Puts a real day calendar card into a sidebar and checks that the layouts around it follow its
 * height. The fixture serves a day of events and swaps the calendar section's factory for one that
 * keeps a pointer to the card, then builds the view from that table. The tests change the size
 * setting or the events and spin the event loop until the heights agree, since layouts pass
 * changes up later.
 */
#include "ui/meetings/DayCalendarCard.h"

#include "capture/calendar/CalendarSize.h"
#include "ui/sidebar/SidebarViewFixture.h"

#include "ui/meetings/MeetingWorld.h"

#include <QScrollArea>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The day calendar in the real sidebar's calendar section, on its sub
// page, over the real meeting center.
class DayCalendarSidebarTest : public SidebarTest {
protected:
    void SetUp() override
    {
        // Ten events of 50 minutes, from 8:00 to 17:00; at the world's 11:55 the first four are
        // over and the fifth is about to begin.
        QList<QByteArray> events;
        for (int at = 0; at < 10; ++at) {
            const QDateTime start(QDate(2027, 3, 28), QTime(8 + at, 0), QTimeZone("Europe/Prague"));
            events << MeetingWorld::event("e" + QByteArray::number(at), start, start.addSecs(50 * 60), "Sync");
        }
        world.serve(events);
        SidebarContents table = SidebarContents::standard();
        // The factory stores the card in made, which stays null until the view builds the section;
        // hence the null checks before its use.
        table.set(SidebarSection::calendar, {[this](AppState&, QWidget* parent) {
                                                 made = new DayCalendarCard({world.center, world.calendar,
                                                                             world.defaults, world.clock, {}},
                                                                            parent);
                                                 return made;
                                             },
                                             {}});
        view = new SidebarView(state(), table, &window);
        view->setGeometry(0, 0, 300, 900);
        showWindow(300, 900);
        state().d().set(u"sidebarMode"_s, 1);
        settle();
    }

    MeetingWorld world{QDateTime(QDate(2027, 3, 28), QTime(11, 55), QTimeZone("Europe/Prague"))};
    SidebarView* view = nullptr;
    DayCalendarCard* made = nullptr;
};

TEST_F(DayCalendarSidebarTest, TheCalendarSectionHoldsTheCardAndItsRowGrowsAndShrinksWithIt)
{
    // The view under test has a replaced entry, so the standard table is checked on its own.
    EXPECT_TRUE(SidebarContents::standard().entry(SidebarSection::calendar).content) << "the program's table has it";
    SidebarSectionBlock* block = view->block(SidebarSection::calendar);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(block->content(), made);
    // Rows counted during the refresh could miss events still being read.
    ASSERT_TRUE(spinUntil([&] { return !world.center.isRefreshing(); }));
    settle();
    EXPECT_EQ(made->shownRows().size(), 4);
    const int shortHeight = block->height();
    EXPECT_GE(made->height(), made->sizeHint().height()) << "nothing of the card is cut";
    const QWidget& list = *view->scrollArea().widget();
    const QRect placed(made->mapTo(&list, QPoint(0, 0)), made->size());
    EXPECT_EQ(placed.left(), 16) << "off the sidebar's edges";
    // QRect::right() is left + width - 1, so in a list 300 wide a card 268 wide at 16 ends at 283,
    // and 299 - 283 gives the same 16.
    EXPECT_EQ(list.width() - 1 - placed.right(), 16);

    // Measured again as the layouts pass the change up.
    world.defaults.set(QString(CalendarSize::kKey), u"long"_s);
    EXPECT_TRUE(spinUntil([&] { return made->height() >= made->sizeHint().height(); }));
    EXPECT_GT(block->height(), shortHeight + 100);

    world.defaults.set(QString(CalendarSize::kKey), u"short"_s);
    // Exactly the first height again, so nothing of the long layout may stay behind.
    EXPECT_TRUE(spinUntil([&] { return block->height() == shortHeight; })) << block->height();
}

TEST_F(DayCalendarSidebarTest, TitlesThatWrapInTheSidebarsWidthGetTheirLinesAndNoRowIsSqueezed)
{
    const QDateTime noon(QDate(2027, 3, 28), QTime(12, 0), QTimeZone("Europe/Prague"));
    QList<QByteArray> events;
    // Starts at 12:00, 13:00 and 14:00, half an hour each, all still ahead of the world's 11:55.
    for (int at = 0; at < 3; ++at)
        events << MeetingWorld::event("long" + QByteArray::number(at), noon.addSecs(at * 3600),
                                      noon.addSecs(at * 3600 + 1800),
                                      "Quarterly planning with every team lead and producer");
    world.serve(events);
    // Narrower than the 300 of the set-up, to make the long titles wrap.
    view->setGeometry(0, 0, 240, 900);
    ASSERT_TRUE(spinUntil([&] { return made->height() == made->heightForWidth(made->width()); }))
        << made->height() << " for " << made->heightForWidth(made->width());
    for (QWidget* row : made->rowWidgets()) {
        // heightForWidth() is -1 for a widget whose height does not depend on its width, which any
        // height would pass; such a row is measured by its size hint.
        const int needed = row->hasHeightForWidth() ? row->heightForWidth(row->width()) : row->sizeHint().height();
        EXPECT_GE(row->height(), needed) << row->metaObject()->className();
    }
}

} // namespace
} // namespace tarnwick::test
