/*
 * Drives the family card grid as a live widget and checks its column count, card geometry, clicks,
 * fills and corner shape. The tests scan the fonts first, then let the fixture build the grid on
 * demand in the test window. Expected positions come from the view's cell rectangles and the card
 * delegate's static geometry. Changes go through the shared view state or the theme store and are
 * given time to settle before geometry or grabbed pixels are compared.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyCardDelegate.h"
#include "ui/fonts/FontFamilyGrid.h"
#include "ui/fonts/FontFamilyModel.h"

#include <QImage>
#include <QTest>
#include <QVBoxLayout>

namespace tarnwick::test {
namespace {

using Cards = FamilyCardDelegate;

// Bears the same name as the widget under test, so the widget itself has to be written with a
// leading :: here.
class FontFamilyGrid : public FontViewTest {
protected:
    void TearDown() override
    {
        // The theme store is shared beyond one test, so the theme noted when the fixture was
        // constructed goes back before the base class tears down.
        ThemeStore::shared().select(savedTheme_);
        FontViewTest::TearDown();
    }
    ::tarnwick::FontFamilyGrid& grid(int width = 900, int height = 500)
    {
        // The first call builds the grid, and width and height count only then; a later grid()
        // returns the same widget at its present size.
        if (!grid_) {
            actions_ = std::make_unique<FamilyActions>(view(), state());
            grid_ = new ::tarnwick::FontFamilyGrid(*actions_, &window);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(grid_);
            showWindow(width, height);
        }
        return *grid_;
    }
    FontFamilyModel& cells() { return grid().families(); }
    QRect cellOf(int row) { return grid().visualRect(cells().index(row)); }
    void clickCard(int row)
    {
        const QRectF cell = cellOf(row);
        const QPointF at = Cards::previewBox(cell).center();
        // Makes sure that the centre of the preview box hits the card itself and not a control on
        // it. A failure here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(grid().cards().hitAt(cell, at), Cards::Hit::card);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    QImage picture()
    {
        grid().viewport()->repaint();
        return grid().viewport()->grab().toImage();
    }

private:
    ThemeSpec savedTheme_ = ThemeStore::shared().current();
    std::unique_ptr<FamilyActions> actions_;
    ::tarnwick::FontFamilyGrid* grid_ = nullptr;
};

TEST_F(FontFamilyGrid, ColumnsOfAtLeast260Twelve_apartFollowTheWidthAndOneWhenNarrow)
{
    // Two columns need 2 * 260 + 12 = 532 and three need 3 * 260 + 2 * 12 = 804, so 531 and 803
    // fall one short. A width below 260 still gives one column, never none.
    const struct {
        int inner, columns;
    } cases[] = {{100, 1}, {259, 1}, {531, 1}, {532, 2}, {803, 2}, {804, 3}};
    for (const auto& each : cases)
        EXPECT_EQ(::tarnwick::FontFamilyGrid::columns(each.inner), each.columns) << each.inner;

    // A fourth family, to start a second row of three.
    const QByteArray math = dejavu("DejaVuMathTeXGyre.ttf");
    if (math.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-extra is not installed.";
    temp.file("Fonts/DejaVuMathTeXGyre.ttf", math);
    scanned();
    // 900 wide: three columns, room kept for a scroll bar.
    grid(900, 500);
    // Four columns would need 4 * 260 + 3 * 12 = 1076, so 900 stays at three with or without the
    // scroll bar's room.
    EXPECT_EQ(grid().columnCount(), 3);
    ASSERT_GE(cells().rowCount(), 4);
    EXPECT_EQ(cellOf(0).top(), cellOf(2).top());
    EXPECT_LT(cellOf(0).right(), cellOf(1).left());
    EXPECT_GT(cellOf(3).top(), cellOf(0).bottom()) << "the fourth card starts the second row";
    EXPECT_GE(Cards::cardRect(cellOf(0)).width(), ::tarnwick::FontFamilyGrid::kLeastColumn);
    EXPECT_EQ(Cards::cardRect(cellOf(1)).left() - Cards::cardRect(cellOf(0)).right(),
              ::tarnwick::FontFamilyGrid::kSpacing);

    window.resize(300, 500);
    settle();
    EXPECT_EQ(grid().columnCount(), 1);
    EXPECT_GT(cellOf(1).top(), cellOf(0).bottom()) << "one column";
}

TEST_F(FontFamilyGrid, PreviewsStayAt36InTheir44PointBoxWhateverTheSize)
{
    scanned();
    const int height = cellOf(0).height();
    // The gap to the next row is part of the cell, so a cell is the rounded-up card height plus
    // the spacing.
    EXPECT_EQ(height, int(std::ceil(Cards::cardHeight())) + ::tarnwick::FontFamilyGrid::kSpacing);
    EXPECT_GE(Cards::previewBoxHeight(), Cards::kPreviewBox);
    for (const double size : {20.0, 36.0, 42.0, 160.0}) {
        view().setCurrentSize(size);
        settle();
        // The size is capped, not scaled: 20 stays 20, while 42 and 160 both give 36.
        EXPECT_EQ(grid().cards().previewSize(), std::min(size, 36.0)) << size;
        EXPECT_EQ(cellOf(0).height(), height) << "the card never grows";
        EXPECT_EQ(Cards::previewBox(cellOf(0)).height(), Cards::previewBoxHeight());
    }
}

TEST_F(FontFamilyGrid, AClickSelectsAndNotesRecentWithoutUnfoldingAndAgainChangesNothing)
{
    scanned();
    const QString serif = QStringLiteral("DejaVu Serif");
    const int at = *cells().rowOf(serif);
    const QImage before = picture();
    clickCard(at);
    ASSERT_TRUE(view().selected());
    EXPECT_EQ(view().selected()->name, serif);
    EXPECT_EQ(library().state().recent, QStringList{serif});
    EXPECT_TRUE(view().expanded().isEmpty());
    const QImage selected = picture();
    EXPECT_NE(selected, before) << "the card is tinted";
    clickCard(at);
    EXPECT_EQ(view().selected()->name, serif);
    EXPECT_EQ(library().state().recent, QStringList{serif});
    // Compares the whole viewport, so a change on another card would show as well.
    EXPECT_EQ(picture(), selected);
}

TEST_F(FontFamilyGrid, UnderTheLightPreviewCardsAreNearWhiteWithBlackNamesAndTheSelectedKeepsTheTint)
{
    scanned();
    grid();
    view().chooseFamily(family(QStringLiteral("DejaVu Sans")));
    view().setLightPreview(true);
    const int sans = *cells().rowOf(QStringLiteral("DejaVu Sans"));
    const int serif = *cells().rowOf(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(grid().cards().cardFill(serif), QColor::fromRgbF(0.96f, 0.96f, 0.96f));
    // rgb() leaves out the alpha, so just the colour of the tint is compared.
    EXPECT_EQ(grid().cards().cardFill(sans).rgb(), Theme::accentTint().rgb());
    EXPECT_EQ(view().previewInk(), QColor(Qt::black));
    const QImage shown = picture();
    // Two pixels past the corner of the preview box: still on the card, but clear of the sample
    // text.
    const QPoint inside = Cards::previewBox(cellOf(serif)).bottomRight().toPoint() + QPoint(2, 2);
    EXPECT_EQ(shown.pixel(inside), QColor::fromRgbF(0.96f, 0.96f, 0.96f).rgb());
    view().setLightPreview(false);
    EXPECT_EQ(grid().cards().cardFill(serif), Theme::elevated().resolve());
}

TEST_F(FontFamilyGrid, TheCornersFollowTheThemesStyle)
{
    scanned();
    grid();
    const struct {
        ThemeStyle style;
        bool cornerFilled;
    } cases[] = {{ThemeStyle::instrument, false}, {ThemeStyle::teenage, true}, {ThemeStyle::classic, false}};
    // The pixel one point in from the card's corner lies outside a 10- or
    // 6-point rounding and inside a 4-point one (antialiased: nearer).
    for (const auto& each : cases) {
        ThemeSpec theme = ThemeStore::shared().current();
        theme.style = each.style;
        ThemeStore::shared().select(theme);
        settle();
        const QRectF card = Cards::cardRect(cellOf(0));
        const QImage shown = picture();
        // With the card on whole pixels, this pixel's centre lies 1.5 in from both edges. That is
        // about 3.5 from the centre of a 4-point rounding, so inside, but 6.4 and 12 from those of
        // 6 and 10, so outside.
        const QColor corner = shown.pixelColor(int(card.left()) + 1, int(card.top()) + 1);
        const auto far = [&](const QColor& other) {
            return std::abs(corner.red() - other.red()) + std::abs(corner.green() - other.green()) +
                   std::abs(corner.blue() - other.blue());
        };
        const QColor fill = grid().cards().cardFill(0);
        const QColor ground = view().previewSurface();
        // With equal colours both distances would be the same and the comparison below would tell
        // nothing.
        ASSERT_NE(fill.rgb(), ground.rgb());
        EXPECT_EQ(far(fill) < far(ground), each.cornerFilled) << each.style.rawValue().toStdString();
    }
}

} // namespace
} // namespace tarnwick::test
