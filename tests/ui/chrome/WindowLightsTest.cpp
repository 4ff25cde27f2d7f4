/*
 * Checks the close, minimise and zoom buttons of a window by clicking them and reading their
 * pixels, mostly while a second window holds the activation. Each test calls make first, which
 * builds the lights with or without a zoom action and parks the pointer away from them. Positions
 * come from centre, which counts places from the left and not buttons, so after setOrder the same
 * number can mean another button. Three counters tell which action ran.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/chrome/WindowLights.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace tarnwick {
namespace {

// Lights in a window that another window keeps inactive.
class WindowLightsTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        use(plainTheme());
        window.resize(200, 60);
        other.setGeometry(400, 400, 100, 100);
    }

    // Kept apart from SetUp because the zoom action is fixed at construction; an empty Action
    // means there is none.
    void make(bool withZoom)
    {
        lights = new WindowLights([this] { ++closes; }, [this] { ++minimises; },
                                  withZoom ? WindowLights::Action([this] { ++zooms; }) : WindowLights::Action(),
                                  &window);
        lights->move(20, 20);
        window.show();
        other.show();
        other.activateWindow();
        // Activation comes from the window system some time after the request, so it has to be
        // awaited before the inactive look can be read.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, int(test::kEventWait.count())));
        settle();
        away();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Also serves to end a hover: (190, 55) is well clear of the lights, whose last centre is at
    // (73, 27).
    void away()
    {
        QTest::mouseMove(window.windowHandle(), QPoint(190, 55));
        settle();
    }

    // Centres lie 23 apart, the first 7 in from the corner, so with the lights at (20, 20) place 2
    // is at x 20 + 7 + 46 = 73.
    QPoint centre(int light) const { return lights->mapTo(&window, QPoint(7 + 23 * light, 7)); }

    // The colour a light shows off its centre, where no glyph lies, and at
    // its centre.
    QColor edgeOf(int light) { return pixel(centre(light) + QPoint(-4, -4)); }
    QColor middleOf(int light) { return pixel(centre(light)); }
    QColor pixel(QPoint at) { return window.grab().toImage().pixelColor(at); }

    // Every channel must be within the tolerance by itself: a difference of 6 in one passes by
    // default, 7 does not. Alpha is not compared.
    static bool near(const QColor& a, const QColor& b, int tolerance = 6)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    QWidget window;
    QWidget other;
    WindowLights* lights = nullptr;
    int closes = 0, minimises = 0, zooms = 0;
};

TEST_F(WindowLightsTest, EveryButtonShowsItsGlyphDimWhileTheWindowIsInactiveAndClicksRunTheirActions)
{
    make(true);
    ASSERT_FALSE(window.isActiveWindow());
    EXPECT_FALSE(lights->isLit());
    // edgeOf samples 4 left of and 4 above the centre, about 5.7 away and so inside a disc of
    // radius 7. Close serves as the reference for the others.
    const QColor disc = edgeOf(WindowLights::close);
    for (const int light : {0, 1, 2}) {
        EXPECT_TRUE(near(edgeOf(light), disc)) << light;
        EXPECT_FALSE(near(edgeOf(light), QColor(0xff, 0x5f, 0x57), 30)) << "no traffic-light colour: " << light;
    }
    // The cross and the bar run through their buttons' middles, in an ink
    // apart from the disc.
    for (const int light : {0, 1})
        EXPECT_FALSE(near(middleOf(light), disc, 20)) << "the glyph shows: " << light;

    // The window is still inactive here, so the first click has to run its action and not merely
    // activate the window.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::close));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::minimize));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::zoom));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(minimises, 1);
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(lights->button(WindowLights::close)->toolTip(), "Close");
    EXPECT_EQ(lights->button(WindowLights::zoom)->toolTip(), "Maximize");
}

TEST_F(WindowLightsTest, ThePointerOverCloseTurnsItToTheDangerColour)
{
    make(true);
    // Read while the pointer is parked, as it is the colour the button must return to.
    const QColor resting = edgeOf(WindowLights::close);
    QTest::mouseMove(window.windowHandle(), centre(WindowLights::close));
    settle();
    EXPECT_TRUE(lights->isHovered());
    EXPECT_TRUE(near(edgeOf(WindowLights::close), Theme::danger(), 12)) << edgeOf(WindowLights::close).name().toStdString();
    EXPECT_TRUE(near(edgeOf(WindowLights::minimize), resting)) << "only the button under the pointer";
    away();
    EXPECT_TRUE(near(edgeOf(WindowLights::close), resting));
}

TEST_F(WindowLightsTest, TheOrderPlacesTheButtonsAndHidesTheOnesLeftOut)
{
    make(true);
    // Zoom is left out of the list, which must both hide it and shrink the row to two discs with
    // one space between.
    lights->setOrder({WindowLights::minimize, WindowLights::close});
    settle();
    EXPECT_EQ(lights->width(), 2 * WindowLights::kDiameter + WindowLights::kSpacing);
    EXPECT_FALSE(lights->button(WindowLights::zoom)->isVisible());
    // Close now stands second.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(0));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(minimises, 1);
    EXPECT_EQ(zooms, 0);
}

TEST_F(WindowLightsTest, WithoutAZoomActionTheThirdPlaceIsAnInertDisc)
{
    make(false);
    // The lookup gives null for a button that does not exist, so callers must check it.
    EXPECT_EQ(lights->button(WindowLights::zoom), nullptr);
    // Unlike the other tests, this one makes the window active and hovers the disc, so the missing
    // glyph is not owed to an inactive window or an absent pointer.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    QTest::mouseMove(window.windowHandle(), centre(WindowLights::zoom));
    settle();
    EXPECT_TRUE(near(middleOf(WindowLights::zoom), edgeOf(WindowLights::zoom))) << "no glyph";
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::zoom));
    settle();
    // The counters only grow, so a sum of zero means that no action ran at all.
    EXPECT_EQ(zooms + closes + minimises, 0);
}

} // namespace
} // namespace tarnwick
