/*
 * Checks the strip painted behind a title bar: the plain theme base without glass, and with glass
 * the top 66 rows of a backdrop picture and a light picture made for the whole window's size. Each
 * test starts from a light glass theme with no lit pane, then changes the theme, the window size
 * or LitPaneFrame and compares the strip's pictures, its fade state or its counters of draws and
 * paints. A theme or size change is read after settle, while a new lit pane starts or skips its
 * fade within the set call itself.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/chrome/TitlebarBackdrop.h"

#include <QCoreApplication>
#include <QTest>

namespace tarnwick {
namespace {

// A title strip across the top of an 800 × 600 window.
class TitlebarBackdropTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        // The lit pane is static state shared by the tests, so one left over would put a light
        // into the strip's first draw.
        LitPaneFrame::set(std::nullopt);
        theme = plainTheme();
        theme.light.base = 0xDDEEFF;
        theme.glass = true;
        use(theme);
        Theme::setDark(false);
        window.resize(800, 600);
        strip = new TitlebarBackdrop(&window);
        strip->setGeometry(0, 0, 800, 66);
        // The tests resize just the window from here on, so the strip has to learn the new size
        // through this tie.
        strip->attach(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        settle();
    }

    void TearDown() override
    {
        LitPaneFrame::set(std::nullopt);
        test::CurrentThemeTest::TearDown();
    }

    // The edited spec takes effect through use, and settling here keeps the redraw it causes out
    // of counts read later.
    void glassOff()
    {
        theme.glass = false;
        use(theme);
        settle();
    }

    // Lets a running fade end.
    static void waitForFade() { test::runEventLoop(std::chrono::milliseconds(TitlebarBackdrop::kFadeMs + 150)); }

    // Work done in one pass may post more for the next, hence three. It waits for no time to pass,
    // so a fade needs waitForFade instead.
    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    ThemeSpec theme;
    QWidget window;
    // Owned by window, its parent.
    TitlebarBackdrop* strip = nullptr;
};

TEST_F(TitlebarBackdropTest, WithoutGlassItShowsTheBaseAndIgnoresLightAndResizes)
{
    glassOff();
    EXPECT_EQ(strip->grab().toImage().pixelColor(400, 30), QColor(0xDDEEFF));
    EXPECT_TRUE(strip->backdropStrip().isNull());
    EXPECT_TRUE(strip->lightStrip().isNull());
    const int draws = strip->draws();
    LitPaneFrame::set(QRectF(0, 66, 400, 500));
    window.resize(900, 650);
    settle();
    EXPECT_EQ(strip->draws(), draws);
    EXPECT_TRUE(strip->lightStrip().isNull());
}

TEST_F(TitlebarBackdropTest, OnGlassItShowsTheTopOfBothPictures)
{
    LitPaneFrame::set(QRectF(0, 66, 400, 500));
    settle();
    EXPECT_EQ(strip->backdropStrip(), GlassBackdrop::titlebarStrip(false, 800, 600, 66));
    EXPECT_EQ(strip->lightStrip(), GlassFocusLight::titlebarStrip(false, 800, 600, 66));
    // Two null pictures would also compare equal, so this gives the check above its meaning.
    EXPECT_FALSE(strip->lightStrip().isNull());
    // A resize of the window takes the pictures for the new size.
    const int draws = strip->draws();
    window.resize(1000, 700);
    settle();
    EXPECT_GT(strip->draws(), draws);
    EXPECT_EQ(strip->backdropStrip(), GlassBackdrop::titlebarStrip(false, 1000, 700, 66));
}

TEST_F(TitlebarBackdropTest, OnlyJumpsAndComingsAndGoingsFade)
{
    struct Case {
        std::optional<QRectF> before;
        std::optional<QRectF> after;
        bool fades;
    };
    // The left edge decides these cases: 300 to 330 moves 30 and does not fade, 300 to 340.5 moves
    // 40.5 and does.
    const QRectF atZero(0, 66, 400, 500);
    const QRectF at640(640, 66, 400, 500);
    const QRectF at300(300, 66, 400, 500);
    const QRectF at330(330, 66, 400, 500);
    const Case cases[] = {
        {atZero, at640, true},       {at300, at330, false},
        {at300, QRectF(340.5, 0, 10, 10), true}, {std::nullopt, atZero, true},
        {atZero, std::nullopt, true}, {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitlebarBackdrop::animates(c.before, c.after), c.fades);

    // In the strip itself: the first lit pane fades in.
    LitPaneFrame::set(atZero);
    EXPECT_TRUE(strip->lightFading());
    waitForFade();
    EXPECT_FALSE(strip->lightFading());
    LitPaneFrame::set(at640);
    EXPECT_TRUE(strip->lightFading());
    waitForFade();
    // From 640 to 670 is a move of 30, so the light follows without a fade.
    LitPaneFrame::set(QRectF(670, 66, 400, 500));
    EXPECT_FALSE(strip->lightFading());
    // A lit pane that goes away fades out.
    LitPaneFrame::set(std::nullopt);
    EXPECT_TRUE(strip->lightFading());
    waitForFade();
    EXPECT_TRUE(strip->lightStrip().isNull());
}

TEST_F(TitlebarBackdropTest, AThemeChangeDrawsAnewAlsoWithoutGlass)
{
    glassOff();
    const int draws = strip->draws();
    theme.light.base = 0x112233;
    use(theme);
    settle();
    EXPECT_GT(strip->draws(), draws);
    EXPECT_EQ(strip->grab().toImage().pixelColor(400, 30), QColor(0x112233));
}

TEST_F(TitlebarBackdropTest, AtRestItPaintsNoMore)
{
    LitPaneFrame::set(QRectF(0, 66, 400, 500));
    // A fade paints frame after frame, so it must be over before the counts are taken.
    waitForFade();
    settle();
    const int paints = strip->paints();
    const int draws = strip->draws();
    test::runEventLoop(std::chrono::milliseconds(400));
    EXPECT_EQ(strip->paints(), paints);
    EXPECT_EQ(strip->draws(), draws);
}

} // namespace
} // namespace tarnwick
