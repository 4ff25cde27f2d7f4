/*
 * Checks BackdropBlur and FrostedGlass pixel by pixel over a scene whose colours tell where each
 * pixel came from: red and blue lie beneath the glass, green above it. A test changes a value,
 * lets the event loop settle, then reads the picture together with the filterRuns() and maskRuns()
 * counters. The counters show whether work was repeated or spared, which the picture alone can't
 * tell. The later tests switch the theme with use() and look at a grab of the frosted glass, or at
 * the look chosen for a scroll edge.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/BackdropBlur.h"
#include "ui/kit/FrostedGlass.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

// Paints its left half red and its right half blue, and counts presses.
class Halves : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        // Taking the rest of the width, not half of it again, also covers the last column when the
        // width is odd.
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// Paints itself green: it lies above the glass, so the glass never shows it.
class Above : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::green); }
};

// A window holding the halves, a glass over them and a green patch over the
// glass; the glass sits over both halves.
class BackdropBlurTest : public test::CurrentThemeTest {
protected:
    // Children stack in the order they are made: halves, glass, patch. The glass spans x 100 to
    // 300 of the window, so the seam at 200 lies at x = 100 in the glass, and the patch covers x
    // 80 to 120 in its upper 30 rows. The window owns all three.
    void SetUp() override
    {
        window.resize(400, 200);
        halves = new Halves(&window);
        halves->setGeometry(0, 0, 400, 200);
        blur = new BackdropBlur(8, 1.0, &window);
        blur->setGeometry(100, 50, 200, 60);
        above = new Above(&window);
        above->setGeometry(180, 40, 40, 40);
        window.show();
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    // Takes a point in the glass's own logical coordinates and scales it to the picture's pixels:
    // at a ratio of 2, (5, 30) reads pixel (10, 60).
    QColor at(double x, double y) const
    {
        const QImage& picture = blur->picture();
        const double ratio = picture.devicePixelRatio();
        return picture.pixelColor(int(x * ratio), int(y * ratio));
    }

    QWidget window;
    Halves* halves = nullptr;
    BackdropBlur* blur = nullptr;
    Above* above = nullptr;
};

TEST_F(BackdropBlurTest, ItBlursWhatLiesBeneathButNeitherItselfNorWhatIsAbove)
{
    // The scene has gone through several turns of the event loop by now, yet the picture may have
    // been computed only once.
    ASSERT_EQ(blur->filterRuns(), 1);
    ASSERT_FALSE(blur->picture().isNull());
    // Far from the seam the halves show as they are; across it they mix.
    EXPECT_GT(at(5, 30).red(), 240);
    EXPECT_LT(at(5, 30).blue(), 15);
    EXPECT_GT(at(195, 30).blue(), 240);
    // In the middle of the seam red and blue weigh the same, so each comes to about half of 255.
    const QColor seam = at(100, 30);
    EXPECT_NEAR(seam.red(), 128, 12);
    EXPECT_NEAR(seam.blue(), 128, 12);
    // The green patch above it never reaches the picture.
    for (int x = 0; x < 200; x += 5)
        for (int y = 0; y < 60; y += 5)
            EXPECT_LT(at(x, y).green(), 10) << x << "," << y;
}

TEST_F(BackdropBlurTest, ItsEdgesAreNeitherDarkenedNorThinned)
{
    // A blur that took in empty space beyond the border would lose alpha or brightness in the
    // corners. The left corners are red and the right ones blue, so the stronger of the two
    // channels fits both.
    for (const QPointF point : {QPointF(0, 0), QPointF(0, 59), QPointF(199, 0), QPointF(199, 59)}) {
        const QColor color = at(point.x(), point.y());
        EXPECT_EQ(color.alpha(), 255);
        EXPECT_GT(std::max(color.red(), color.blue()), 240) << point.x() << "," << point.y();
    }
}

TEST_F(BackdropBlurTest, AnUpdateWithTheSameValuesRecomputesNothing)
{
    const int filters = blur->filterRuns();
    const int masks = blur->maskRuns();
    // These are the values the glass was made with in SetUp(), so neither counter may move.
    blur->update(8, std::nullopt, 1.0);
    settle();
    EXPECT_EQ(blur->filterRuns(), filters);
    EXPECT_EQ(blur->maskRuns(), masks);

    blur->update(12, std::nullopt, 1.0);
    settle();
    EXPECT_EQ(blur->filterRuns(), filters + 1);
    blur->update(12, std::nullopt, 0.5);
    settle();
    EXPECT_EQ(blur->filterRuns(), filters + 2);
    // A number that is not one always differs.
    blur->update(std::numeric_limits<double>::quiet_NaN(), std::nullopt, 0.5);
    settle();
    blur->update(std::numeric_limits<double>::quiet_NaN(), std::nullopt, 0.5);
    settle();
    // NaN compares unequal even to itself, so each of the two updates filters once more: 2 + 2 =
    // 4.
    EXPECT_EQ(blur->filterRuns(), filters + 4);
    // The fade edge was left unset in every update so far, so no mask had to be made.
    EXPECT_EQ(blur->maskRuns(), masks);

    // So does the geometry, and a word that what lies beneath changed.
    blur->setGeometry(100, 50, 180, 60);
    settle();
    EXPECT_EQ(blur->filterRuns(), filters + 5);
    // Two notices in the same turn of the event loop are merged into one run, which takes the
    // count from 5 to 6.
    blur->backdropChanged();
    blur->backdropChanged();
    settle();
    EXPECT_EQ(blur->filterRuns(), filters + 6);
}

TEST_F(BackdropBlurTest, TheFadeMaskFollowsItsEdgeWithoutFilteringAgain)
{
    const int filters = blur->filterRuns();
    blur->update(8, HorizontalEdge::leading, 1.0);
    settle();
    EXPECT_EQ(blur->maskRuns(), 1);
    EXPECT_EQ(blur->filterRuns(), filters);
    // Over the 200 wide glass the opacity falls evenly from the leading to the trailing side:
    // nearly 255 at x = 1, half at 100, nearly 0 at 198.
    EXPECT_GT(at(1, 30).alpha(), 245);
    EXPECT_LT(at(198, 30).alpha(), 10);
    EXPECT_NEAR(at(100, 30).alpha(), 128, 8);

    blur->update(8, HorizontalEdge::trailing, 1.0);
    settle();
    EXPECT_EQ(blur->maskRuns(), 2);
    EXPECT_LT(at(1, 30).alpha(), 10);
    EXPECT_GT(at(198, 30).alpha(), 245);

    blur->update(8, std::nullopt, 1.0);
    settle();
    // Taking the fade away counts as a mask run as well, and has to bring back full opacity on
    // both sides.
    EXPECT_EQ(blur->maskRuns(), 3);
    EXPECT_EQ(at(1, 30).alpha(), 255);
    EXPECT_EQ(at(198, 30).alpha(), 255);
    EXPECT_EQ(blur->filterRuns(), filters);
}

TEST_F(BackdropBlurTest, SaturationMovesColoursAwayFromOrTowardsTheirGrey)
{
    blur->update(8, std::nullopt, 0);
    settle();
    const QColor grey = at(5, 30);
    // With no saturation the three channels must agree, at about 0.2126 * 255 = 54 for pure red.
    EXPECT_NEAR(grey.red(), grey.green(), 1);
    EXPECT_NEAR(grey.green(), grey.blue(), 1);
    // Red's luminance share.
    EXPECT_NEAR(grey.red(), 0.2126 * 255, 3);
}

TEST_F(BackdropBlurTest, ClicksOverTheGlassReachWhatLiesBeneath)
{
    // The click goes to the native window, so Qt itself looks for the widget under the point. That
    // point lies within the glass and clear of the green patch; sending the click to the halves
    // directly would prove nothing.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(120, 100));
    settle();
    EXPECT_EQ(halves->presses, 1);
}

TEST_F(BackdropBlurTest, ASolidFrostedGlassIsThePaneColourUnlessTheThemeIsGlass)
{
    ThemeSpec theme = plainTheme();
    theme.glass = false;
    use(theme);
    auto* glass = new FrostedGlass(&window);
    // Lies below the glass made in SetUp(), which ends at y = 110, so the two do not overlap.
    glass->setGeometry(100, 120, 200, 60);
    glass->setLook({.tint = QColor(255, 255, 255, 100), .solid = true, .saturation = 1.4});
    glass->show();
    settle();
    EXPECT_FALSE(glass->showsBlur());
    EXPECT_EQ(glass->filterRuns(), 0);
    QColor pane = Theme::pane().resolve();
    // The solid pane is expected to be opaque whatever alpha the theme's colour carries, and
    // without a trace of the tint.
    pane.setAlpha(255);
    EXPECT_EQ(glass->grab().toImage().pixelColor(100, 30), pane);

    // Not solid: the blur with the tint over it.
    glass->setLook({.tint = QColor(255, 255, 255, 100), .solid = false, .saturation = 1.4});
    settle();
    EXPECT_TRUE(glass->showsBlur());
    EXPECT_EQ(glass->filterRuns(), 1);

    // Solid on a glass theme still blurs.
    glass->setLook({.tint = QColor(255, 255, 255, 100), .solid = true, .saturation = 1.0});
    // The look is set while the theme is still a plain one, so the glass has to respond to the
    // theme change by itself.
    theme.glass = true;
    use(theme);
    settle();
    EXPECT_TRUE(glass->showsBlur());
    const QColor shown = glass->grab().toImage().pixelColor(10, 30);
    // Red beneath, a white tint over it.
    EXPECT_GT(shown.red(), 240);
    // White at alpha 100 covers about 39 percent, which lifts green from 0 to around 100 while red
    // stays near 255.
    EXPECT_GT(shown.green(), 60);
}

TEST_F(BackdropBlurTest, TheScrollEdgeSurfaceIsThereUnlessClearAndNotSolid)
{
    ThemeSpec theme = plainTheme();
    theme.glass = false;
    use(theme);
    const QColor tint(10, 20, 30, 40);
    // The first argument is clear, the second solid. Only clear without solid gives no surface;
    // solid is handed on into the look.
    EXPECT_EQ(scrollEdgeGlass(true, false, tint), std::nullopt);
    EXPECT_EQ(scrollEdgeGlass(true, true, tint), (FrostedGlass::Look{tint, true, 1.4}));
    EXPECT_EQ(scrollEdgeGlass(false, false, tint), (FrostedGlass::Look{tint, false, 1.4}));
    theme.glass = true;
    use(theme);
    // On a glass theme the saturation is 1.0 in place of the 1.4 expected above.
    EXPECT_EQ(scrollEdgeGlass(false, true, tint), (FrostedGlass::Look{tint, true, 1.0}));
}

} // namespace
} // namespace tarnwick
