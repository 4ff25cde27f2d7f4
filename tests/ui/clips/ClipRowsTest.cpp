/*
 * Checks a list of clip cards at three levels: functions that turn a clip into texts, a model that
 * holds the clips and the chosen ids, and a widget that lays out, paints and eases the cards. The
 * choice is kept by id and not by row, so it stays with its clip when rows come or go. Clicks
 * leave the widget through a callback that here only records them, so the tests set the choice in
 * the model themselves.
 */
#include "ui/clips/ClipRowModel.h"
#include "ui/clips/ClipRows.h"

#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/kit/SignalColors.h"
#include "ui/menus/MenuModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Start and end are in seconds. A clip made again with the same numbers but no title has the same
// id, which the tests use to name a clip already in the model.
ClipFinder::Clip clip(double start, double end, qint64 virality, const QString& title = {}, const QString& hook = {},
                      const QStringList& breakdown = {})
{
    ClipFinder::Clip made;
    made.start = start;
    made.end = end;
    made.virality = virality;
    made.title = title;
    made.hook = hook;
    made.breakdown = breakdown;
    return made;
}

TEST(ClipRowsTest, ARowShowsItsTitleOrNumberHookTimesLengthAndBreakdown)
{
    struct Case {
        ClipFinder::Clip clip;
        int number;
        const char* title;
        const char* hook;
        const char* time;
        const char* badge;
        const char* breakdown;
    };
    // The times drop fractions while the length is rounded: 95.6 shows as 1:35, but 95.6 - 61 =
    // 34.6 shows as 35 s. From an hour on, hours are added: 3725 is 1:02:05. An empty title falls
    // back to the number, and an empty hook gets no quotes.
    const Case cases[] = {
        {clip(61.0, 95.6, 70, u""_s, u""_s, {u"hook 8"_s, u"emotion 7"_s}), 3, "Clip 3", "", "1:01–1:35", "35 s",
         "hook 8 · emotion 7"},
        {clip(3725, 3750, 40, u"Why we ship"_s, u"Ship it."_s), 1, "Why we ship", "“Ship it.”", "1:02:05–1:02:30",
         "25 s", ""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(ClipRowModel::title(one.clip, one.number), one.title);
        EXPECT_EQ(ClipRowModel::hookLine(one.clip), one.hook);
        EXPECT_EQ(ClipRowModel::timeRange(one.clip), one.time);
        EXPECT_EQ(ClipRowModel::badgeText(one.clip), one.badge);
        EXPECT_EQ(ClipRowModel::breakdownLine(one.clip), one.breakdown);
    }
    // 60 is the first score that gets the signal colour.
    EXPECT_EQ(ClipRowModel::scoreColor(59), Theme::text().resolve());
    EXPECT_EQ(ClipRowModel::scoreColor(60), signalOrange());
}

TEST(ClipRowsTest, TheModelResetsOnNewKeysAndChangesOnlyTheRowsAChoiceFlips)
{
    ClipRowModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const std::vector<ClipFinder::Clip> clips{clip(0, 10, 80), clip(20, 30, 50), clip(40, 50, 65)};
    model.setClips(clips);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1).data(Qt::DisplayRole).toString(), "Clip 2");

    model.setChosen({clips[2].id()});
    // Only the third clip flips, so one signal for row 2 is due and none for the rows that stay as
    // they were.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 2);
    EXPECT_TRUE(model.index(2).data(ClipRowModel::ChosenRole).toBool());
    EXPECT_FALSE(model.index(0).data(ClipRowModel::ChosenRole).toBool());

    // The same keys again reset nothing.
    model.setClips(clips);
    EXPECT_EQ(resets.count(), 1);
    model.setClips({clips[0], clips[2]});
    EXPECT_EQ(resets.count(), 2);
    // The third clip now stands in row 1 and is still chosen, though setChosen was not called
    // again.
    EXPECT_TRUE(model.index(1).data(ClipRowModel::ChosenRole).toBool());
}

class ClipRowsWidgetTest : public testing::Test {
protected:
    // Puts the list at the top of a window 900 high, without margins. The stretch takes up the
    // height left over, so the list can stay as tall as its cards.
    void show(int width)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(rows);
        column->addStretch(1);
        window.resize(width, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        QCoreApplication::processEvents();
    }

    QWidget window;
    ClipRowModel model;
    std::vector<std::pair<int, bool>> clicks;
    // Declared after model because it is built from it, and members are initialised in the order
    // of declaration. The layout in show makes it a child of window.
    ClipRows* rows = new ClipRows(model, {.click = [this](int row, bool chosen) { clicks.emplace_back(row, chosen); },
                                          .menu = [](MenuModel& menu, int, bool) { menu.item(u"Copy"_s, true, [] {}); }});
};

TEST_F(ClipRowsWidgetTest, TheListIsAsTallAsItsCardsAndAClickAnywhereOnACardCountsItOnce)
{
    show(700);
    model.setClips({clip(0, 10, 80, u"Short"_s), clip(20, 30, 50, u"A much longer title"_s, u"A hook line."_s,
                                                           {u"hook 8"_s, u"emotion 7"_s})});
    model.setChosen({clip(0, 10, 80).id()});
    QCoreApplication::processEvents();
    const QRect first = rows->cardRect(0);
    const QRect second = rows->cardRect(1);
    // 16:9 picture 150 wide, padded 14: at least 112 tall; the hook makes
    // the second card taller, and 12 lie between them.
    EXPECT_GE(first.height(), 14 + 84 + 14);
    // In whole pixels, more than the height less 1 means at least as tall.
    EXPECT_GT(second.height(), first.height() - 1);
    // QRect's bottom is its last row, not the one after it: a card ending at row 111 and one
    // starting at row 124 have 124 - 111 - 1 = 12 rows between them.
    EXPECT_EQ(second.top() - first.bottom() - 1, 12);
    EXPECT_EQ(rows->height(), rows->heightForWidth(rows->width()));
    EXPECT_EQ(rows->height(), second.bottom() + 1);

    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(3, 3));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, second.bottomRight() - QPoint(3, 3));
    // The gap between cards is no card.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(first.center().x(), first.bottom() + 6));
    // The flag matches the choice each card had when clicked: row 0 was chosen above, row 1 was
    // not. The click in the gap adds no entry.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));
}

TEST_F(ClipRowsWidgetTest, AChosenCardIsTintedOrangeAndTheOthersAreNot)
{
    show(600);
    const ClipFinder::Clip chosen = clip(0, 10, 80, u"One"_s);
    model.setClips({chosen, clip(20, 30, 50, u"Two"_s)});
    model.setChosen({chosen.id()});
    // The tint eases in, so the picture is taken only once the card is fully chosen.
    ASSERT_TRUE(test::spinUntil([&] { return rows->chosenness(0) == 1.0; }));
    const QImage picture = rows->viewport()->grab().toImage();
    const double ratio = rows->devicePixelRatioF();
    // Inside the card, right of the picture and below the texts.
    const auto inside = [&](int row) {
        const QRect card = rows->cardRect(row);
        // The picture ends at 14 + 150 = 164, so 200 is to its right, and 4 above the bottom falls
        // within the padding of 14. Multiplying by the ratio turns points into the grab's pixels.
        return picture.pixelColor(QPoint(card.left() + 200, card.bottom() - 4) * ratio);
    };
    const QColor tinted = inside(0);
    const QColor plain = inside(1);
    // Orange has far more red than blue. Measuring against the plain card takes out whatever tint
    // the card's own colour has.
    EXPECT_GT(tinted.redF() - tinted.blueF(), plain.redF() - plain.blueF() + 0.03);
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(ClipRowsWidgetTest, AChoiceEasesItsCardWhileNewRowsShowAtOnce)
{
    show(600);
    const ClipFinder::Clip first = clip(0, 10, 80, u"One"_s);
    model.setClips({first, clip(20, 30, 50, u"Two"_s)});
    model.setChosen({first.id()});
    EXPECT_DOUBLE_EQ(rows->chosenness(1), 0.0);
    // Rows that come chosen are drawn so from the first.
    model.setClips({clip(40, 50, 70, u"Three"_s)});
    // No event loop runs from here to the checks, so a chosenness of 1.0 can come only from the
    // new rows below being set at once, not from an ease that ran its course.
    model.setChosen({clip(40, 50, 70).id()});
    model.setClips({clip(40, 50, 70, u"Three"_s), clip(60, 70, 70, u"Four"_s)});
    EXPECT_DOUBLE_EQ(rows->chosenness(0), 1.0);
    EXPECT_DOUBLE_EQ(rows->chosenness(1), 0.0);
    // The new set replaces the old one, so it names both clips; the first stays chosen and only
    // the second flips and eases.
    model.setChosen({clip(40, 50, 70).id(), clip(60, 70, 70).id()});
    EXPECT_LT(rows->chosenness(1), 1.0);
    EXPECT_TRUE(test::spinUntil([&] { return rows->chosenness(1) == 1.0; }));
}

} // namespace
} // namespace tarnwick
