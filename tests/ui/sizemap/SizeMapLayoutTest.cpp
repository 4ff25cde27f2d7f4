/*
 * Checks how a tree of sizes becomes a treemap and a list: which items get tiles, in what order,
 * where small ones are grouped and when a folder's tile holds tiles of its own. The helpers build
 * trees by hand under the made-up root /r, and nothing is read from disk. SizeMapModel lays a tree
 * out for one canvas size, while SizeTilePlan can be kept across sizes and must give the same
 * tiles as a fresh plan. Tiles are mostly compared by id, which for an item is its path.
 */
#include "ui/sizemap/SizeMapModel.h"
#include "ui/sizemap/SizeTilePlan.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// An empty path gives /r itself, which is how the tests name the root folder.
QUrl at(const QString& path) { return QUrl::fromLocalFile(QStringLiteral("/r") + path); }

// A leaf that counts as one file and has no children.
std::shared_ptr<SizeNode> file(const QString& path, qint64 size)
{
    auto node = std::make_shared<SizeNode>();
    node->url = at(path);
    node->name = SizeNode::nameOf(node->url);
    node->size = size;
    node->files = 1;
    return node;
}

// Adds up sizes and file counts from the children, so the totals agree with them. Tests that need
// a folder whose own size says something else call SizeNode::folder directly.
std::shared_ptr<SizeNode> folder(const QString& path, QList<std::shared_ptr<SizeNode>> children)
{
    qint64 size = 0, files = 0;
    for (const auto& child : children) {
        size += child->size;
        files += child->files;
    }
    return SizeNode::folder(at(path), size, files, std::move(children));
}

QStringList ids(const QList<SizeTile>& tiles)
{
    QStringList result;
    for (const SizeTile& tile : tiles)
        result.append(tile.id);
    return result;
}

TEST(SizeMapLayoutTest, NoTilesOnACanvasOfFourPointsOrAFolderOfNoSize)
{
    const auto root = folder({}, {file("/a", 100)});
    struct Case {
        double width, height;
        qsizetype tiles;
    };
    // Both sides must be larger than 4 points: one side of exactly 4 is enough to give nothing,
    // while 4.5 by 4.5 gives a tile.
    for (const Case& c : {Case{4, 100, 0}, Case{100, 4, 0}, Case{4.5, 4.5, 1}, Case{0, 0, 0}}) {
        const QList<SizeTile> tiles = SizeMapModel::layout(*root, c.width, c.height);
        EXPECT_EQ(tiles.size(), c.tiles) << c.width << "x" << c.height;
    }
    EXPECT_EQ(SizeMapModel::layout(*root, 4.5, 4.5).first().rect, QRectF(0, 0, 4.5, 4.5));
    // The items' total is zero here, so there are no shares to divide the canvas by.
    EXPECT_TRUE(SizeMapModel::layout(*folder({}, {file("/a", 0)}), 100, 100).isEmpty());
}

// A folder that holds only empty items shows as one tile without inner
// tiles, and laid out itself gives nothing.
TEST(SizeMapLayoutTest, ChildrenOfNoSizeGetNoTiles)
{
    // The folder claims 500 while its items add up to 0. Its own size earns it a tile in the
    // parent, but its items have nothing to be laid out by.
    const auto empty = SizeNode::folder(at("/empty"), 500, 0, {file("/empty/a", 0), file("/empty/b", 0)});
    EXPECT_TRUE(SizeMapModel::layoutLevel(*empty, 0, QRectF(0, 0, 100, 100)).isEmpty());
    const auto root = folder({}, {empty, file("/f", 500)});
    const QList<SizeTile> tiles = SizeMapModel::layout(*root, 400, 300);
    ASSERT_EQ(ids(tiles), QStringList({"/r/empty", "/r/f"}));
    EXPECT_FALSE(tiles.first().hasInner);
    EXPECT_EQ(tiles.first().header, 0);
}

TEST(SizeMapLayoutTest, OneSmallItemKeepsItsTileTwoOrMoreAreGrouped)
{
    const auto one = folder({}, {file("/big", 10'000), file("/tiny", 20)});
    // The small item covers about 40 of the canvas's 20,000 square points and still keeps its own
    // tile, as a group of one would save nothing.
    EXPECT_EQ(ids(SizeMapModel::layout(*one, 200, 100)), QStringList({"/r/big", "/r/tiny"}));

    const auto many = folder({}, {file("/big", 10'000), file("/t1", 20), file("/t2", 10), file("/t3", 5)});
    const QList<SizeTile> tiles = SizeMapModel::layout(*many, 200, 100);
    // Three small items become one tile, whose id is built from the path of the folder that holds
    // them.
    ASSERT_EQ(ids(tiles), QStringList({"/r/big", "small:/r"}));
    const SizeTile& group = tiles.last();
    // The group stands for several items, so it has no node, and code that uses a tile's node must
    // check for that. Its size is the sum 20 + 10 + 5.
    EXPECT_FALSE(group.node);
    EXPECT_EQ(group.smallCount, 3);
    EXPECT_EQ(group.size, 35);
    EXPECT_EQ(tiles.first().smallCount, 0);
    // Together the tiles fill the canvas, each by its size.
    EXPECT_NEAR(group.rect.width() * group.rect.height(), 200.0 * 100 * 35 / 10'035, 1e-6);

    // The threshold is of the items' total, not of the folder's own size.
    const auto stale = SizeNode::folder(at({}), 1'000'000, 0, {file("/a", 500), file("/b", 500)});
    EXPECT_EQ(ids(SizeMapModel::layout(*stale, 100, 100)), QStringList({"/r/a", "/r/b"}));
}

TEST(SizeMapLayoutTest, EqualSizesKeepTheFoldersOrder)
{
    // The names are in neither rising nor falling order, so sorting equal sizes by name in either
    // direction would show.
    const auto root = folder({}, {file("/m", 300), file("/z", 300), file("/a", 300)});
    EXPECT_EQ(ids(SizeMapModel::layout(*root, 300, 100)), QStringList({"/r/m", "/r/z", "/r/a"}));
}

// A folder alone on the canvas gets a tile of the whole canvas.
TEST(SizeMapLayoutTest, FolderTilesGetAFrameATitleStripAndInnerTilesWhenRoomy)
{
    struct Case {
        double width, height;
        bool hasInner;
        double header;
        QRectF inner;
    };
    // The frame takes 6 points on each side: 300 by 47 leaves 288 by 35. The strip needs a tile at
    // least 70 wide and 48 high and takes 26 points more, so 80 by 80 leaves 68 by 80 - 32 - 6 =
    // 42, starting at y = 32. An inner height of 10 is too little and 12 by 12 is enough; a folder
    // that stays closed reports no header either.
    const Case cases[] = {
        {300, 47, true, 0, QRectF(6, 6, 288, 35)},
        {69, 300, true, 0, QRectF(6, 6, 57, 288)},
        {70, 48, false, 0, {}}, // 58 × 10 under the strip
        {80, 48, false, 0, {}},
        {80, 80, true, 26, QRectF(6, 32, 68, 42)},
        {17, 17, false, 0, {}},
        {24, 24, true, 0, QRectF(6, 6, 12, 12)},
    };
    const auto root = folder({}, {folder("/d", {file("/d/x", 100)})});
    for (const Case& c : cases) {
        const QList<SizeTile> tiles = SizeMapModel::layout(*root, c.width, c.height);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_FALSE(tiles.isEmpty()) << name;
        EXPECT_EQ(tiles.first().hasInner, c.hasInner) << name;
        EXPECT_EQ(tiles.first().header, c.header) << name;
        // Must hold before last() is read as the inner tile; with a single tile, last() would be
        // the folder itself.
        ASSERT_EQ(tiles.size(), c.hasInner ? 2 : 1) << name;
        if (c.hasInner) {
            EXPECT_EQ(tiles.last().id, "/r/d/x");
            EXPECT_EQ(tiles.last().depth, 1);
            EXPECT_EQ(tiles.last().rect, c.inner) << name;
        }
    }
}

TEST(SizeMapLayoutTest, InnerTilesFollowAllOuterTilesByFolder)
{
    // The folders' totals are 500 and 300 with the file's 400 between them, so the outer order is
    // a, f, b by size. The inner tiles come after all of these, first those of a, then those of b.
    const auto root = folder({}, {folder("/a", {file("/a/1", 300), file("/a/2", 200)}), file("/f", 400),
                                  folder("/b", {file("/b/1", 300)})});
    const QList<SizeTile> tiles = SizeMapModel::layout(*root, 600, 400);
    EXPECT_EQ(ids(tiles), QStringList({"/r/a", "/r/f", "/r/b", "/r/a/1", "/r/a/2", "/r/b/1"}));
    for (const SizeTile& tile : tiles)
        EXPECT_EQ(tile.depth, tile.id.count(u'/') - 2) << tile.id.toStdString();
    // The first three tiles are the outer ones. Each later tile must lie within its own folder's
    // rectangle, which is tile 0 for a and tile 2 for b.
    for (const SizeTile& inner : tiles.mid(3)) {
        const SizeTile& outer = inner.id.startsWith("/r/a/") ? tiles.at(0) : tiles.at(2);
        EXPECT_TRUE(outer.rect.contains(inner.rect)) << inner.id.toStdString();
    }
}

// Only a folder with items is opened: not a package (one leaf, whatever it
// holds), a file, or the grouped tile.
TEST(SizeMapLayoutTest, NoInnerTilesForPackagesFilesOrTheGroup)
{
    // Made as a file and then given children directly, so it has items but is not a folder node.
    // Having children must not be enough to open a tile.
    auto package = file("/Show.app", 4000);
    package->children = {file("/Show.app/bin", 4000)};
    QList<std::shared_ptr<SizeNode>> children{package, file("/movie.mov", 4000)};
    for (int index = 0; index < 5; ++index)
        children.append(file(QStringLiteral("/s%1").arg(index), 2));
    // The canvas is large, so lack of room cannot be why nothing is opened. The five files of size
    // 2 are there to bring in the grouped tile.
    const QList<SizeTile> tiles = SizeMapModel::layout(*folder({}, children), 800, 600);
    EXPECT_EQ(ids(tiles), QStringList({"/r/Show.app", "/r/movie.mov", "small:/r"}));
    for (const SizeTile& tile : tiles)
        EXPECT_FALSE(tile.hasInner) << tile.id.toStdString();
}

TEST(SizeMapLayoutTest, ListSharesAreOfTheFirstListedItemAndNeverAboveOne)
{
    using Shares = QList<std::pair<QString, double>>;
    const auto shares = [](const std::shared_ptr<SizeNode>& folder) {
        Shares result;
        for (const SizeMapModel::ListItem& item : SizeMapModel::listItems(folder))
            result.append({item.node->name, item.share});
        return result;
    };
    EXPECT_TRUE(shares(nullptr).isEmpty());
    EXPECT_TRUE(shares(folder({}, {file("/a", 0)})).isEmpty());
    // Each share is the item's size over that of the first one, so c gets 2 / 2000 = 0.001. The
    // item of size 0 is left out of the list.
    EXPECT_EQ(shares(folder({}, {file("/a", 2000), file("/b", 2000), file("/c", 2), file("/z", 0)})),
              (Shares{{"a", 1}, {"b", 1}, {"c", 0.001}}));
    EXPECT_EQ(shares(folder({}, {file("/a", 1), file("/b", 1)})), (Shares{{"a", 1}, {"b", 1}}));

    // The folder that lost an item keeps its place ahead of a larger one.
    const auto root = folder({}, {folder("/d", {file("/d/x", 800), file("/d/y", 200)}), file("/f", 500)});
    // d shrinks from 1000 to 200 and still comes first. Against it f would have a share of 500 /
    // 200 = 2.5, which is held at 1.
    ASSERT_TRUE(root->remove(at("/d/x")));
    EXPECT_EQ(shares(root), (Shares{{"d", 1}, {"f", 1}}));
}

} // namespace

namespace {

// One plan kept across canvas sizes, as a window being resized keeps it,
// gives every size the tiles a plan made for that size alone gives: sizes
// that bring title strips and inner tiles in and out, a grouped tile,
// folders inside the shown one at both depths.
TEST(SizeTilePlanTest, APlanKeptAcrossSizesLaysOutAsAFreshOne)
{
    QList<std::shared_ptr<SizeNode>> many;
    for (int i = 0; i < 40; ++i)
        many.append(file(QStringLiteral("/work/clip %1.mov").arg(i), 1'000 + i * 37));
    for (int i = 0; i < 5; ++i)
        many.append(file(QStringLiteral("/work/tiny %1.txt").arg(i), 1));
    const auto root = folder({}, {folder("/work", many), folder("/photos", {file("/photos/a.jpg", 30'000),
                                                                              folder("/photos/raw", {file("/photos/raw/b.dng", 9'000)})}),
                                  file("/alone.pdf", 12'000)});
    // Lives through all sizes, unlike the plan made anew in each pass as the measure of what is
    // right.
    SizeTilePlan kept;
    // The tiles of the last size moved to the next one where they fit, as
    // the map keeps them while its window is resized.
    QList<SizeTile> moved;
    int placedInPlace = 0, laidOutAnew = 0;
    // Steps of a single point alternate with large jumps, and 1200 by 800 comes back after much
    // smaller sizes, so anything left over from those would show. The last canvas is 4 points wide
    // and has no tiles at all.
    for (const QSizeF size : {QSizeF(1200, 800), QSizeF(1201, 800), QSizeF(1200, 801), QSizeF(90, 60), QSizeF(60, 40),
                              QSizeF(300, 47.5), QSizeF(301, 48), QSizeF(1200, 800), QSizeF(5, 5), QSizeF(4, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QList<SizeTile> fresh = SizeTilePlan().layout(*root, size.width(), size.height());
        // place() tries to fit the last tiles to the new size. When it refuses, they are laid out
        // in full and become the starting point for the next size.
        if (kept.place(moved, *root, size.width(), size.height())) {
            ++placedInPlace;
        } else {
            ++laidOutAnew;
            moved = kept.layout(*root, size.width(), size.height());
        }
        // Both ways are held to the fresh plan: a full layout from the kept plan and the tiles
        // carried over from size to size.
        for (const QList<SizeTile>& planned : {kept.layout(*root, size.width(), size.height()), moved}) {
            // Stops the test when the counts differ, since the loop reads both lists by the same
            // index.
            ASSERT_EQ(planned.size(), fresh.size());
            for (qsizetype i = 0; i < fresh.size(); ++i) {
                const SizeTile &a = planned.at(i), &b = fresh.at(i);
                EXPECT_EQ(a.id, b.id);
                EXPECT_EQ(a.rect, b.rect) << a.id.toStdString();
                // The same node, not an equal one: all plans lay out one tree and point into it.
                EXPECT_EQ(a.node, b.node);
                EXPECT_EQ(a.size, b.size);
                EXPECT_EQ(a.smallCount, b.smallCount);
                EXPECT_EQ(a.depth, b.depth);
                EXPECT_EQ(a.hasInner, b.hasInner);
                EXPECT_EQ(a.header, b.header);
                EXPECT_EQ(a.category, b.category);
            }
        }
    }
    // Without these two counts the test would also pass if place() refused each time, and the
    // carried-over tiles would never be tried.
    EXPECT_GE(placedInPlace, 2);
    EXPECT_GE(laidOutAnew, 3);
    // And the map's own layout is the plan's.
    EXPECT_EQ(ids(SizeMapModel::layout(*root, 1200, 800)), ids(kept.layout(*root, 1200, 800)));
}

} // namespace
