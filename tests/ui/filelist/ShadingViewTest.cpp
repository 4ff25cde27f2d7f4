/*
 * Checks which colours a ShadingView puts behind a table's rows and which parts of the viewport it
 * repaints. A test sends a mode, a strength and a background through apply(), which also lets
 * posted events run, then reads pixels from an off-screen render or regions from a paint spy.
 * Expected colours come from the current theme, so the fixture sets the theme before it builds the
 * table and the shading. Row numbers turn into pixel positions through a fixed row height, which
 * holds while the table is not scrolled and has no header or frame above its first row.
 */
#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/PaintRegions.h"
#include "ui/filelist/ShadingView.h"
#include "ui/notifications/AppNotifier.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

constexpr int kRowHeight = 24;
constexpr int kWidth = 300;

// A plain table of 100 empty rows, ten of them on screen, in a host the
// shading serves, in a plain light theme.
class ShadingViewTest : public test::CurrentThemeTest {
protected:
    ShadingViewTest()
    {
        use(plainTheme());
        Theme::setDark(false);
        model.setColumnCount(1);
        model.setRowCount(100);
        table = new QTableView(&host);
        table->setModel(&model);
        table->setFrameShape(QFrame::NoFrame);
        table->verticalHeader()->hide();
        table->horizontalHeader()->hide();
        // Fixed sections keep centre() true: unscrolled, row r fills the pixels from 24r to 24r +
        // 23.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(kRowHeight);
        table->horizontalHeader()->setStretchLastSection(true);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The pane colour has to come from the shading, not from a fill the viewport makes for
        // itself.
        table->viewport()->setAutoFillBackground(false);
        // Focus would make the first row current and selected.
        table->setFocusPolicy(Qt::NoFocus);
        // The table fills the host because the shading does not follow one that covers half of it
        // or less.
        table->setGeometry(0, 0, kWidth, 10 * kRowHeight);
        host.resize(kWidth, 10 * kRowHeight);
        host.show();
        // The lookup reads the pointer at each call, so it gives the table of that moment, or null
        // once the table is deleted.
        shading = std::make_unique<ShadingView>(host, [this] { return table.data(); });
        settle();
    }

    static void settle()
    {
        // Handling one event can post another, such as a paint after a layout, so a single round
        // may stop too early. The rounds do not wait for timers that are not yet due.
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    void apply(RowShading mode, double strength, RowShadingBackground background = {})
    {
        // An update without a key repaints the whole list, which would drown the row regions that
        // some tests look for. As the key is the same 7 each time, a change of selection, focus or
        // drop row has to be noticed without its help.
        if (!background.contentKey)
            background.contentKey = 7;
        shading->update(mode, strength, background);
        settle();
    }

    // The viewport as painted over a magenta sheet, so what the shading
    // leaves unpainted shows.
    QImage rendered() const
    {
        QImage image(table->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        // Leaving out DrawWindowBackground keeps Qt from filling the image with the widget's own
        // background, which would hide the magenta.
        table->viewport()->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // The middle of a row is clear of block corners and hairlines: y is 12 for row 0 and 84 for
    // row 3.
    static int centre(int row) { return row * kRowHeight + kRowHeight / 2; }

    // Each call renders the viewport again, so tests that read many points of one state take a
    // single image from rendered() instead.
    QColor pixel(int row, int x = kWidth - 20) const { return rendered().pixelColor(x, centre(row)); }

    // The pane colour with black over it at that opacity.
    static QColor shaded(double opacity)
    {
        const QColor pane = Theme::pane().resolve();
        // Black at some opacity leaves the rest of each channel: 200 at 0.25 becomes 150. Opacity
        // 0 gives the pane colour itself, which the tests expect of an unshaded row.
        const auto dim = [&](int channel) { return int(std::lround(channel * (1 - opacity))); };
        return QColor(dim(pane.red()), dim(pane.green()), dim(pane.blue()));
    }

    // Brightness as the eye weighs the channels, 0 to 1.
    static double luma(const QColor& color)
    {
        return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
    }

    // How much black a row's band lays over the pane colour: 0 for none.
    double darkness(int row) const { return 1 - luma(pixel(row)) / luma(shaded(0)); }

    // Compares red, green and blue one by one and leaves alpha out. The tolerance takes up the
    // rounding of blended colours.
    static bool near(const QColor& seen, const QColor& wanted, int tolerance = 2)
    {
        return std::abs(seen.red() - wanted.red()) <= tolerance && std::abs(seen.green() - wanted.green()) <= tolerance
               && std::abs(seen.blue() - wanted.blue()) <= tolerance;
    }

    static RowShadingBackground selecting(QSet<qint64> rows, bool focused = true)
    {
        RowShadingBackground background;
        background.selectedRows = std::move(rows);
        background.focused = focused;
        return background;
    }

    // Looks at one point in the middle of the row, so a region that spills over a few pixels from
    // the next row does not count.
    bool repainted(const QRegion& region, int row) const
    {
        return region.contains(QPoint(kWidth / 2, centre(row)));
    }

    QWidget host;
    QStandardItemModel model;
    QPointer<QTableView> table;
    // Declared last and so destroyed first, while the host, the table and the model still exist.
    std::unique_ptr<ShadingView> shading;
};

TEST_F(ShadingViewTest, SizeShadesGrowWithTheLogarithmOfTheValue)
{
    struct Case {
        QList<qint64> values;
        double strength;
        QList<double> shades;
    };
    // The expected shades fit 0.55 times the strength times the square of log(1 + value) / log(1 +
    // largest). For 3 beside 15 the logarithms are 2 and 4 in base 2, so the ratio is 0.5, its
    // square 0.25 and the shade 0.1375. Strength 4 counts as 1, and a list of zeros gives zeros
    // although its largest logarithm is 0.
    const QList<Case> cases{
        {{0, 3, 15}, 1, {0, 0.1375, 0.55}},
        {{0, 3, 15}, 0.5, {0, 0.06875, 0.275}},
        {{0, 3, 15}, 4, {0, 0.1375, 0.55}},
        {{0, 0}, 1, {0, 0}},
        {{3, 15}, 0, {0, 0}},
        {{}, 1, {}},
    };
    for (const Case& c : cases) {
        const QList<double> shades = ShadingView::sizeShades(c.values, c.strength);
        ASSERT_EQ(shades.size(), c.shades.size());
        for (qsizetype row = 0; row < shades.size(); ++row)
            EXPECT_NEAR(shades[row], c.shades[row], 1e-9) << "row " << row << " at " << c.strength;
    }
}

TEST_F(ShadingViewTest, BySizeBandsDarkenTheRowsByTheirShade)
{
    RowShadingBackground background;
    // The values go by row number, so row 3 has none. Row 0 has the value 0, which gives no shade.
    background.sizes = {0, 3, 15};
    apply(RowShading::size, 1, background);
    EXPECT_TRUE(near(pixel(0), shaded(0)));
    EXPECT_GT(darkness(1), 0);
    EXPECT_GT(darkness(2), darkness(1) + 0.01) << "the larger file, the darker";
    EXPECT_TRUE(near(pixel(3), shaded(0))) << "rows past the values are not shaded";
    // Bands stop 12 pixels short of the sides.
    EXPECT_TRUE(near(rendered().pixelColor(6, centre(2)), shaded(0)));

    // Darkness is measured against the pane colour, so the two strengths can be compared directly.
    // The margin of 0.01 covers the rounding to whole channel values.
    const double full = darkness(2);
    apply(RowShading::size, 0.5, background);
    EXPECT_NEAR(darkness(2), full / 2, 0.01) << "half the strength, half the shade";
}

TEST_F(ShadingViewTest, ZebraBandsOnlyTheOddRows)
{
    // No values are passed, since zebra goes by the row number alone. Row 0 counts as even and
    // stays plain.
    apply(RowShading::zebra, 1);
    const double band = darkness(1);
    EXPECT_GT(band, 0);
    for (int row = 0; row < 10; ++row)
        EXPECT_NEAR(darkness(row), row % 2 == 1 ? band : 0, 0.005) << "row " << row;
}

TEST_F(ShadingViewTest, OneDistinctDateGivesEveryDatedRowTheFullShade)
{
    RowShadingBackground background;
    // In date mode the same list carries times instead of sizes, and 0 stands for a row without
    // one. Two equal dates leave no span between oldest and newest, yet both rows must come out
    // shaded, and exactly alike.
    background.sizes = {0, 1'700'000'000, 1'700'000'000};
    apply(RowShading::date, 0.5, background);
    EXPECT_TRUE(near(pixel(0), shaded(0))) << "the parent row is never shaded";
    EXPECT_GT(darkness(1), 0);
    EXPECT_EQ(pixel(1), pixel(2));
}

TEST_F(ShadingViewTest, NoBandComesNearTheInactiveSelectionInAnyThemeOrAppearance)
{
    for (const ThemeSpec& theme : ThemeSpec::builtIns()) {
        // A glass theme paints no pane colour to measure against.
        if (theme.glass)
            continue;
        for (const bool dark : {false, true}) {
            use(theme);
            Theme::setDark(dark);
            const std::string name = theme.id.toStdString() + (dark ? " dark" : " light");
            for (const RowShading mode : {RowShading::size, RowShading::zebra}) {
                // The selection is unfocused, which gives the inactive colour that a band could be
                // mistaken for.
                RowShadingBackground background = selecting({5}, false);
                // One set of rows serves both modes. Row 0 is plain because its value is 0 and its
                // number even; row 3 is banded because it has the largest value and an odd number;
                // row 5 is the selected one.
                background.sizes = {0, 15, 15, 15, 15, 15, 15, 15, 15, 15};
                apply(mode, 1, background);
                const double pane = luma(pixel(0));
                // Absolute differences are needed because a selection can be lighter or darker
                // than the pane, depending on the theme and appearance.
                const double selection = std::abs(luma(pixel(5)) - pane);
                const double band = std::abs(luma(pixel(3)) - pane);
                EXPECT_GT(band, 0) << name;
                // A band may differ from the pane by at most half as much as the selection does,
                // so the two stay easy to tell apart. The 0.01 allows for rounding.
                EXPECT_LE(band, selection / 2 + 0.01) << name << " " << RowShading(mode).rawValue().toStdString();
            }
        }
    }
}

TEST_F(ShadingViewTest, TheTablesSeparatorsShowOnlyWhileNoBandsDo)
{
    struct Case {
        RowShading mode;
        double strength;
        bool grid;
    };
    // Grid lines and bands exclude each other. A banding mode whose strength is 0 or below draws
    // no bands, so the grid has to come back, and the gradient mode keeps it even at 0.5.
    for (const Case& c : {Case{RowShading::zebra, 0.5, false}, Case{RowShading::zebra, 0, true},
                          Case{RowShading::size, 0.5, false}, Case{RowShading::gradient, 0.5, true},
                          Case{RowShading::none, 1, true}, Case{RowShading::date, -1, true}}) {
        apply(c.mode, c.strength);
        EXPECT_EQ(table->showGrid(), c.grid) << RowShading(c.mode).rawValue().toStdString() << " " << c.strength;
    }
}

TEST_F(ShadingViewTest, AGlassThemeLeavesTheBackgroundUnpaintedButStillBands)
{
    ThemeSpec glass = plainTheme();
    glass.glass = true;
    use(glass);
    apply(RowShading::zebra, 1);
    // An exact comparison, since a pixel that was not painted still has the fill of the sheet.
    EXPECT_EQ(pixel(0), QColor(Qt::magenta)) << "nothing under an unbanded row";
    EXPECT_NE(pixel(1), QColor(Qt::magenta)) << "the band still shows";

    // No further update() is sent here: the change of theme alone has to bring the pane colour
    // back.
    use(plainTheme());
    settle();
    EXPECT_TRUE(near(pixel(0), shaded(0)));
}

TEST_F(ShadingViewTest, AdjacentSelectedRowsMakeOneBlockWithHairlinesBetweenThem)
{
    // By size without values: nothing banded, and no grid over the blocks.
    apply(RowShading::size, 0.5, selecting({2, 3, 4}));
    const QImage image = rendered();

    const QColor accent = Theme::accent();
    for (int row = 2; row <= 4; ++row)
        EXPECT_TRUE(near(image.pixelColor(kWidth - 20, centre(row)), accent)) << row;
    // No corner where one row meets the next: one block.
    EXPECT_TRUE(near(image.pixelColor(13, 3 * kRowHeight), accent));
    // Separate blocks would have a cut corner at the top left of rows 3 and 4, and these two
    // points would then show the pane colour.
    EXPECT_TRUE(near(image.pixelColor(13, 4 * kRowHeight), accent));
    // Its own corners are round.
    EXPECT_TRUE(near(image.pixelColor(12, 2 * kRowHeight), shaded(0)));

    // A line between two rows may lie on the last pixel row of the upper one or the first of the
    // lower one, so both are examined. For the boundary at 72 these are 71 and 72.
    const auto hairline = [&](int boundary) {
        return !near(image.pixelColor(kWidth / 2, boundary - 1), accent, 3)
               || !near(image.pixelColor(kWidth / 2, boundary), accent, 3);
    };
    EXPECT_TRUE(hairline(3 * kRowHeight));
    EXPECT_TRUE(hairline(4 * kRowHeight));
    // Row 4 ends at pixel 119. Taking 2 off the boundary looks at 117 and 118, which are still
    // inside the block and clear of its own edge.
    EXPECT_FALSE(hairline(5 * kRowHeight - 2)) << "none below the last row";
    // The hairlines stop 20 pixels short of the sides.
    EXPECT_TRUE(near(image.pixelColor(16, 3 * kRowHeight), accent, 3));

    // Without row 3 the selection falls into two blocks. Row 4 now starts one, so its top left
    // pixel shows the pane colour.
    apply(RowShading::size, 0.5, selecting({2, 4}));
    const QImage two = rendered();
    EXPECT_TRUE(near(two.pixelColor(kWidth - 20, centre(3)), shaded(0))) << "the gap";
    EXPECT_TRUE(near(two.pixelColor(12, 4 * kRowHeight), shaded(0))) << "the second block has its own corner";
    EXPECT_TRUE(near(two.pixelColor(kWidth / 2, 3 * kRowHeight - 1), accent, 3)) << "no hairline in a block of one";
}

TEST_F(ShadingViewTest, AnInactivePaneUsesTheInactiveSelectionColour)
{
    // Both calls select the same row and share a key, so the focus flag alone has to change the
    // colour.
    apply(RowShading::size, 0.5, selecting({2}, false));
    EXPECT_TRUE(near(pixel(2), Theme::inactiveSelection().resolve()));
    apply(RowShading::size, 0.5, selecting({2}, true));
    EXPECT_TRUE(near(pixel(2), Theme::accent()));
}

TEST_F(ShadingViewTest, TheHoverRowIsNotPaintedWhenSelectedOrTheDropRow)
{
    // With no bands and no selection, a tint in row 5 can only come from the hover.
    apply(RowShading::none, 0.5);
    QTest::mouseMove(table->viewport(), QPoint(kWidth / 2, centre(5)));
    settle();
    ASSERT_EQ(shading->hoverRow(), 5);
    const QColor hover = pixel(5);
    EXPECT_FALSE(near(hover, shaded(0))) << "the hover shows";

    // The mouse has not moved, so row 5 would still be tinted if the selection did not take
    // precedence.
    apply(RowShading::none, 0.5, selecting({5}));
    EXPECT_TRUE(near(pixel(5), Theme::accent()));

    RowShadingBackground dropping;
    dropping.dropRow = 5;
    apply(RowShading::none, 0.5, dropping);
    EXPECT_TRUE(near(pixel(5), shaded(0))) << "only the dashed outline";
    // The outline runs along the row's top, 1 pixel in.
    const QImage image = rendered();
    bool outlined = false;
    // The outline is dashed, so a single point could fall into a gap. One pixel among these twenty
    // that differs clearly from the pane is enough.
    for (int x = 20; x < 40; ++x)
        outlined = outlined || !near(image.pixelColor(x, 5 * kRowHeight + 1), shaded(0), 8);
    EXPECT_TRUE(outlined);
}

TEST_F(ShadingViewTest, AnUpdateThatChangesNothingRepaintsNothing)
{
    RowShadingBackground background = selecting({2});
    background.sizes = {1, 2, 3};
    apply(RowShading::size, 0.5, background);
    // The spy starts after the first update, so the paints which that one causes are not counted.
    test::PaintRegions spy(*table->viewport());
    apply(RowShading::size, 0.5, background);
    EXPECT_TRUE(spy.regions.isEmpty());

    // Without a key every update repaints the whole list.
    background.contentKey.reset();
    // These calls go straight to update(), because apply() would put the key back.
    shading->update(RowShading::size, 0.5, background);
    shading->update(RowShading::size, 0.5, background);
    settle();
    ASSERT_FALSE(spy.regions.isEmpty());
    EXPECT_EQ(spy.regions.last().boundingRect(), table->viewport()->rect());
}

TEST_F(ShadingViewTest, ASelectionChangeRepaintsItsRowsAndTheirNeighboursUpToSixtyThree)
{
    apply(RowShading::none, 0.5);
    test::PaintRegions spy(*table->viewport());
    apply(RowShading::none, 0.5, selecting({1, 5, 8}));
    ASSERT_EQ(spy.regions.size(), 1);
    const QRegion region = spy.regions.front();
    // Each changed row brings the row above and below along, since corners and hairlines depend on
    // whether a neighbour is selected. Rows 1, 5 and 8 give 0 to 2, 4 to 6 and 7 to 9, which
    // leaves out row 3 alone.
    for (int row : {0, 1, 2, 4, 5, 6, 7, 8, 9})
        EXPECT_TRUE(repainted(region, row)) << row;
    EXPECT_FALSE(repainted(region, 3));

    // A focus change repaints the selected rows and their neighbours.
    spy.regions.clear();
    apply(RowShading::none, 0.5, selecting({1, 5, 8}, false));
    ASSERT_EQ(spy.regions.size(), 1);
    EXPECT_FALSE(repainted(spy.regions.front(), 3));

    spy.regions.clear();
    QSet<qint64> many;
    // Rows 20 to 83 are 64 rows, one more than the limit for repainting by row. The selection
    // stays unfocused, so focus adds no change of its own.
    for (qint64 row = 20; row < 84; ++row)
        many.insert(row);
    apply(RowShading::none, 0.5, selecting(many, false));
    ASSERT_EQ(spy.regions.size(), 1);
    EXPECT_EQ(spy.regions.front().boundingRect(), table->viewport()->rect()) << "64 rows: one full repaint";
}

TEST_F(ShadingViewTest, TheHoverMovingOneRowRepaintsThoseTwoRowsAndAScrollClearsIt)
{
    apply(RowShading::none, 0.5);
    QTest::mouseMove(table->viewport(), QPoint(kWidth / 2, centre(4)));
    settle();
    ASSERT_EQ(shading->hoverRow(), 4);
    test::PaintRegions spy(*table->viewport());
    QTest::mouseMove(table->viewport(), QPoint(kWidth / 2, centre(5)));
    settle();
    EXPECT_EQ(shading->hoverRow(), 5);
    QRegion region;
    // The row left and the row entered may be painted in separate events, so the regions are
    // joined before they are examined.
    for (const QRegion& each : std::as_const(spy.regions))
        region += each;
    EXPECT_TRUE(repainted(region, 4));
    EXPECT_TRUE(repainted(region, 5));
    EXPECT_FALSE(repainted(region, 3));
    EXPECT_FALSE(repainted(region, 6));

    spy.regions.clear();
    // Scrolling moves other rows under a mouse that stands still, so the remembered row number no
    // longer fits. It becomes nullopt until the mouse moves again.
    table->verticalScrollBar()->setValue(kRowHeight * 3);
    settle();
    EXPECT_EQ(shading->hoverRow(), std::nullopt);
    ASSERT_FALSE(spy.regions.isEmpty());
    EXPECT_EQ(spy.regions.last().boundingRect(), table->viewport()->rect());
}

TEST_F(ShadingViewTest, ATableWhoseSelectionWentEmptyGetsTheListsSelectionBack)
{
    // The table starts with nothing selected, which is the case where the list's rows are handed
    // to it. It has 100 rows, so 250 has no counterpart.
    apply(RowShading::none, 0.5, selecting({2, 3, 250}));
    QSet<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.insert(index.row());
    EXPECT_EQ(rows, (QSet<int>{2, 3})) << "rows past the table's end are left out";

    // A selection the table already has is left alone.
    table->selectionModel()->select(model.index(7, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The wanted rows differ from those of the last update, so this one has something to apply.
    // Even so row 7 stays the table's selection, because a selection that is not empty is not
    // replaced.
    apply(RowShading::none, 0.5, selecting({2, 3}));
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
}

TEST_F(ShadingViewTest, AResizeRepaintsLiveUntilShortlyAfterTheLastOne)
{
    apply(RowShading::zebra, 0.5);
    ASSERT_FALSE(shading->liveRedrawing());
    // At 260 of 300 pixels the table still covers more than half of the host, so the shading keeps
    // following it.
    table->resize(kWidth - 40, 10 * kRowHeight);
    settle();
    EXPECT_TRUE(shading->liveRedrawing());
    // The state ends some time after the last resize, not within a few rounds of events, so the
    // test has to spin until it does.
    EXPECT_TRUE(test::spinUntil([&] { return !shading->liveRedrawing(); }));
}

TEST_F(ShadingViewTest, APageSwapFollowsTheTableNowShownAndLeavesTheHiddenOne)
{
    apply(RowShading::zebra, 0.5);
    ASSERT_EQ(shading->table(), table.data());
    QStandardItemModel otherModel(20, 1);
    auto* other = new QTableView(&host);
    other->setModel(&otherModel);
    other->setGeometry(table->geometry());
    other->show();
    QTableView* shown = other;
    // The lookup holds a reference to the local pointer, so a later assignment changes what it
    // returns. The new ShadingView is built before the assignment destroys the old one, and both
    // are on the host for that moment.
    shading = std::make_unique<ShadingView>(host, [&shown] { return shown; });
    apply(RowShading::zebra, 0.5);
    ASSERT_EQ(shading->table(), other);

    other->hide();
    shown = table;
    // The visible table and the lookup's answer have changed before the signal goes out, since the
    // shading looks for its table when it hears of the swap.
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(nullptr);
    settle();
    EXPECT_EQ(shading->table(), table.data());

    // A table that covers half the host or less is not followed.
    table->resize(kWidth / 2, 10 * kRowHeight);
    shading->attachToTable();
    EXPECT_EQ(shading->table(), nullptr);
}

} // namespace
} // namespace tarnwick
