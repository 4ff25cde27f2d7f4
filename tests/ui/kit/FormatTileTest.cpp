/*
 * Checks a tile that carries a format's name: the fill it takes for glass, selection and pointer,
 * its ink and font weight, its clicks and its title. Where colours are compared, the theme is
 * installed with use() before the tile is built, and the wanted colour is resolved from that same
 * theme. Pointer entry and exit are sent to the tile as events, so no real cursor takes part.
 */
#include "ui/kit/FormatTile.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/PseudoBundle.h"

#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

QColor withAlpha(QColor colour, double opacity)
{
    // Scales the colour's own alpha instead of replacing it, so a translucent role stays in
    // proportion: alpha 0.5 at opacity 0.8 gives 0.4.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

void expectNear(const QColor& drawn, const QColor& wanted)
{
    // On a scale of 0 to 1, 0.01 is about two and a half steps of an 8-bit channel: room for
    // rounding, yet far too little to confuse 0.8 with 0.92.
    EXPECT_NEAR(drawn.redF(), wanted.redF(), 0.01);
    EXPECT_NEAR(drawn.greenF(), wanted.greenF(), 0.01);
    EXPECT_NEAR(drawn.blueF(), wanted.blueF(), 0.01);
    EXPECT_NEAR(drawn.alphaF(), wanted.alphaF(), 0.01);
}

void hover(FormatTile& tile, bool inside)
{
    if (inside) {
        // sendEvent() returns only after the tile has handled the event, so the event can live on
        // the stack and the caller can check the tile straight away.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&tile, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &leave);
    }
}

class FormatTileTest : public test::CurrentThemeTest {};

TEST_F(FormatTileTest, FillsByStateGlassAndPointer)
{
    struct Case {
        bool glass;
        bool selected;
        bool inside;
        // A function rather than a colour, because the table is built before the loop installs
        // each case's theme; resolving here would read the theme of the moment.
        std::function<QColor()> fill;
    };
    // In these rows a selected tile keeps one fill whatever the glass or the pointer, and the
    // pointer matters only to an unselected tile without glass, which goes from 0.8 to full
    // opacity.
    const Case cases[] = {
        {false, true, false, [] { return withAlpha(Theme::text().resolve(), 0.92); }},
        {false, true, true, [] { return withAlpha(Theme::text().resolve(), 0.92); }},
        {true, true, true, [] { return withAlpha(Theme::text().resolve(), 0.92); }},
        {false, false, false, [] { return withAlpha(Theme::elevated().resolve(), 0.8); }},
        {false, false, true, [] { return Theme::elevated().resolve(); }},
        {true, false, false, [] { return Theme::glassFill().resolve(); }},
        {true, false, true, [] { return Theme::glassFill().resolve(); }},
    };
    for (const Case& c : cases) {
        ThemeSpec theme = plainTheme();
        theme.glass = c.glass;
        use(theme);
        FormatTile tile(QStringLiteral("JPEG"), c.selected, {});
        hover(tile, c.inside);
        SCOPED_TRACE(testing::Message() << "glass " << c.glass << " selected " << c.selected << " inside " << c.inside);
        expectNear(tile.targetFill(), c.fill());
    }
}

TEST_F(FormatTileTest, TheSelectedTileIsMediumInThePaneColourAndTheOthersRegularInTheText)
{
    use(plainTheme());
    FormatTile tile(QStringLiteral("PNG"), false, {});
    EXPECT_EQ(tile.ink(), Theme::text().resolve());
    EXPECT_EQ(tile.titleFont().weight(), QFont::Normal);
    // The same tile is changed in place, so ink and weight have to follow the setter and not just
    // the constructor's argument.
    tile.setSelected(true);
    EXPECT_TRUE(tile.isSelected());
    EXPECT_EQ(tile.ink(), Theme::pane().resolve());
    EXPECT_EQ(tile.titleFont().weight(), QFont::Medium);
    // Hidden, a change lands at once.
    expectNear(tile.fill(), withAlpha(Theme::text().resolve(), 0.92));
    EXPECT_GE(tile.sizeHint().height(), 40);
}

TEST_F(FormatTileTest, EveryClickRunsTheActionAndNeverChangesTheSelectionItself)
{
    int runs = 0;
    FormatTile tile(QStringLiteral("WebP"), true, [&runs] { ++runs; });
    tile.resize(120, 40);
    tile.show();
    QTest::mouseClick(&tile, Qt::LeftButton);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(tile.isSelected());
    tile.setSelected(false);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(tile.isSelected());
    // Qt gives no mouse clicks to a disabled widget, so the count stays at 3.
    tile.setEnabled(false);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(runs, 3);
}

TEST_F(FormatTileTest, TheTitleIsShownAsGivenUnderThePseudoLanguage)
{
    // Format names stay as written, whatever a translation might hold.
    PseudoBundle pseudo;
    // Installed before the tile is made, so a title looked up for translation during construction
    // would already be affected.
    pseudo.install();
    FormatTile tile(QStringLiteral("JPEG"), false, {});
    EXPECT_EQ(tile.text(), QStringLiteral("JPEG"));
}

} // namespace
} // namespace tarnwick
