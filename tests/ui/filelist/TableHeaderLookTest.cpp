/*
 * Checks how the file table's header looks under several themes: title text and font, divider and
 * bottom-line pixels, and the tinted strip laid at the header. The fixture puts its own header on
 * the inherited table; a test then usually selects a theme, attaches the column memory by showing
 * the table at a width, and reads the header's properties or an image of it painted over grey.
 * Theme and appearance are shared by the whole process, so the fixture saves them when built and
 * restores them when destroyed.
 */
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/fonts/FontCatalog.h"
#include "ui/filelist/HeaderGlass.h"
#include "ui/filelist/PlainTableFixture.h"
#include "ui/filelist/TableHeaderView.h"
#include "ui/theme/ApplyAppearance.h"
#include "support/EventCounter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class TableHeaderLookTest : public test::PlainTableTest {
protected:
    TableHeaderLookTest()
    {
        header = new TableHeaderView(0, table);
        table->setHorizontalHeader(header);
        // "Frame rate" has a small second word, so the three title styles give three different
        // texts: FRAME RATE, Frame Rate and frame rate.
        columns({{"Name", 100}, {"Frame rate", 100}, {"Size", 100}});
    }

    ~TableHeaderLookTest() override
    {
        // Dropped before the theme is restored, because the attached strip answers theme changes
        // and has no part in this one.
        memory.reset();
        Theme::applyAppearance(savedDark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(savedTheme);
    }

    // The id must name a built-in theme, as the lookup's result is dereferenced directly. Leaving
    // out `dark` switches back to light, whatever an earlier call chose.
    void select(const QString& id, bool dark = false)
    {
        Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        ThemeStore::shared().select(*ThemeSpec::builtIn(id));
        settle();
    }

    void attach(int width = 600)
    {
        showAt(width);
        memory = remember("list");
        ASSERT_EQ(memory->table(), table);
    }

    // The header as it paints over a mid-grey ground.
    QImage painted() const
    {
        QImage image(header->viewport()->size(), QImage::Format_ARGB32);
        image.fill(QColor(128, 128, 128));
        // Empty flags leave out the widget's background, which the default flags would draw over
        // the grey; what remains is the header's own painting.
        header->viewport()->render(&image, {}, {}, QWidget::RenderFlags());
        return image;
    }

    // Mixes a translucent ink with the ground, channel by channel: black at 0.8 over 128 leaves
    // 128 × 0.2 = 25.6, so 26, and white at 0.07 gives 17.85 + 119.04, so 137.
    static QColor over(const QColor& ink, const QColor& ground)
    {
        const auto channel = [&](float top, float bottom) { return int(std::lround(255 * (top * ink.alphaF() + bottom * (1 - ink.alphaF())))); };
        return QColor(channel(ink.redF(), ground.redF()), channel(ink.greenF(), ground.greenF()),
                      channel(ink.blueF(), ground.blueF()));
    }

    static bool near(const QColor& one, const QColor& other)
    {
        return std::abs(one.red() - other.red()) <= 2 && std::abs(one.green() - other.green()) <= 2
               && std::abs(one.blue() - other.blue()) <= 2;
    }

    // Both saved values are taken by member initialisers, before the constructor's body and before
    // a test can select anything.
    const bool savedDark = Theme::isDark();
    const ThemeSpec savedTheme = ThemeStore::shared().current();
    TableHeaderView* header = nullptr;
    std::unique_ptr<TableColumnMemory> memory;
};

TEST_F(TableHeaderLookTest, MonoTitlesReadInUpperCaseWithTrackingAndClassicOnesCapitalised)
{
    select("mono-flat");
    attach();
    EXPECT_EQ(header->labelText(1), "FRAME RATE");
    EXPECT_EQ(header->font().letterSpacingType(), QFont::AbsoluteSpacing);
    // QFont keeps spacing in steps of 1/64, so 1.6 comes back as 102/64 = 1.59375; an exact
    // comparison would fail.
    EXPECT_NEAR(header->font().letterSpacing(), 1.6, 1.0 / 64);
    EXPECT_DOUBLE_EQ(header->font().pointSizeF(), 10);
    EXPECT_EQ(header->labelColor(), Theme::textDim().resolve(false));

    // The header stays attached from here on, so the new theme has to reach a header that is
    // already showing.
    select("digicoral");
    EXPECT_EQ(header->labelText(1), "Frame Rate");
    EXPECT_EQ(header->labelText(0), "Name");
    EXPECT_NEAR(header->font().letterSpacing(), 0, 1.0 / 64);
    EXPECT_DOUBLE_EQ(header->font().pointSizeF(), 11);
    EXPECT_EQ(header->font().weight(), QFont::Medium);

    select("instrument");
    EXPECT_EQ(header->labelText(1), "frame rate");
    EXPECT_NEAR(header->font().letterSpacing(), 0.4, 1.0 / 64);
}

TEST_F(TableHeaderLookTest, TeenageTitlesWithoutTheirFaceTakeTheBoldSystemFont)
{
    // The expectations below describe the fallback font, which applies only where the theme's own
    // face is absent.
    if (FontCatalog::familyOf("Technotype34_EP-series_FX-MIC-Bold"))
        GTEST_SKIP() << "the teenage face is installed here";
    select("teenage");
    attach();
    EXPECT_EQ(header->labelText(2), "SIZE");
    EXPECT_EQ(header->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(header->font().pointSizeF(), 11);
    EXPECT_NEAR(header->font().letterSpacing(), 0.6, 1.0 / 64);
}

TEST_F(TableHeaderLookTest, CalmClassicTitlesTakeTheEmphasisAndTheStrongText)
{
    select("graphite", true);
    ASSERT_TRUE(Theme::isCalm());
    attach();
    EXPECT_EQ(header->labelText(1), "Frame Rate");
    EXPECT_EQ(header->font().weight(), Theme::emphasisWeight());
    EXPECT_EQ(header->labelColor(), rgbColor(Theme::headerTextRGB(true)));
}

TEST_F(TableHeaderLookTest, DarkDividersAreTwoLinesAndLightOnesOne)
{
    select("digicoral", true);
    attach();
    const int middle = header->height() / 2;
    // The last pixel of the second column.
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    QImage image = painted();
    const QColor grey(128, 128, 128);
    EXPECT_TRUE(near(image.pixelColor(x, middle), over(QColor::fromRgbF(0, 0, 0, 0.8f), grey)))
        << image.pixelColor(x, middle).name().toStdString();
    // The light line lies on the first pixel of the next column, directly right of the dark one.
    EXPECT_TRUE(near(image.pixelColor(x + 1, middle), over(QColor::fromRgbF(1, 1, 1, 0.07f), grey)))
        << image.pixelColor(x + 1, middle).name().toStdString();
    EXPECT_EQ(image.pixelColor(x, 4), grey) << "dividers keep 5 pixels from the top";
    EXPECT_NE(image.pixelColor(x, 5), grey);

    select("digicoral", false);
    image = painted();
    // Compared without over(): the light theme's line must hide the ground completely. The
    // untouched pixels on both sides show that it is exactly one pixel wide.
    EXPECT_TRUE(near(image.pixelColor(x, middle), TableHeaderView::lineColor()));
    EXPECT_EQ(image.pixelColor(x + 1, middle), grey);
    EXPECT_EQ(image.pixelColor(x - 1, middle), grey);
}

TEST_F(TableHeaderLookTest, TheBottomHairlineKeepsTwelvePixelsInAndGoesBelowTwentyFive)
{
    select("digicoral", false);
    attach(300);
    QImage image = painted();
    const int bottom = header->height() - 1;
    const QColor grey(128, 128, 128);
    // At a width of 300 the line runs from 12 to 287, as 300 - 12 = 288 is the first blank pixel
    // on the right.
    EXPECT_EQ(image.pixelColor(11, bottom), grey);
    EXPECT_TRUE(near(image.pixelColor(12, bottom), TableHeaderView::lineColor()));
    EXPECT_TRUE(near(image.pixelColor(287, bottom), TableHeaderView::lineColor()));
    EXPECT_EQ(image.pixelColor(288, bottom), grey);

    // Sections of 8 pixels end at 7, 15 and 23, so no divider can be mistaken for the bottom line
    // at the probed x of 12.
    for (int column = 0; column < 3; ++column)
        table->horizontalHeader()->resizeSection(column, 8);
    // Twelve pixels off both sides of 24 leave nothing to draw; 25 leaves the single pixel at 12.
    for (const auto& [width, drawn] : {std::pair{24, false}, std::pair{25, true}}) {
        table->setGeometry(0, 0, width, 280);
        settle();
        ASSERT_EQ(header->viewport()->width(), width);
        image = painted();
        EXPECT_EQ(image.pixelColor(12, bottom) != grey, drawn) << width;
    }
}

TEST_F(TableHeaderLookTest, TheGlassIsThePaneColourAtTwentyPercentOnGlassThemesAndFortyFiveOtherwise)
{
    // The two specs differ in their id and glass flag alone, so a change of tint strength can come
    // from nothing else.
    ThemeSpec glass = *ThemeSpec::builtIn("digicoral");
    glass.id = "glass-test";
    glass.glass = true;
    ThemeSpec solid = glass;
    solid.id = "solid-test";
    solid.glass = false;

    Theme::applyAppearance(AppearanceMode::light);
    ThemeStore::shared().select(glass);
    ASSERT_TRUE(Theme::resolved().glass);
    attach();
    HeaderGlass* strip = memory->glass();
    ASSERT_NE(strip, nullptr);
    QColor expected = Theme::pane().resolve(false);
    expected.setAlphaF(0.2f);
    EXPECT_EQ(strip->tint(), expected);

    // No settle() follows, so the strip must take the new tint during the call itself.
    ThemeStore::shared().select(solid);
    ASSERT_FALSE(Theme::resolved().glass);
    expected.setAlphaF(0.45f);
    EXPECT_EQ(strip->tint(), expected) << "at once on the theme's change";
    EXPECT_EQ(memory->glass(), strip) << "the strip is made once per attachment";
}

TEST_F(TableHeaderLookTest, TheStripCoversAHeaderUpToFortyPixelsAtItsTop)
{
    select("digicoral");
    attach();
    ASSERT_EQ(header->height(), 28);
    EXPECT_EQ(memory->glass()->geometry(), QRect(0, header->y(), table->width(), 28));

    // Raises the header past the strip's limit: at 28 the strip matches it, at 60 it stops at 40.
    header->setMinimumHeight(60);
    settle();
    ASSERT_EQ(header->height(), 60);
    EXPECT_EQ(memory->glass()->geometry(), QRect(0, header->y(), table->width(), 40));

    table->setGeometry(0, 0, 500, 280);
    settle();
    EXPECT_EQ(memory->glass()->width(), 500) << "a resized table re-frames it";
}

TEST_F(TableHeaderLookTest, AnAppearanceSwitchRestylesTheHeaderWithinOneTurn)
{
    select("digicoral", false);
    attach();
    ASSERT_EQ(memory->paintedDark(), false);
    const QColor lightTint = memory->glass()->tint();

    Theme::applyAppearance(AppearanceMode::dark);
    // One pass over the event queue in place of settle(), which holds the restyling to a single
    // turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(memory->paintedDark(), true);
    EXPECT_EQ(header->labelColor(), Theme::textDim().resolve(true));
    QColor darkTint = Theme::pane().resolve(true);
    // The theme is unchanged, so the tint's strength carries over and only the pane colour
    // differs.
    darkTint.setAlphaF(lightTint.alphaF());
    EXPECT_EQ(memory->glass()->tint(), darkTint);
}

// Rows selected one after another leave the titles as painted: they show
// nothing of the selection.
TEST_F(TableHeaderLookTest, ASelectionChangeLeavesTheTitlesUnpainted)
{
    attach();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    settle();
    // Counting starts after settle(), so paints still pending from showing the table are not
    // included.
    const test::EventCounter paints(*header->viewport(), {QEvent::Paint});
    for (const int row : {0, 1, 2, 0}) {
        table->selectionModel()->select(model.index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
    }
    EXPECT_EQ(paints.count(), 0);
}

} // namespace
} // namespace tarnwick
