#include "core/listing/DisplayRows.h"

#include "core/panes/ListingFixture.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

FileItem named(const QString& name)
{
    return namedItem(QStringLiteral("/data"), name);
}

QList<FileItem> listing()
{
    return {named("alpha"), named("beta"), named("gamma"), named("delta")};
}

FileItem parentRow()
{
    FileItem parent = named("..");
    parent.isParentLink = true;
    return parent;
}

TEST(DisplayRowsTest, RowsAreTheLeadingRowThenTheItemsAtTheirPositions)
{
    const DisplayRows rows(parentRow(), listing(), {3, 1});
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(names(rows), (QStringList{"..", "delta", "beta"}));
    EXPECT_TRUE(rows.first().isParentLink);
    EXPECT_EQ(rows[2].name, "beta");
    EXPECT_EQ(rows.end() - rows.begin(), 3);
    EXPECT_EQ(std::find_if(rows.begin(), rows.end(), [](const FileItem& item) { return item.name == "beta"; })
                  - rows.begin(),
              2);

    const DisplayRows all(listing());
    EXPECT_EQ(names(all), (QStringList{"alpha", "beta", "gamma", "delta"}));
    EXPECT_TRUE(DisplayRows().isEmpty());
}

// Items are searched in the listing's order, rows come back in row order,
// and an item that is no row (filtered out) is never one of them.
TEST(DisplayRowsTest, SearchesFindOnlyRowsAndAnswerInRowOrder)
{
    const DisplayRows rows(parentRow(), listing(), {3, 2, 1});
    const auto holdsA = [](const FileItem& item) { return item.name.contains(u'a'); };
    EXPECT_EQ(rows.rowsWhere(holdsA), (std::vector<qsizetype>{1, 2, 3}));
    EXPECT_EQ(rows.rowsWhere([](const FileItem& item) { return item.name == "alpha"; }), std::vector<qsizetype>{});
    EXPECT_EQ(rows.rowsWhere([](const FileItem& item) { return item.isParentLink; }), std::vector<qsizetype>{0});

    EXPECT_TRUE(rows.anyItemRowWhere([](const FileItem& item) { return item.name == "beta"; }));
    EXPECT_FALSE(rows.anyItemRowWhere([](const FileItem& item) { return item.name == "alpha"; }));
    EXPECT_FALSE(rows.anyItemRowWhere([](const FileItem& item) { return item.isParentLink; }));
}

// Every row once, the leading one first and the others in the listing's
// order; an item filtered out of the rows is never visited.
TEST(DisplayRowsTest, EveryRowIsVisitedOnceInTheListingsOrder)
{
    const auto visited = [](const DisplayRows& rows) {
        QStringList names;
        rows.forEachItem([&](const FileItem& item) { names.append(item.name); });
        return names;
    };
    EXPECT_EQ(visited(DisplayRows(parentRow(), listing(), {3, 1})), (QStringList{"..", "beta", "delta"}));
    EXPECT_EQ(visited(DisplayRows(std::nullopt, listing(), {2, 0, 3})), (QStringList{"alpha", "gamma", "delta"}));
    EXPECT_EQ(visited(DisplayRows(parentRow(), listing(), {})), QStringList{".."});
    EXPECT_EQ(visited(DisplayRows()), QStringList());
}

TEST(DisplayRowsTest, RowsAreEqualRowByRowWhateverListTheyShare)
{
    const QList<FileItem> items = listing();
    const DisplayRows shown(parentRow(), items, {3, 1});
    EXPECT_EQ(shown, DisplayRows(parentRow(), items, {3, 1}));
    // Another list of equal items, laid out otherwise.
    EXPECT_EQ(shown, DisplayRows(parentRow(), {named("beta"), named("delta")}, {1, 0}));
    EXPECT_NE(shown, DisplayRows(parentRow(), items, {1, 3}));
    EXPECT_NE(shown, DisplayRows(std::nullopt, items, {3, 1}));
    EXPECT_NE(shown, DisplayRows(parentRow(), items, {3, 1, 0}));

    DisplayRows taken = shown;
    EXPECT_TRUE(taken.takeItems().isSharedWith(items));
    EXPECT_TRUE(taken.isEmpty());
}

} // namespace

// The rows picked by index are the items of those rows, never the leading
// row, over the very list the rows share; all item rows stand for the rows
// without their leading one, in their order.
TEST(DisplayRowsTest, RowsPickedByIndexAreThoseItemsOverTheSameList)
{
    const QList<FileItem> items = listing();
    const DisplayRows rows(parentRow(), items, {3, 1, 2});
    const struct {
        std::vector<qsizetype> picked;
        QStringList names;
    } cases[] = {
        {{0, 1, 3}, {"delta", "gamma"}},
        {{2}, {"beta"}},
        {{1, 2, 3}, {"delta", "beta", "gamma"}},
        {{0, 1, 2, 3}, {"delta", "beta", "gamma"}},
        {{0}, {}},
        {{}, {}},
    };
    for (const auto& each : cases) {
        const DisplayRows picked = rows.itemRowsAt(each.picked);
        EXPECT_EQ(names(picked), each.names) << each.names.join(u',').toStdString();
        DisplayRows taken = picked;
        EXPECT_TRUE(taken.takeItems().isSharedWith(items));
    }
    const DisplayRows plain(items);
    const DisplayRows everyRow = plain.itemRowsAt({0, 1, 2, 3});
    EXPECT_EQ(names(everyRow), (QStringList{"alpha", "beta", "gamma", "delta"}));
    EXPECT_TRUE(everyRow.sharesRowsWith(plain));
    EXPECT_FALSE(plain.itemRowsAt({0, 1, 3}).sharesRowsWith(plain));
    // Where the picked rows' items are: the rows' own, in row order.
    const std::vector<const FileItem*> addresses = rows.itemRowsAt({0, 1, 3}).itemAddresses();
    ASSERT_EQ(addresses.size(), 2u);
    EXPECT_EQ(addresses[0], &rows[1]);
    EXPECT_EQ(addresses[1], &rows[3]);
}

// Sharing rows is told by the list and the positions alone: equal items of
// another list are equal rows, never shared ones.
TEST(DisplayRowsTest, RowsShareOnlyTheSameRowsOfOneList)
{
    const QList<FileItem> items = listing();
    const DisplayRows shown(parentRow(), items, {3, 1});
    const struct {
        const char* label;
        DisplayRows other;
        bool shares;
        bool equal;
    } cases[] = {
        {"a copy", shown, true, true},
        {"the same positions made again", DisplayRows(parentRow(), items, {3, 1}), true, true},
        {"picked from the same rows", DisplayRows(parentRow(), items, {3, 1, 2}).itemRowsAt({0, 1, 2}), false, false},
        {"equal items of another list", DisplayRows(parentRow(), {named("beta"), named("delta")}, {1, 0}), false,
         true},
        {"other positions", DisplayRows(parentRow(), items, {1, 3}), false, false},
        {"no leading row", DisplayRows(std::nullopt, items, {3, 1}), false, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(shown.sharesRowsWith(each.other), each.shares) << each.label;
        EXPECT_EQ(each.other.sharesRowsWith(shown), each.shares) << each.label;
        EXPECT_EQ(shown == each.other, each.equal) << each.label;
    }
    const DisplayRows picked = shown.itemRowsAt({1, 2});
    EXPECT_TRUE(picked.sharesRowsWith(DisplayRows(std::nullopt, items, {3, 1})));
}
