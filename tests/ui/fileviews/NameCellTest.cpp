/*
 * Checks NameCell, which turns a file item, an icon size and the context of a row into a
 * FileListCell and paints it. The tests call show() first and then either compare the fields that
 * cell() returns or paint on a clear canvas and measure the pixels. Thumbnails go through a cache
 * over a counting generator, so a test can tell that none was asked for. Renaming and pane focus
 * are changed after show(), and the cell has to follow them.
 */
#include "ui/fileviews/NameCell.h"

#include "core/artwork/IconCache.h"
#include "core/panes/PaneFocus.h"
#include "core/theme/ThemeRoles.h"
#include "state/rename/RenameCommands.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/CellFixture.h"
#include "ui/kit/RowStyle.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace tarnwick::test;

class NameCellTest : public PaneWidgetTest {
protected:
    // Declared before the cache, which is initialised with it; the test keeps its own share to
    // read the count.
    std::shared_ptr<CountedGenerator> generator = std::make_shared<CountedGenerator>();
    ThumbnailCache cache{generator};

    static QImage drawn(const NameCell& cell, QSize size, const RowContext& row)
    {
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        // Starts fully transparent, so any alpha found later was painted by the cell.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        cell.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), row);
        painter.end();
        return canvas;
    }

    // The strongest alpha drawn inside a rectangle.
    static int strongest(const QImage& image, const QRectF& area)
    {
        int most = 0;
        // Rounded outwards to whole pixels and clipped to the image; an area outside it gives 0.
        const QRect pixels = area.toAlignedRect() & image.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                most = std::max(most, image.pixelColor(x, y).alpha());
        return most;
    }
};

TEST_F(NameCellTest, Size20UsesTheScaledSmallIconAnd20AndAHalfAThumbnail)
{
    const FileItem item = itemAt(pictureFile(temp, "photo.jpg", 200, 150, Qt::blue));
    NameCell small(cache);
    small.show(item, 20, nullptr);
    // Gives a thumbnail request started by mistake the time to show up before the count is
    // checked.
    runEventLoop(std::chrono::milliseconds(30));
    EXPECT_FALSE(small.showsThumbnail());
    EXPECT_TRUE(small.cell(rowOf(false)).thumbnail.isNull());
    // The icon is the one made for 16, so at 20 it is scaled up and not fetched in another size.
    EXPECT_EQ(small.cell(rowOf(false)).icon.cacheKey(), IconCache::shared().icon(item, false, 16).cacheKey());
    EXPECT_EQ(generator->asked, 0);

    NameCell large(cache);
    // show() runs inside the helper, so that the signal cannot come before anyone listens.
    ASSERT_TRUE(signalledBy(&large, &NameCell::changed, [&] { large.show(item, 20.5, nullptr); }));
    EXPECT_TRUE(large.showsThumbnail());
    EXPECT_FALSE(large.cell(rowOf(false)).thumbnail.isNull());
    // A point in the icon at the left of the row. The match is approximate because JPEG does not
    // keep colours exactly.
    EXPECT_TRUE(near(drawn(large, QSize(200, 24), rowOf(false)).pixelColor(10, 12), Qt::blue));
}

TEST_F(NameCellTest, OnlyTheCellOfTheRenamedItemInItsTabShowsTheField)
{
    temp.file("Work/a.txt", "a");
    temp.file("Work/b.txt", "b");
    TabModel& tab = list(PaneSide::left, "Work");
    NameCell a(cache);
    NameCell b(cache);
    NameCell tabless(cache);
    a.show(itemAt(temp / "Work/a.txt"), 16, &tab);
    b.show(itemAt(temp / "Work/b.txt"), 16, &tab);
    // The same file as the first cell but without a tab, so it has no rename to follow.
    tabless.show(itemAt(temp / "Work/a.txt"), 16, nullptr);
    EXPECT_FALSE(a.showsField());

    state().renaming().beginRename(QList<QUrl>{url("Work/a.txt")});
    ASSERT_EQ(tab.renaming(), url("Work/a.txt"));
    EXPECT_TRUE(a.showsField());
    EXPECT_TRUE(a.cell(rowOf(false)).editing);
    EXPECT_FALSE(b.showsField());
    EXPECT_FALSE(tabless.showsField());

    tab.setRenaming(std::nullopt);
    EXPECT_FALSE(a.showsField());
}

TEST_F(NameCellTest, AHiddenLinkDrawsItsNameAtFiftyFivePercentAndItsBadgeWhole)
{
    temp.file("target.txt", "x");
    ASSERT_TRUE(QFile::link(temp / "target.txt", temp / ".shortcut"));
    const FileItem item = itemAt(temp / ".shortcut");
    ASSERT_TRUE(item.isHidden && item.isSymlink);
    NameCell cell(cache);
    cell.show(item, 16, nullptr);
    const FileListCell shown = cell.cell(rowOf(false));
    EXPECT_DOUBLE_EQ(shown.alpha, 0.55);
    ASSERT_TRUE(shown.badge);

    const QSize size(300, 20);
    const QImage canvas = drawn(cell, size, rowOf(false));
    const FileListCell::Frames frames = shown.frames(QSizeF(size));
    // 55 percent of 255 is 140, so 150 leaves a little room, while the badge has to come close to
    // the full 255.
    EXPECT_LE(strongest(canvas, frames.label), 150);
    EXPECT_GE(strongest(canvas, frames.badge), 230);
}

TEST_F(NameCellTest, ALongNameIsCutInTheMiddleOnOneLine)
{
    const QString name = QStringLiteral("Quarterly_campaign_master_artwork_final_approved_v12.psd");
    const FileItem item = itemAt(temp.file(name, "8BPS"));
    NameCell cell(cache);
    cell.show(item, 16, nullptr);
    const FileListCell shown = cell.cell(rowOf(false));
    EXPECT_EQ(shown.elide, Qt::ElideMiddle);
    // Too narrow for the name, but high enough that a wrapped second line would leave pixels below
    // the label.
    const QSize size(160, 40);
    const QImage canvas = drawn(cell, size, rowOf(false));
    const QRectF label = shown.frames(QSizeF(size)).label;
    EXPECT_LE(label.right() - FileListCell::kLabelInset, 160);
    // Nothing below the one line: no wrapping.
    EXPECT_EQ(strongest(canvas, QRectF(label.left(), label.bottom() + 1, label.width(), 40 - label.bottom() - 1)),
              0);
    // Repeats the cut with the cell's font and the label's width less its inset on both sides;
    // U+2026 is the ellipsis.
    const QString cut =
        QFontMetricsF(shown.font).elidedText(name, Qt::ElideMiddle, label.width() - 2 * FileListCell::kLabelInset);
    EXPECT_TRUE(cut.startsWith(u"Quart") && cut.endsWith(u".psd") && cut.contains(QChar(0x2026)))
        << cut.toStdString();
}

TEST_F(NameCellTest, TheRowHeightIsTheLargerOfIconAndFontPlusAPositiveSpacing)
{
    struct Case {
        ListScale scale;
        double height;
    };
    // The figures fit a text height of 1.3 times the font size: 14 gives 18.2, which beats an icon
    // of 16 and with a spacing of 3 makes 21.2, rounded to 21. A spacing of -4 counts as 0.
    const std::vector<Case> cases{
        {{16, 12, 4}, 20}, {{16, 14, 3}, 21}, {{16, 14, 0}, 18}, {{16, 14, -4}, 18}, {{32, 12, 2}, 34},
        {{16, 15, 0}, 20}, // 19.5 rounds away from zero
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NameCell::height(c.scale), c.height) << c.scale.icon << " " << c.scale.font << " "
                                                              << c.scale.spacing;
}

TEST_F(NameCellTest, TheHaloAndTheSelectionInkOnlyInTheFocusedPane)
{
    const FileItem item = itemAt(temp.file("clip.mov", "moov"));
    NameCell cell(cache);
    cell.show(item, 16, nullptr);
    PaneFocus focus(false);
    const FileListCell unfocused = cell.cell(rowOf(true, &focus));
    EXPECT_EQ(unfocused.glow, 0);
    // Without focus a selected row has the same ink as one that is not selected.
    EXPECT_EQ(unfocused.ink, cell.cell(rowOf(false)).ink);

    focus.setIsOn(true);
    const FileListCell focused = cell.cell(rowOf(true, &focus));
    EXPECT_EQ(focused.glow, SelectionHalo::strength(true));
    EXPECT_EQ(focused.ink, rowOf(true).textInk(false));
    EXPECT_EQ(focused.badgeInk, focused.ink);
    // Focus changes colours and halo only; the text and the size of the icon stay, so nothing
    // moves in the row.
    EXPECT_EQ(focused.text, unfocused.text);
    EXPECT_EQ(focused.iconSide, unfocused.iconSide);
}

} // namespace
} // namespace tarnwick
