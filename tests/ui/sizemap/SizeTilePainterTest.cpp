/*
 * Checks what a size tile looks like in three stages: the colours and texts chosen for it as plain
 * data, the pixels those choices leave in an image, and the agreement of two drawing routes over
 * whole laid-out trees. Small builders turn a name, a size and an inset rectangle into a tile,
 * which the tests hand to the painter's functions. The painted tests share a fixture that switches
 * the global theme before a test and puts it back afterwards.
 */
#include "ui/sizemap/SizeTilePainter.h"

#include "core/files/FileFormatting.h"
#include "ui/sizemap/SizeMapModel.h"
#include "core/theme/Appearance.h"
#include "ui/kit/SignalColors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace tarnwick;
using namespace tarnwick::SizeTilePainter;

namespace {

std::shared_ptr<SizeNode> node(const QString& name, qint64 size, bool isFolder = false)
{
    auto item = std::make_shared<SizeNode>();
    item->url = QUrl::fromLocalFile(QStringLiteral("/r/") + name);
    item->name = name;
    item->isFolder = isFolder;
    item->size = size;
    return item;
}

// A tile whose rectangle after the 2-point inset is `inset`.
SizeTile tile(std::shared_ptr<SizeNode> item, const QRectF& inset)
{
    const SizeNode parent;
    // Read before the move below: the order in which arguments are evaluated is not fixed, so
    // reading item->size inside the call could meet an empty pointer. A null item stands for a
    // group of small items and starts with size 0.
    const qint64 size = item ? item->size : 0;
    // An inset of 120 × 74 at 0, 0 becomes a rectangle of 124 × 78 at -2, -2, which the 2-point
    // inset brings back to 120 × 74.
    return SizeTile::make(std::move(item), size, 0, parent, 0, inset.adjusted(-2, -2, 2, 2));
}

// Each call makes a fresh node of 4000 bytes, so a test may rename its folder without touching
// another tile. The header is the height of the strip kept for the folder's own texts; 0 leaves no
// strip and so no texts.
SizeTile folderTile(const QRectF& inset, double header)
{
    SizeTile folder = tile(node("Work", 4000, true), inset);
    folder.hasInner = true;
    folder.header = header;
    return folder;
}

QStringList strings(const QList<Text>& texts)
{
    QStringList result;
    for (const Text& text : texts)
        result.append(text.text);
    return result;
}

TEST(SizeTilePainterTest, ColoursFollowTheKindOfTheItem)
{
    const QColor light(249, 249, 249), dark(17, 17, 17), grey(51, 51, 51);
    struct Case {
        QString name;
        bool isFolder;
        QColor fill, label;
        bool outline;
    };
    const Case cases[] = {
        {"Shoot", true, QColor(0, 0, 0), light, true},
        {"a.jpg", false, light, dark, false},
        {"a.mov", false, QColor(232, 80, 2), light, false},
        {"a.wav", false, QColor(100, 100, 100), light, false},
        {"a.pdf", false, QColor(167, 167, 167), dark, false},
        {"a.zip", false, grey, light, false},
        {"Show.app", false, grey, light, false},
        {"a.unknownkind", false, grey, light, false},
    };
    for (const Case& c : cases) {
        const Colors colors = tileColors(tile(node(c.name, 10, c.isFolder), QRectF(0, 0, 50, 50)));
        EXPECT_EQ(colors.fill, c.fill) << c.name.toStdString();
        EXPECT_EQ(colors.label, c.label) << c.name.toStdString();
        EXPECT_EQ(colors.outline, c.outline) << c.name.toStdString();
    }
    const Colors group = tileColors(tile(nullptr, QRectF(0, 0, 50, 50)));
    EXPECT_EQ(group.fill.rgb(), grey.rgb());
    EXPECT_NEAR(group.fill.alphaF(), 0.7, 0.01);
    EXPECT_EQ(group.label, QColor(167, 167, 167));
}

TEST(SizeTilePainterTest, SharesHaveOneDecimalBelowTen)
{
    // The format follows the share before rounding: 9.96 is below ten, so it keeps its decimal and
    // reads 10.0, while 10.4 has none and reads 10. A half goes up, 10.5 to 11, where rounding to
    // the even neighbour would give 10.
    const std::pair<double, QString> cases[] = {
        {9.96, "10.0 %"}, {10.4, "10 %"}, {10.5, "11 %"}, {3.44, "3.4 %"}, {0, "0.0 %"}, {100, "100 %"},
    };
    for (const auto& [share, text] : cases)
        EXPECT_EQ(shareText(share), text) << share;
}

TEST(SizeTilePainterTest, ALongNameLosesItsStart)
{
    const QString name = QStringLiteral("holiday-footage-2.mp4"); // 21 characters
    // The function needs its qualified name here, because the variable being declared already
    // hides it inside its own initialiser. The node's name is 20 characters long, still too many
    // for the tile.
    const QList<Text> texts = SizeTilePainter::texts(tile(node(name.mid(1), 10), QRectF(0, 0, 100, 30)), 10);
    ASSERT_EQ(texts.size(), 1);
    // 80 points at 11 × 0.58 hold 12 characters: the ellipsis and 11.
    EXPECT_EQ(texts.first().text, QString(u'…') + name.right(11));
    EXPECT_EQ(texts.first().size, 11);
    EXPECT_EQ(texts.first().weight, QFont::Medium);
    EXPECT_EQ(texts.first().at, QPointF(10, 8));
    EXPECT_EQ(fittedLabel("short.txt", 80, 11), "short.txt");
    // A width with no room for even one character still yields the ellipsis and the last character
    // rather than an empty text.
    EXPECT_EQ(fittedLabel("abcdefgh", 1, 11), "…h");
    // The last character takes two QChars. Keeping one of them would leave half a surrogate pair,
    // so the cut has to keep both, hence right(2) below.
    const QString clip = QStringLiteral("clip-\U0001F3AC");
    EXPECT_EQ(fittedLabel(clip, 1, 11), QString(u'…') + clip.right(2)) << "a whole character";
}

TEST(SizeTilePainterTest, TheTileSizeDecidesWhichTextsItGets)
{
    const QString bytes = formatBytes(2500);
    const auto item = node("a.bin", 2500);
    struct Case {
        SizeTile tile;
        QStringList texts;
    };
    // The rows pair each limit with a tile one point short of it: captions and share need 120 ×
    // 74, the size under the name needs 70 × 40, and the name alone needs 34 × 22. A folder's
    // strip shows its size from a width of 120.
    const Case cases[] = {
        {tile(item, QRectF(0, 0, 120, 74)), {"a.bin", "SIZE:", "SHARE:", bytes, "25 %"}},
        {tile(item, QRectF(0, 0, 119, 74)), {"a.bin", bytes}},
        {tile(item, QRectF(0, 0, 120, 73)), {"a.bin", bytes}},
        {tile(item, QRectF(0, 0, 70, 40)), {"a.bin", bytes}},
        {tile(item, QRectF(0, 0, 69, 40)), {"a.bin"}},
        {tile(item, QRectF(0, 0, 70, 39)), {"a.bin"}},
        {tile(item, QRectF(0, 0, 34, 22)), {"…in"}}, // 22 points hold 3 characters
        {tile(item, QRectF(0, 0, 33, 22)), {}},
        {tile(item, QRectF(0, 0, 34, 21)), {}},
        {folderTile(QRectF(0, 0, 120, 100), 26), {"Work", formatBytes(4000)}},
        {folderTile(QRectF(0, 0, 119, 100), 26), {"Work"}},
        {folderTile(QRectF(0, 0, 300, 100), 0), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strings(texts(c.tile, 10'000)), c.texts)
            << c.tile.rect.width() - 4 << "x" << c.tile.rect.height() - 4 << " " << c.tile.hasInner;
    }
}

TEST(SizeTilePainterTest, TextsSitAtTheirCorners)
{
    // The tile starts at 10, 20 so that a position that forgets the origin shows up. The left
    // column is 10 + 10 = 20 and the share's column is the tile's middle, 110. Measured from the
    // bottom edge at 120, the captions lie 38 points up, at 82, and the values 23 points up, at
    // 97.
    const QList<Text> shares = texts(tile(node("a.bin", 2500), QRectF(10, 20, 200, 100)), 10'000);
    ASSERT_EQ(shares.size(), 5);
    EXPECT_EQ(shares.at(0).size, 13); // at least 140 × 60
    EXPECT_EQ(shares.at(1), (Text{"SIZE:", {20, 82}, false, 10, QFont::Normal, 0.75}));
    EXPECT_EQ(shares.at(2), (Text{"SHARE:", {110, 82}, false, 10, QFont::Normal, 0.75}));
    EXPECT_EQ(shares.at(3), (Text{formatBytes(2500), {20, 97}, false, 11}));
    EXPECT_EQ(shares.at(4), (Text{"25 %", {110, 97}, false, 11}));
    // A narrow tile keeps the share's column 70 points from the padding.
    EXPECT_EQ(texts(tile(node("a.bin", 2500), QRectF(0, 0, 120, 74)), 10'000).at(2).at, QPointF(80, 36));

    // A tile too small for captions pads by 6 points instead of 10, and its size sits 17 points
    // above the bottom: 40 − 17 = 23.
    EXPECT_EQ(texts(tile(node("a.bin", 2500), QRectF(0, 0, 80, 40)), 10'000).at(1),
              (Text{formatBytes(2500), {6, 23}, false, 10}));

    const QList<Text> strip = texts(folderTile(QRectF(0, 0, 200, 100), 26), 10'000);
    ASSERT_EQ(strip.size(), 2);
    EXPECT_EQ(strip.at(1), (Text{formatBytes(4000), {190, 9}, true, 11}));
    // The size's reserve shortens the name: 200 − 20 − 70 = 110 points.
    EXPECT_EQ(texts(folderTile(QRectF(0, 0, 200, 100), 26), 1).first().text, "Work");
    SizeTile longFolder = folderTile(QRectF(0, 0, 200, 100), 26);
    longFolder.node->name = QString(30, u'w');
    EXPECT_EQ(texts(longFolder, 1).first().text, QString(u'…') + QString(13, u'w'));

    // No division by zero in a folder of no size.
    EXPECT_EQ(texts(tile(node("a.bin", 3), QRectF(0, 0, 120, 74)), 0).at(4).text, "300 %");
}

// The parameter is the appearance, true for dark. The tile colours expected below are the same for
// both values, so the two runs also show that a tile does not change with the theme.
class SizeTilePaintingTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { Theme::setDark(GetParam()); }
    void TearDown() override { Theme::setDark(savedDark); }

    QImage paint(const QList<SizeTile>& tiles, const std::optional<QString>& hovered = {},
                 const std::optional<QUrl>& selected = {}, std::shared_ptr<SizeNode> shown = {})
    {
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        paintTiles(painter, tiles, hovered, selected, shown);
        // The painter has to let go of the image before it is returned, as an image must not be
        // handed on while a painter is still active on it.
        painter.end();
        return image;
    }

    // Whether every pixel of the region is near the colour.
    static bool filled(const QImage& image, const QRect& region, const QColor& colour, int tolerance = 2)
    {
        // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
        // loops. Alpha is not compared, and an empty region counts as filled, so a region has to
        // be given a real size.
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) > tolerance
                    || std::abs(pixel.green() - colour.green()) > tolerance
                    || std::abs(pixel.blue() - colour.blue()) > tolerance)
                    return false;
            }
        }
        return true;
    }

    // How many pixels of the region are near the colour, or far from it.
    static int count(const QImage& image, const QRect& region, const QColor& colour, bool near = true)
    {
        // Each pixel is tested as a region of its own. With near set it counts when all channels
        // are within 2; without it, when some channel is more than 60 off. A pixel 30 off counts
        // in neither mode.
        int found = 0;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x)
                found += filled(image, QRect(x, y, 1, 1), colour, near ? 2 : 60) == near ? 1 : 0;
        }
        return found;
    }

    const QColor background{20, 200, 120};
    // Initialised when the fixture is constructed, which is before SetUp changes the theme, so it
    // holds the value to restore.
    const bool savedDark = Theme::isDark();
};

TEST_P(SizeTilePaintingTest, TilesAreFilledByKindInsideTheirInset)
{
    const SizeTile video = tile(node("a.mov", 10), QRectF(10, 10, 100, 80));
    const SizeTile image = tile(node("a.jpg", 10), QRectF(150, 10, 100, 80));
    const QImage painted = paint({video, image});
    EXPECT_TRUE(filled(painted, QRect(40, 45, 60, 12), QColor(232, 80, 2)));
    EXPECT_TRUE(filled(painted, QRect(180, 45, 60, 12), QColor(249, 249, 249)));
    // The 2-point gap around each tile and the rounded corner stay clear.
    EXPECT_TRUE(filled(painted, QRect(8, 8, 1, 80), background));
    EXPECT_TRUE(filled(painted, QRect(10, 10, 2, 2), background));
    EXPECT_TRUE(filled(painted, QRect(120, 10, 20, 80), background));
}

TEST_P(SizeTilePaintingTest, TheHoverStrokeTakesThePlaceOfTheSelection)
{
    const SizeTile file = tile(node("a.wav", 10), QRectF(10, 10, 100, 80));
    const QRect edge(11, 40, 1, 20); // under the ring, 1 point inside the shape
    const QColor fill(100, 100, 100);
    // The 1.5-point selection ring covers three quarters of the pixel.
    const QColor selection(212, 212, 212);
    // The expected 212 is three quarters of 249 over the fill of 100: 0.75 × 249 + 0.25 × 100 =
    // 211.75. The tolerance of 16 accepts 196 to 228, which leaves room for the smoothing of the
    // edge but not for the bare fill.
    EXPECT_TRUE(filled(paint({file}), edge, fill));
    EXPECT_TRUE(filled(paint({file}, {}, file.node->url), edge, selection, 16));
    EXPECT_TRUE(filled(paint({file}, file.id, file.node->url), edge, signalOrange()));
    EXPECT_TRUE(filled(paint({file}, file.id), edge, signalOrange()));
    EXPECT_TRUE(filled(paint({file}, QStringLiteral("/r/other"), file.node->url), edge, selection, 16));
    EXPECT_TRUE(filled(paint({file}, {}, QUrl::fromLocalFile("/r/other")), edge, fill));
}

TEST_P(SizeTilePaintingTest, TextsAreWrittenInTheLabelColourWhereTheyBelong)
{
    const auto item = node("a.mov", 5000);
    // At 160 × 100 the padding puts the left texts at x 20, the captions at 110 − 38 = 72 and the
    // values at 110 − 23 = 87. The captions have an opacity of 0.75 and mix with the fill, so they
    // are looked for as pixels far from the fill, not as pixels near the label colour.
    const SizeTile large = tile(item, QRectF(10, 10, 160, 100));
    const SizeTile small = tile(node("b.mov", 5000), QRectF(200, 10, 70, 40));
    const QColor label(249, 249, 249), fill(232, 80, 2);
    const QImage painted = paint({large, small});
    // The name at the top, the captioned values at the bottom, and
    // nothing between them.
    EXPECT_GT(count(painted, QRect(20, 16, 60, 14), label), 10);
    EXPECT_GT(count(painted, QRect(20, 72, 60, 12), fill, false), 5) << "SIZE:";
    EXPECT_GT(count(painted, QRect(100, 72, 60, 12), fill, false), 5) << "SHARE:";
    EXPECT_GT(count(painted, QRect(20, 88, 60, 12), label), 5);
    EXPECT_TRUE(filled(painted, QRect(20, 40, 140, 25), fill));
    // The small tile has its name and its size, nothing in between.
    EXPECT_GT(count(painted, QRect(206, 16, 40, 10), label), 5);
    EXPECT_TRUE(filled(painted, QRect(206, 28, 50, 4), fill));

    // A folder tile whose inner tiles leave it no strip stays unwritten.
    SizeTile folder = tile(node("Work", 4000, true), QRectF(10, 150, 300, 100));
    folder.hasInner = true;
    EXPECT_TRUE(filled(paint({folder}), QRect(16, 156, 280, 80), QColor(0, 0, 0)));
}

TEST_P(SizeTilePaintingTest, TheGroupedTileCountsItsItemsInGreyOnTranslucentGrey)
{
    SizeTile group = tile(nullptr, QRectF(10, 10, 167, 51));
    group.smallCount = 12;
    group.size = 800;
    EXPECT_EQ(strings(texts(group, 1000)), QStringList({"12 small items", formatBytes(800)}));
    const QImage painted = paint({group});
    // The fill is 70 % opaque, so the ground shows through: red is 0.7 × 51 + 0.3 × 20 = 41.7,
    // green 95.7 and blue 71.7. Adding 0.5 before the cut to int rounds them to 42, 96 and 72.
    const QColor over(int(0.7 * 51 + 0.3 * background.red() + 0.5), int(0.7 * 51 + 0.3 * background.green() + 0.5),
                      int(0.7 * 51 + 0.3 * background.blue() + 0.5));
    EXPECT_TRUE(filled(painted, QRect(140, 20, 25, 10), over));
    EXPECT_GT(count(painted, QRect(20, 16, 100, 14), QColor(167, 167, 167)), 10);
}

// A tree of `folders` folders of files of every kind and of many sizes,
// some too small for a tile of their own, some folders inside folders,
// from the seed.
std::shared_ptr<SizeNode> randomTree(unsigned seed, int folders)
{
    std::mt19937 random(seed);
    const QStringList kinds{".mov", ".jpg", ".mp3", ".pdf", ".zip", ".app", "", ".txt"};
    qint64 total = 0;
    QList<std::shared_ptr<SizeNode>> top;
    for (int f = 0; f < folders; ++f) {
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/t/folder %1").arg(f));
        QList<std::shared_ptr<SizeNode>> items;
        qint64 size = 0;
        const int count = 1 + int(random() % 120);
        for (int i = 0; i < count; ++i) {
            const QUrl itemUrl = QUrl::fromLocalFile(url.path() + QStringLiteral("/item %1").arg(i));
            std::shared_ptr<SizeNode> item;
            // Sizes run from 1 to 99,999,981 bytes. About one in four is multiplied by 20, which
            // spreads large tiles among many small ones; the added 1 keeps a size from being zero.
            const qint64 bytes = 1 + qint64(random() % 5'000'000) * (random() % 4 == 0 ? 20 : 1);
            if (random() % 9 == 0) {
                auto inner = std::make_shared<SizeNode>();
                inner->url = QUrl::fromLocalFile(itemUrl.path() + QStringLiteral("/deep.mov"));
                inner->name = SizeNode::nameOf(inner->url);
                inner->size = bytes;
                inner->files = 1;
                item = SizeNode::folder(itemUrl, bytes, 1, {inner});
            } else {
                item = std::make_shared<SizeNode>();
                item->url = QUrl::fromLocalFile(itemUrl.path() + kinds.at(int(random() % kinds.size())));
                item->name = SizeNode::nameOf(item->url);
                item->size = bytes;
                item->files = 1;
            }
            size += item->size;
            items.append(item);
        }
        total += size;
        top.append(SizeNode::folder(url, size, count, items));
    }
    // A few loose files beside the folders, one of them tiny.
    for (const qint64 bytes : {qint64(30'000'000), qint64(900'000), qint64(7)}) {
        auto file = std::make_shared<SizeNode>();
        file->url = QUrl::fromLocalFile(QStringLiteral("/t/loose %1.jpg").arg(bytes));
        file->name = SizeNode::nameOf(file->url);
        file->size = bytes;
        file->files = 1;
        total += bytes;
        top.append(file);
    }
    return SizeNode::folder(QUrl::fromLocalFile(QStringLiteral("/t")), total, 0, top);
}

// The tiles written straight into an image's pixels come out exactly as
// the painter's own calls draw them (a clip sends every shape through
// the calls), over a clear or a coloured ground, moved or not, with marks.
TEST(SizeTilePixelsTest, ShapesWrittenIntoThePixelsAreThoseThePainterDraws)
{
    struct Case {
        unsigned seed;
        int folders;
        QSize size;
        QPoint shift;
        QColor under;
    };
    const Case cases[] = {
        {1, 50, {1200, 800}, {0, 0}, Qt::transparent},
        {2, 50, {1201, 799}, {0, 0}, Qt::transparent},
        {3, 12, {640, 401}, {7, -3}, QColor(20, 200, 120)},
        {4, 30, {333, 217}, {0, 0}, QColor(250, 250, 250)},
        {5, 6, {97, 61}, {-5, 4}, Qt::transparent},
        {6, 3, {900, 600}, {0, 0}, QColor(10, 10, 40, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::shared_ptr<SizeNode> root = randomTree(c.seed, c.folders);
        const QList<SizeTile> tiles = SizeMapModel::layout(*root, c.size.width(), c.size.height());
        // Stops before first() and at() are used if the layout gave too few tiles for a useful
        // comparison.
        ASSERT_GT(tiles.size(), c.folders);
        const std::optional<QString> hovered = tiles.at(tiles.size() / 2).id;
        const std::optional<QUrl> selected = tiles.first().node ? std::optional(tiles.first().node->url) : std::nullopt;
        for (const bool marked : {false, true}) {
            const auto painted = [&](bool throughCalls) {
                QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
                image.fill(c.under);
                QPainter painter(&image);
                // The clip covers the whole image and is set before the shift, so it takes no
                // pixel away; it is there to change the route.
                if (throughCalls)
                    painter.setClipRect(image.rect());
                painter.translate(c.shift);
                // Without this check both images could come from the same route and agree without
                // proving anything.
                EXPECT_EQ(writesPixels(painter), !throughCalls);
                paintTiles(painter, tiles, marked ? hovered : std::nullopt, marked ? selected : std::nullopt, root);
                painter.end();
                return image;
            };
            const QImage written = painted(false), drawn = painted(true);
            // The count goes up only where pixels differ, because && skips its right side
            // otherwise, and the first position is stored while the count is still 0. The
            // comparison has no tolerance.
            int differing = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < written.height(); ++y) {
                for (int x = 0; x < written.width(); ++x) {
                    if (written.pixel(x, y) != drawn.pixel(x, y) && differing++ == 0)
                        first = QPoint(x, y);
                }
            }
            EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << (marked ? " with marks" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, SizeTilePaintingTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

} // namespace
