#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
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

    void make(bool withZoom)
    {
        lights = new WindowLights([this] { ++closes; }, [this] { ++minimises; },
                                  withZoom ? WindowLights::Action([this] { ++zooms; }) : WindowLights::Action(),
                                  &window);
        lights->move(20, 20);
        window.show();
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        settle();
        away();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    void away()
    {
        QTest::mouseMove(window.windowHandle(), QPoint(190, 55));
        settle();
    }

    QPoint centre(int light) const { return lights->mapTo(&window, QPoint(7 + 23 * light, 7)); }

    // The colour a light shows off its centre, where no glyph lies, and at
    // its centre.
    QColor edgeOf(int light) { return pixel(centre(light) + QPoint(-4, -4)); }
    QColor middleOf(int light) { return pixel(centre(light)); }
    QColor pixel(QPoint at) { return window.grab().toImage().pixelColor(at); }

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

TEST_F(WindowLightsTest, AnInactiveWindowShowsGreyDotsUntilThePointerIsOverThem)
{
    make(true);
    ASSERT_FALSE(window.isActiveWindow());
    EXPECT_FALSE(lights->isLit());
    const QColor grey = edgeOf(WindowLights::close);
    for (const int light : {0, 1, 2}) {
        EXPECT_TRUE(near(edgeOf(light), grey)) << light;
        EXPECT_FALSE(near(edgeOf(light), WindowLights::litLook(WindowLights::Light(light)).fill, 30)) << light;
        EXPECT_TRUE(near(middleOf(light), edgeOf(light))) << "no glyph: " << light;
    }

    QTest::mouseMove(window.windowHandle(), centre(WindowLights::minimize));
    settle();
    EXPECT_TRUE(lights->isHovered());
    for (const int light : {0, 1, 2}) {
        const QColor fill = WindowLights::litLook(WindowLights::Light(light)).fill;
        EXPECT_TRUE(near(edgeOf(light), fill)) << light << " " << edgeOf(light).name().toStdString() << " " << fill.name().toStdString();
        EXPECT_LT(middleOf(light).lightness(), fill.lightness() - 40) << "the glyph shows: " << light;
    }
    away();
    EXPECT_TRUE(near(edgeOf(WindowLights::zoom), grey));

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::close));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::minimize));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::zoom));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(minimises, 1);
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(lights->button(WindowLights::close)->toolTip(), "Close");
}

TEST_F(WindowLightsTest, AnActiveWindowIsLitWithoutGlyphs)
{
    make(true);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    EXPECT_TRUE(lights->isLit());
    const QColor fill = WindowLights::litLook(WindowLights::close).fill;
    EXPECT_TRUE(near(edgeOf(WindowLights::close), fill));
    EXPECT_TRUE(near(middleOf(WindowLights::close), fill)) << "no glyph without the pointer";
}

TEST_F(WindowLightsTest, WithoutAZoomActionTheThirdLightIsAnInertGreyDot)
{
    make(false);
    EXPECT_EQ(lights->button(WindowLights::zoom), nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseMove(window.windowHandle(), centre(WindowLights::zoom));
    settle();
    const QColor lit = WindowLights::litLook(WindowLights::zoom).fill;
    EXPECT_FALSE(near(edgeOf(WindowLights::zoom), lit, 30));
    EXPECT_TRUE(near(middleOf(WindowLights::zoom), edgeOf(WindowLights::zoom))) << "no glyph";
    EXPECT_TRUE(near(edgeOf(WindowLights::close), WindowLights::litLook(WindowLights::close).fill));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre(WindowLights::zoom));
    settle();
    EXPECT_EQ(zooms + closes + minimises, 0);
}

} // namespace
} // namespace tarnwick
