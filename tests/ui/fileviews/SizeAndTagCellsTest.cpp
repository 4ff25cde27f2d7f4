/*
 * Checks what the size and tag cells of a file list show, as text and as painted pixels. Files are
 * made in a temporary folder, read back as FileItems and handed to the static functions of
 * SizeCell, TagColorCell and TagDots. Painting goes to a transparent canvas, so an alpha of 0
 * marks a pixel left unpainted. The rounding of the tag strip follows the theme in the shared
 * ThemeStore, which the last test switches and puts back.
 */
#include "core/files/FileFormatting.h"
#include "core/files/FinderTags.h"
#include "core/theme/ThemeStore.h"
#include "ui/fileviews/CellFixture.h"
#include "ui/fileviews/SizeCell.h"
#include "ui/fileviews/TagColorCell.h"
#include "ui/fileviews/TagDots.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

class SizeAndTagCellsTest : public TempFolderTest {
protected:
    template <typename Paint>
    static QImage drawn(QSize size, Paint paint)
    {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paint(painter);
        // The painter must let go of the canvas before the image is returned.
        painter.end();
        return canvas;
    }

    FileItem tagged(const QString& name, const QString& tags)
    {
        const QString path = temp.file(name, "data");
        setTags(path, tags);
        // Read only once the tags are on the file, so that the item carries them. Three tags, for
        // example, must come back with two commas.
        FileItem item = itemAt(path);
        EXPECT_EQ(item.tagText().count(u','), tags.count(u',')) << item.tagText().toStdString();
        return item;
    }
};

TEST_F(SizeAndTagCellsTest, AFileShowsItsBytesAndNeverAMeasuredSize)
{
    const FileItem file = itemAt(temp.file("logo.svg", QByteArray(999, 'x')));
    ASSERT_EQ(file.size, 999);
    // A measured size is on offer under the file's own URL, so using it for a plain file would
    // show here.
    const QHash<QUrl, qint64> sizes{{file.url, 123'456'789}};
    EXPECT_EQ(SizeCell::text(file, sizes), formatBytes(999));
    EXPECT_EQ(SizeCell::text(file, {}), formatBytes(999));
}

TEST_F(SizeAndTagCellsTest, AFolderShowsTwoDashesUntilItsSizeIsMeasured)
{
    QDir(temp.path()).mkpath("Renders");
    const FileItem folder = itemAt(temp / "Renders");
    QHash<QUrl, qint64> sizes;
    EXPECT_EQ(SizeCell::text(folder, sizes), QString::fromUtf8("\u2013\u2013"));
    sizes.insert(folder.url, 5'000'000);
    EXPECT_EQ(SizeCell::text(folder, sizes), formatBytes(5'000'000));
    const FileListCell cell = SizeCell::cell(folder, sizes, rowOf(false));
    EXPECT_TRUE(cell.trailing);
    EXPECT_EQ(cell.ink, rowOf(false).textInk(true));
}

TEST_F(SizeAndTagCellsTest, ALinkToAFolderShowsTheLinksOwnSize)
{
    QDir(temp.path()).mkpath("Footage");
    ASSERT_TRUE(QFile::link(temp / "Footage", temp / "Footage link"));
    const FileItem link = itemAt(temp / "Footage link");
    ASSERT_TRUE(link.isSymlink);
    // The link leads to a folder and has a measured size waiting, but its own size must win.
    const QHash<QUrl, qint64> sizes{{link.url, 9'000'000'000}};
    EXPECT_EQ(SizeCell::text(link, sizes), formatBytes(link.size));
}

TEST_F(SizeAndTagCellsTest, ThreeTagsMakeThreeStripesWithTwoPointGapsAcrossTheCell)
{
    const FileItem item = tagged("brief.pdf", "Red,Blue,Green");
    // Two gaps of 2 leave 22 of the 26 points, about 7.33 for each stripe. The gaps then run from
    // 7.33 to 9.33 and from 16.67 to 18.67, so pixels 8 and 17 lie wholly inside them.
    const QImage wide = drawn(QSize(26, 20), [&](QPainter& p) { TagColorCell::paint(p, QRectF(0, 0, 26, 20), item); });
    EXPECT_TRUE(near(at(wide, 4, 10), tagColor("Red")));
    EXPECT_EQ(at(wide, 8, 10).alpha(), 0) << "a 2-point gap";
    EXPECT_TRUE(near(at(wide, 13, 10), tagColor("Blue")));
    EXPECT_TRUE(near(at(wide, 13, 0), tagColor("Blue"))) << "the inner stripe is not rounded";
    EXPECT_EQ(at(wide, 17, 10).alpha(), 0);
    EXPECT_TRUE(near(at(wide, 22, 10), tagColor("Green")));
    EXPECT_LT(at(wide, 0, 0).alpha(), 128) << "the outer corners are rounded";

    // A narrow cell: a 12 × 12 strip, centred.
    const QImage narrow = drawn(QSize(12, 20), [&](QPainter& p) { TagColorCell::paint(p, QRectF(0, 0, 12, 20), item); });
    // The strip starts at (20 - 12) / 2 = 4 and ends at 16, so rows 2 and 17 fall outside it.
    EXPECT_EQ(at(narrow, 6, 2).alpha(), 0);
    EXPECT_EQ(at(narrow, 6, 17).alpha(), 0);
    EXPECT_GT(at(narrow, 6, 10).alpha(), 200);
    EXPECT_EQ(FileListCell::tagStrip(QRectF(0, 0, 12, 20)), QRectF(0, 4, 12, 12));
}

TEST_F(SizeAndTagCellsTest, NoTagsDrawNothingAndTellNothing)
{
    const FileItem item = itemAt(temp.file("plain.txt", "x"));
    const QImage canvas = drawn(QSize(26, 20), [&](QPainter& p) { TagColorCell::paint(p, QRectF(0, 0, 26, 20), item); });
    for (int x = 0; x < 26; ++x)
        ASSERT_EQ(at(canvas, x, 10).alpha(), 0);
    EXPECT_TRUE(TagColorCell::toolTip(item).isEmpty());
    EXPECT_TRUE(TagDots::frame({}, QPointF(0, 0)).isEmpty());
}

TEST_F(SizeAndTagCellsTest, TagNamesInTheTooltipAreShownAsTypedNotAsMarkup)
{
    const FileItem item = tagged("mock.png", "<b>client</b>,Red");
    const QString tip = TagColorCell::toolTip(item);
    EXPECT_FALSE(tip.contains(u"<b>")) << tip.toStdString();
    // Qt tooltips can render text as HTML, so the name is escaped there. The accessible name is
    // plain text and keeps it as typed.
    EXPECT_TRUE(tip.contains(u"&lt;b&gt;client&lt;/b&gt;")) << tip.toStdString();
    EXPECT_EQ(TagColorCell::accessibleName(item), "<b>client</b>, Red");
}

TEST_F(SizeAndTagCellsTest, FiveTagsShowThreeDotsTheFirstOnTop)
{
    const QStringList tags{"Red", "Blue", "Green", "Orange", "Purple"};
    // Only three of the five tags count: dots 10 wide, each 6 further on, give 10 + 2 * 6 = 22.
    // Neighbours overlap by 4, so pixel 8 lies in the first two dots and pixel 14 in the last two.
    EXPECT_EQ(TagDots::frame(tags, QPointF(0, 0)), QRectF(0, 0, 22, 10));
    const QImage canvas = drawn(QSize(40, 10), [&](QPainter& p) { TagDots::paint(p, QPointF(0, 0), tags); });
    EXPECT_TRUE(near(at(canvas, 3, 5), tagColor("Red")));
    EXPECT_TRUE(near(at(canvas, 8, 5), tagColor("Red"))) << "the first dot lies over the second";
    EXPECT_TRUE(near(at(canvas, 14, 5), tagColor("Blue"))) << "the second over the third";
    EXPECT_TRUE(near(at(canvas, 19, 5), tagColor("Green")));
    for (int x = 23; x < 40; ++x)
        ASSERT_EQ(at(canvas, x, 5).alpha(), 0) << "no fourth dot at " << x;
    EXPECT_EQ(TagDots::accessibleName(tags), "Red, Blue, Green, Orange, Purple");
}

TEST_F(SizeAndTagCellsTest, TheStripIsRoundedByTheThemeStyle)
{
    const FileItem item = tagged("swatch.ai", "Red,Blue");
    // The store is shared by the whole process, so the theme in use is kept and selected again at
    // the end.
    const ThemeSpec saved = ThemeStore::shared().current();
    const auto corner = [&](const char* id, int x) {
        for (const ThemeSpec& theme : ThemeStore::shared().builtIns())
            if (theme.id == QLatin1String(id))
                ThemeStore::shared().select(theme);
        // An id that matches no built-in theme would leave the previous one selected and measure
        // the wrong radius.
        EXPECT_EQ(ThemeStore::shared().current().id, QLatin1String(id));
        const QImage canvas =
            drawn(QSize(26, 20), [&](QPainter& p) { TagColorCell::paint(p, QRectF(0, 0, 26, 20), item); });
        return at(canvas, x, x).alpha();
    };
    // A pixel is cut when its centre lies further from the arc's centre than the radius. For (1,
    // 1) that distance is 2.5 * 1.41 = 3.5 with radius 4, inside, but 4.5 * 1.41 = 6.4 with radius
    // 6, outside.
    EXPECT_GT(corner("teenage", 1), 200) << "radius 4 leaves (1, 1) inside";
    EXPECT_LT(corner("graphite", 1), 200) << "radius 6 cuts (1, 1)";
    EXPECT_GT(corner("graphite", 2), 200) << "but not (2, 2)";
    EXPECT_LT(corner("instrument", 2), 128) << "radius 10 cuts (2, 2)";
    ThemeStore::shared().select(saved);
}

} // namespace
} // namespace tarnwick
