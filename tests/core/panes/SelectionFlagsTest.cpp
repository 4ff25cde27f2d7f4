/*
 * Checks that a change of selection or focus reaches just the objects whose state it alters.
 * RowSelectionFlags hands out one observable flag per row URL, and update() compares the old
 * selection with the new to decide which flags to write. The tests also cover when unused flags
 * are dropped, and how updatePaneFocus moves the focus between four panes.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/RowSelectionFlags.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl row(int number)
{
    return QUrl::fromLocalFile(QStringLiteral("/rows/%1").arg(number));
}

// Counts how often each asked flag is written with a new value.
class RowSelectionFlagsTest : public testing::Test {
protected:
    std::shared_ptr<RowSelectionFlags::Flag> watchedFlag(int number)
    {
        auto flag = flags.flag(row(number));
        QObject::connect(flag.get(), &ObservableFlag::isOnChanged, [this, number] { ++writes[number]; });
        return flag;
    }

    RowSelectionFlags flags;
    // Keyed by row number. A row gets an entry with its first notice, so comparing the whole hash
    // also proves that the rows missing from it were not written.
    QHash<int, int> writes;
};

} // namespace

TEST_F(RowSelectionFlagsTest, AFlagAskedForLateReadsTheSelection)
{
    flags.update({}, {row(1)});
    EXPECT_TRUE(flags.flag(row(1))->isOn());
    EXPECT_FALSE(flags.flag(row(2))->isOn());

    // Deselected before its flag existed: made off.
    flags.update({row(1)}, {row(2)});
    EXPECT_FALSE(flags.flag(row(3))->isOn());
    EXPECT_FALSE(flags.flag(row(1))->isOn());
    EXPECT_TRUE(flags.flag(row(2))->isOn());
}

TEST_F(RowSelectionFlagsTest, OnlyTheRowsWhoseStateChangedAreWritten)
{
    const auto a = watchedFlag(1);
    const auto b = watchedFlag(2);
    const auto c = watchedFlag(3);
    flags.update({}, {row(1), row(3)});
    flags.update({row(1), row(3)}, {row(1), row(3)}); // the same selection again
    EXPECT_EQ(writes, (QHash<int, int>{{1, 1}, {3, 1}}));

    writes.clear();
    // Row 3 is in both sets and stays untouched; row 1 goes off and row 2 comes on, one write
    // each.
    flags.update({row(1), row(3)}, {row(2), row(3)});
    EXPECT_EQ(writes, (QHash<int, int>{{1, 1}, {2, 1}}));
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(c->isOn());

    writes.clear();
    // The flag is on already, so writing the same value emits nothing.
    b->setIsOn(true);
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(RowSelectionFlagsTest, PruningStartsAboveTwiceTheListingPlus64)
{
    QList<FileItem> listed;
    for (int number = 0; number < 100; ++number) {
        FileItem item;
        item.url = row(number);
        listed.append(item);
    }
    // Fills exactly the limit for 100 listed rows: 2 * 100 + 64 = 264. Pruning here must drop
    // nothing, although rows 100 to 263 are not listed.
    for (int number = 0; number < 264; ++number)
        flags.flag(row(number));
    const auto kept = flags.flag(row(5));
    flags.prune(listed);
    EXPECT_EQ(flags.count(), 264);

    // The 265th flag passes the limit. Pruning then goes down to the 100 listed rows, not merely
    // back to 264.
    flags.flag(row(264));
    flags.prune(listed);
    EXPECT_EQ(flags.count(), 100);
    EXPECT_EQ(flags.flag(row(5)), kept); // a listed row keeps its flag object
}

TEST(PaneFocusTest, SwitchingTheActiveSideTellsOnlyThePanesWhoseFocusChanged)
{
    EXPECT_TRUE(PaneFocus::shared().isOn());

    TempFolder temp;
    const QUrl folder = QUrl::fromLocalFile(temp.path());
    PaneModel panes[] = {PaneModel(folder), PaneModel(folder), PaneModel(folder), PaneModel(folder)};
    // The order must match the values of PaneSide, which index the panes here and in the checks at
    // the end.
    const std::array<PaneModel*, 4> bySide{&panes[0], &panes[1], &panes[2], &panes[3]};
    int told[4] = {};
    for (int side = 0; side < 4; ++side)
        QObject::connect(&panes[side].focus(), &PaneFocus::isOnChanged, [&told, side] { ++told[side]; });

    updatePaneFocus(bySide, PaneSide::left);
    EXPECT_EQ(std::vector(told, told + 4), (std::vector{1, 0, 0, 0}));
    // Two panes are told: left loses the focus and third gains it. Repeating the call tells
    // nobody.
    updatePaneFocus(bySide, PaneSide::third);
    EXPECT_EQ(std::vector(told, told + 4), (std::vector{2, 0, 1, 0}));
    updatePaneFocus(bySide, PaneSide::third);
    EXPECT_EQ(std::vector(told, told + 4), (std::vector{2, 0, 1, 0}));
    EXPECT_TRUE(panes[PaneSide::third].focus().isOn());
    for (const PaneSide side : {PaneSide::left, PaneSide::right, PaneSide::fourth})
        EXPECT_FALSE(panes[side].focus().isOn()) << side.rawValue().toStdString();
    deliverListings();
}
