/*
 * Checks how one cell of the icon grid is measured and drawn, calling GridCell's static functions
 * without a view. Layout tests compare the rectangles and text lines it hands back; drawing tests
 * paint one cell into a transparent picture and read a single pixel. The items exist only in
 * memory, and a test adds a comment, tags or the hidden flag to one before passing it on.
 */
#include "core/panes/PaneFocus.h"
#include "core/theme/ThemeRoles.h"
#include "ui/fileviews/GridCell.h"

#include <QImage>
#include <QPainter>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Folders get the same size of 2048 as files, so a missing size line is due to the kind of item
// and not to an empty size. Nothing is written to disk.
FileItem item(const QString& name, bool folder = false, bool link = false)
{
    FileItem made(QUrl::fromLocalFile(QStringLiteral("/shoot/") + name));
    made.name = name;
    made.isDirectory = folder;
    made.isSymlink = link;
    made.size = 2048;
    return made;
}

// The cell drawn alone on a clear picture.
QImage painted(const FileItem& shown, bool selected, bool focused, double iconSize = 64)
{
    QImage picture(140, 160, QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency means that the alpha read back later is only what paint put
    // there.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The state keeps a pointer to this object, so it has to live until paint returns.
    PaneFocus focus(focused);
    GridCell::State state;
    state.row.selected = selected;
    state.row.focus = &focus;
    GridCell::paint(painter, QRectF(0, 0, 140, 160), shown, nullptr, iconSize, 0, state);
    return picture;
}

TEST(GridCellTest, TheLinesAndTheShadowComeAtTheirIconSizes)
{
    FileItem commented = item("cut.mov");
    commented.comment = QStringLiteral("final grade");
    // Each pair of sizes sits on both sides of a limit: the shadow starts at 64, the comment at
    // 96, the larger font at 112 and the size line at 128.
    EXPECT_FALSE(GridCell::showsShadow(63));
    EXPECT_TRUE(GridCell::showsShadow(64));
    EXPECT_FALSE(GridCell::showsComment(commented, 95));
    EXPECT_TRUE(GridCell::showsComment(commented, 96));
    EXPECT_FALSE(GridCell::showsComment(item("plain.mov"), 200));
    EXPECT_EQ(GridCell::fontSize(111), 12);
    EXPECT_EQ(GridCell::fontSize(112), 13);
    EXPECT_FALSE(GridCell::showsSize(commented, 127));
    EXPECT_TRUE(GridCell::showsSize(commented, 128));
    // A folder has no size line; a link to a folder has its own.
    EXPECT_FALSE(GridCell::showsSize(item("Renders", true), 128));
    EXPECT_TRUE(GridCell::showsSize(item("Latest", true, true), 128));

    // The layout keeps the same limit as showsComment: at 95 the comment's rectangle stays empty
    // although the item has a comment.
    EXPECT_TRUE(GridCell::layout(commented, 160, 95, 0).comment.isEmpty());
    const GridCell::Layout tall = GridCell::layout(commented, 200, 128, 0);
    EXPECT_FALSE(tall.comment.isEmpty());
    EXPECT_FALSE(tall.size.isEmpty());
    EXPECT_GT(tall.size.top(), tall.comment.bottom());
    // The 1 taken off lets the comment overlap the last name line by less than a point.
    EXPECT_GT(tall.comment.top(), tall.nameLines.last().bottom() - 1);
    // Every cell of a size has room for the lines it may show.
    EXPECT_LE(tall.size.bottom(), GridCell::height(128));
    // Without a comment the size line follows the name.
    const GridCell::Layout plain = GridCell::layout(item("plain.mov"), 200, 128, 0);
    EXPECT_DOUBLE_EQ(plain.size.top(), plain.nameLines.last().bottom() + GridCell::kSpacing);
}

TEST(GridCellTest, ALongNameKeepsItsStartAndExtensionWithinTheLimit)
{
    const FileItem long40 = item(QStringLiteral("harbour_sunrise_take_final_graded_v3.tif"));
    ASSERT_EQ(long40.name.size(), 40);
    // The limit counts the ellipsis and the extension: of 20 characters, 1 goes to the ellipsis
    // and 4 to ".tif", which leaves 15 for the rest of the name.
    const QString shown = GridCell::shownName(long40, 20);
    EXPECT_EQ(shown.size(), 20);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("harbour")));
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".tif")));
    // Limits as small as 0 or 5 do not shorten at all; the full name comes back.
    EXPECT_EQ(GridCell::shownName(long40, 0), long40.name);
    EXPECT_EQ(GridCell::shownName(long40, 5), long40.name);
    // Two lines at most, whatever the width.
    EXPECT_LE(GridCell::layout(long40, 60, 64, 0).nameLines.size(), 2);
}

TEST(GridCellTest, TagDotsStandBeforeTheNameOnItsFirstBaseline)
{
    FileItem tagged = item("poster.png");
    tagged.tags = {QStringLiteral("Red"), QStringLiteral("Blue")};
    const GridCell::Layout parts = GridCell::layout(tagged, 140, 64, 0);
    ASSERT_FALSE(parts.dots.isEmpty());
    // The dots rest on the baseline of the first name line, and the two checks at the end of this
    // group keep that baseline inside the line.
    EXPECT_DOUBLE_EQ(parts.dots.bottom(), parts.firstBaseline);
    EXPECT_LE(parts.dots.right(), parts.nameLines.first().left());
    EXPECT_GE(parts.firstBaseline, parts.nameLines.first().top());
    EXPECT_LE(parts.firstBaseline, parts.nameLines.first().bottom());
    EXPECT_TRUE(GridCell::layout(item("poster.png"), 140, 64, 0).dots.isEmpty());
}

TEST(GridCellTest, TheSelectionIsMutedWithoutFocusAndHiddenItemsAreDimmed)
{
    // A point near the top edge that only the selection background covers: the unselected cell
    // leaves it at alpha 0.
    const QPoint inside(20, 3);
    EXPECT_EQ(painted(item("a.png"), false, true).pixelColor(inside).alpha(), 0);
    const QColor active = painted(item("a.png"), true, true).pixelColor(inside);
    const QColor tint = Theme::accentTint();
    // Reading a colour back from a premultiplied picture rounds it, hence the tolerance of 2.
    EXPECT_NEAR(active.red(), tint.red(), 2);
    EXPECT_NEAR(active.green(), tint.green(), 2);
    EXPECT_NEAR(active.blue(), tint.blue(), 2);
    const QColor muted = Theme::inactiveSelection().resolve();
    const QColor unfocused = painted(item("a.png"), true, false).pixelColor(inside);
    EXPECT_NEAR(unfocused.alphaF(), muted.alphaF(), 0.01);

    FileItem hidden = item(".a.png");
    hidden.isHidden = true;
    const QColor dimmed = painted(hidden, true, true).pixelColor(inside);
    // A hidden item is drawn at 0.6 of its strength, selection included: a tint with alpha 0.5
    // would read as 0.3.
    EXPECT_NEAR(dimmed.alphaF(), 0.6 * Theme::accentTint().alphaF(), 0.01);
}

TEST(GridCellTest, TheToolTipShowsAMarkupNameAsTyped)
{
    // Qt shows a tool tip that looks like markup as rich text, so an unescaped name would turn
    // into an image instead of its characters.
    const QString tip = GridCell::toolTip(item(QStringLiteral("<img src=/etc/logo.png>.psd")));
    EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;img")));
    EXPECT_EQ(GridCell::toolTip(item("plain.psd")), "plain.psd");
}

} // namespace
} // namespace tarnwick
