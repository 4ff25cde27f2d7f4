/*
 * Renders the module outline and the focus glow into transparent images and checks their pixels,
 * after putting a known theme in force. The fixture's look() picks scheme, flatness and glass;
 * ModuleEdge turns these into one of four looks, and FocusGlow draws nothing on glass. The same
 * widget is drawn again after a theme change without being rebuilt, so it must take up the theme
 * as it paints. The last test lays both over a button and clicks through them.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/chrome/FocusGlow.h"
#include "ui/chrome/ModuleEdge.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tarnwick {
namespace {

class ModuleEdgeTest : public test::CurrentThemeTest {
protected:
    // Both schemes get the same stroke, so a test can expect one colour whichever is on. The
    // stroke is mostly blue and the accent mostly red, which tells them apart in a pixel.
    void look(bool dark, bool flat, bool glass)
    {
        ThemeSpec theme = plainTheme();
        theme.flat = flat;
        theme.glass = glass;
        theme.dark.stroke = 0x3080F0;
        theme.light.stroke = 0x3080F0;
        theme.accent = 0xE02020;
        use(theme);
        Theme::setDark(dark);
    }

    // What the widget paints by itself, over nothing.
    static QImage drawnBy(QWidget& widget)
    {
        // A new QImage holds undefined pixels, so it is cleared first. DrawChildren alone leaves
        // out the window background, which would otherwise fill the bare parts the tests look for.
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
};

TEST_F(ModuleEdgeTest, TheLookFollowsTheSchemeFlatnessAndGlass)
{
    using Look = ModuleEdge::Look;
    struct Case {
        bool dark, flat, glass;
        Look look;
        double hairline;
    };
    // All eight combinations. On glass, flat gives highlightLine in either scheme; dark without
    // flat gives litRim, light glass without flat gives bevel, and the rest give strokeLine. The
    // hairline depends on glass alone: 0.05 with it, 0.08 without.
    const Case cases[] = {
        {true, false, false, Look::litRim, 0.08},     {true, false, true, Look::litRim, 0.05},
        {true, true, true, Look::highlightLine, 0.05}, {false, true, true, Look::highlightLine, 0.05},
        {false, false, true, Look::bevel, 0.05},      {true, true, false, Look::strokeLine, 0.08},
        {false, true, false, Look::strokeLine, 0.08}, {false, false, false, Look::strokeLine, 0.08},
    };
    for (const Case& c : cases) {
        look(c.dark, c.flat, c.glass);
        EXPECT_EQ(ModuleEdge::look(c.dark), c.look) << c.dark << c.flat << c.glass;
        EXPECT_EQ(ModuleEdge::hairline(), c.hairline);
    }
}

TEST_F(ModuleEdgeTest, LinesLieInsideTheOutline)
{
    look(false, true, false);
    ModuleEdge edge(10);
    edge.resize(200, 100);
    QImage drawn = drawnBy(edge);
    // The stroke's pixel column is the first inside the edge; the middle is bare.
    EXPECT_EQ(drawn.pixelColor(0, 50).rgb() & 0xFFFFFF, 0x3080F0u);
    EXPECT_EQ(qAlpha(drawn.pixel(1, 50)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(100, 50)), 0);

    // The light bevel: a faint dark line outside a bright one.
    look(false, false, true);
    drawn = drawnBy(edge);
    const QColor outer = drawn.pixelColor(0, 50);
    const QColor inner = drawn.pixelColor(1, 50);
    EXPECT_LT(outer.alpha(), 40);
    EXPECT_EQ(inner.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(inner.alpha(), 150);
    // Brightest at the top.
    EXPECT_GT(drawn.pixelColor(100, 1).alpha(), drawn.pixelColor(100, 98).alpha());
}

// Any part repainted alone looks as it does in the whole: the lines, the
// corners and the bare middle, in every look.
TEST_F(ModuleEdgeTest, APartRepaintedAloneIsThatPartOfTheWhole)
{
    const QRect parts[] = {
        {40, 30, 120, 40},  // the bare middle
        {40, 0, 120, 6},    // across the top lines
        {0, 0, 14, 14},     // a corner
        {186, 86, 14, 14},  // the opposite corner
        {3, 13, 20, 74},    // just inside the left lines, below the corner
        {12, 2, 30, 30},    // reaching the top lines from inside
        {3, 3, 6, 6},       // where the corner's curve runs, inside the straight lines
    };
    struct Look {
        bool dark, flat, glass;
    };
    for (const Look& scheme : {Look{true, false, false}, Look{true, false, true}, Look{false, false, true},
                               Look{false, true, true}, Look{false, true, false}}) {
        look(scheme.dark, scheme.flat, scheme.glass);
        ModuleEdge edge(12);
        edge.resize(200, 100);
        const QImage whole = drawnBy(edge);
        for (const QRect& part : parts) {
            SCOPED_TRACE(testing::Message() << scheme.dark << scheme.flat << scheme.glass << " part at " << part.x()
                                            << "," << part.y());
            QImage alone(edge.size(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            // render() puts the top left of the source region at the target offset, so passing
            // part.topLeft() lands the part at its own place and the same rectangle can be
            // compared in both images.
            edge.render(&alone, part.topLeft(), QRegion(part), QWidget::DrawChildren);
            EXPECT_EQ(alone.copy(part), whole.copy(part));
        }
    }
}

TEST_F(ModuleEdgeTest, TheFocusGlowRampsInFromTheTop)
{
    look(false, false, false);
    // The module's height plus 12 is the height of the glow's frame, and the ramp takes 16 of it:
    // 300 gives 16 / 312. For 3.9 that would be 16 / 15.9, so the result stops at 1.
    EXPECT_DOUBLE_EQ(FocusGlow::rampEnd(300), 16.0 / 312);
    EXPECT_DOUBLE_EQ(FocusGlow::rampEnd(3.9), 1);
    EXPECT_DOUBLE_EQ(FocusGlow::rampEnd(-11.5), 1);
    // A copy of the theme in force, so only the style differs; it lengthens the ramp from 16 to
    // 20.
    ThemeSpec instrument = ThemeStore::shared().current();
    instrument.style = ThemeStyle::instrument;
    use(instrument);
    EXPECT_DOUBLE_EQ(FocusGlow::rampEnd(300), 20.0 / 312);
    // The frame reaches 12 further on the left, the right and below but keeps the top: x 100 - 12
    // = 88, width 400 + 24 = 424, height 300 + 12 = 312.
    EXPECT_EQ(FocusGlow::frameFor(QRect(100, 66, 400, 300)), QRect(88, 66, 424, 312));
}

TEST_F(ModuleEdgeTest, TheFocusGlowShowsOnlyWithoutGlass)
{
    look(true, false, false);
    FocusGlow glow(10);
    // The frame of a 400 by 300 module, so the module's left side runs at x = 12 and its bottom at
    // y = 300.
    glow.resize(424, 312);
    QImage drawn = drawnBy(glow);
    // Along the sides and the bottom, none at the top.
    EXPECT_GT(qAlpha(drawn.pixel(12, 200)), 20);
    EXPECT_GT(qAlpha(drawn.pixel(212, 300)), 20);
    EXPECT_EQ(qAlpha(drawn.pixel(12, 0)), 0);
    EXPECT_GT(drawn.pixelColor(12, 200).red(), drawn.pixelColor(12, 200).blue());

    look(true, false, true);
    drawn = drawnBy(glow);
    for (const QPoint at : {QPoint(12, 200), QPoint(212, 300)})
        EXPECT_EQ(qAlpha(drawn.pixel(at)), 0);
}

TEST_F(ModuleEdgeTest, ClicksPassThroughEdgeAndGlow)
{
    look(false, false, false);
    QWidget window;
    window.resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("Under"), &window);
    button->setGeometry(50, 50, 200, 100);
    // Later children lie above earlier ones, so edge and glow both cover the button at the clicked
    // point.
    auto* edge = new ModuleEdge(10, &window);
    edge->setGeometry(50, 50, 200, 100);
    auto* glow = new FocusGlow(10, &window);
    glow->setGeometry(FocusGlow::frameFor(QRect(50, 50, 200, 100)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
    settle();
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(150, 100));
    settle();
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
} // namespace tarnwick
