/*
 * Draws toolbar rows and their islands and reads the pixels back to check fill, sheen, rim and
 * shadow, along with sizes, corner radii and clicks. There are two ways to the pixels: row builds
 * a real cluster on a grey window that at grabs, while island paints straight onto a transparent
 * image, where alpha tells a shadow from nothing. Both depend on the current theme, so a test that
 * edits the fixture's spec calls use before it builds or paints. The toolbar fill, the raised
 * colour and the ground all differ in both appearances, so a single pixel tells which one was
 * drawn.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/ToolbarCluster.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/chrome/ToolbarIsland.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace tarnwick {
namespace {

// Rows and islands on a window of a known ground.
class ToolbarClusterTest : public test::CurrentThemeTest {
protected:
    // Holds no alpha bits, whereas rgb() of a grabbed pixel does, so a comparison has to mask the
    // pixel with 0xFFFFFF first.
    static constexpr QRgb kGround = 0x808080;

    void SetUp() override
    {
        theme = plainTheme();
        theme.dark.toolbarFill = 0x203040;
        theme.light.toolbarFill = 0xC0D0E0;
        theme.dark.elevated = 0x402010;
        theme.light.elevated = 0xE0C0A0;
        use(theme);
        Theme::setDark(false);
        window.resize(300, 120);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, QColor(kGround));
        window.setPalette(ground);
        window.setAutoFillBackground(true);
    }

    // Builds and shows a row of three buttons that each add to runs. The window owns the row, and
    // since each row is put at the same place, a test that builds several deletes one before
    // making the next.
    ToolbarCluster* row(bool showsBackground, bool island)
    {
        auto* cluster = new ToolbarCluster(showsBackground, true, island, &window);
        for (int i = 0; i < 3; ++i)
            cluster->addControl(new ToolbarIconButton(QStringLiteral("plus"), QString(), [this] { ++runs; }));
        cluster->move(40, 40);
        // No layout holds the cluster, so it has to be given its size here.
        cluster->adjustSize();
        cluster->show();
        window.show();
        settle();
        return cluster;
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Takes a point of the window, not of the row, hence the mapTo in the callers.
    QColor at(QPoint point) { return window.grab().toImage().pixelColor(point); }

    // The island of a 100 × 36 rectangle, with room round it for shadows,
    // at twice the pixel density so that the rim's half-point strokes fill
    // whole pixels; read in points.
    struct Drawn {
        QImage image;
        QColor at(double x, double y) const { return image.pixelColor(int(x * 2), int(y * 2)); }
        int alphaAt(double x, double y) const { return at(x, y).alpha(); }
    };
    static Drawn island(bool dark)
    {
        QImage image(320, 192, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The island reaches from 30 to 130 across and from 30 to 66 down in a picture of 160 × 96
        // points, which leaves 30 points free on every side.
        ToolbarIsland::paint(painter, QRectF(30, 30, 100, 36), dark);
        painter.end();
        return {image};
    }

    ThemeSpec theme;
    QWidget window;
    int runs = 0;
};

TEST_F(ToolbarClusterTest, AnIslandWinsOverTheBackgroundAndAPlainRowIsClearAnd36High)
{
    ToolbarCluster* island = row(true, true);
    EXPECT_EQ(island->height(), 36);
    // Padding of 4 at both ends, three buttons of 32 and two gaps of 2 make 108. The gap sampled
    // below covers x 36 and 37, so x 37 meets no button.
    EXPECT_EQ(island->width(), 4 + 3 * 32 + 2 * 2 + 4);
    // Between two buttons, at the row's middle.
    const QPoint gap = island->mapTo(&window, QPoint(4 + 32 + 1, 18));
    EXPECT_EQ(at(gap).rgb(), Theme::toolbarFill().resolve().rgb());
    EXPECT_NE(at(gap).rgb(), Theme::elevated().resolve().rgb());
    delete island;

    ToolbarCluster* raised = row(true, false);
    EXPECT_EQ(at(raised->mapTo(&window, QPoint(4 + 32 + 1, 18))).rgb(), Theme::elevated().resolve().rgb());
    delete raised;

    ToolbarCluster* plain = row(false, false);
    EXPECT_EQ(plain->height(), 36);
    EXPECT_EQ(at(plain->mapTo(&window, QPoint(4 + 32 + 1, 18))).rgb() & 0xFFFFFF, kGround);
}

TEST_F(ToolbarClusterTest, TheCornersFollowTheStyle)
{
    // In each style the island's radius is the row's plus 4.
    const struct {
        ThemeStyle style;
        double island, row;
    } cases[] = {{ThemeStyle::instrument, 14, 10}, {ThemeStyle::teenage, 8, 4}, {ThemeStyle::classic, 10, 6},
                 {ThemeStyle::bauhaus, 10, 6}};
    for (const auto& each : cases) {
        theme.style = each.style;
        use(theme);
        EXPECT_EQ(ToolbarIsland::islandRadius(), each.island) << each.style.rawValue().toStdString();
        EXPECT_EQ(Theme::cornerRadius(), each.row) << each.style.rawValue().toStdString();
    }
}

TEST_F(ToolbarClusterTest, FlatThemesShowNoSheenRimOrShadowInEitherAppearance)
{
    theme.flat = true;
    use(theme);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const Drawn drawn = island(dark);
        const QColor fill = Theme::toolbarFill().resolve(dark);
        EXPECT_EQ(drawn.at(80, 48).rgb(), fill.rgb());
        // x 45 is 15 points in from the island's left edge, past the largest radius of 14, so the
        // corner's curve does not touch this pixel.
        EXPECT_EQ(drawn.at(45, 30).rgb(), fill.rgb()) << "no sheen or rim at the top";
        // Point 65.5 becomes pixel row 131, the last one inside an island that ends at point 66.
        EXPECT_EQ(drawn.at(80, 65.5).rgb(), fill.rgb());
        EXPECT_EQ(drawn.alphaAt(80, 67), 0) << "no shadow below";
        EXPECT_EQ(drawn.alphaAt(28, 48), 0) << "no shadow beside";
        EXPECT_TRUE(ToolbarIsland::reach(dark).isNull());
    }
}

TEST_F(ToolbarClusterTest, ThemesThatAreNotFlatShowTheVolumeInLightAndTheRimInDark)
{
    theme.flat = false;
    use(theme);
    // island takes the appearance as an argument, so Theme's own stays light throughout, and each
    // fill must be resolved for the same argument.
    const Drawn light = island(false);
    const QColor fill = Theme::toolbarFill().resolve(false);
    EXPECT_GT(light.at(80, 31).lightness(), fill.lightness() + 8) << "the sheen lights the top";
    EXPECT_LE(std::abs(light.at(80, 48).lightness() - fill.lightness()), 1) << "and is clear at the middle";
    EXPECT_GT(light.alphaAt(80, 69), 0) << "the shadows fall below";
    // As the left side is already expected to be true, this asks that the shadow 3 points below
    // the island be stronger than the one 6 points above it.
    EXPECT_EQ(light.alphaAt(80, 69) > 0, light.alphaAt(80, 24) < light.alphaAt(80, 69)) << "more below than above";

    const Drawn dark = island(true);
    const QColor darkFill = Theme::toolbarFill().resolve(true);
    EXPECT_GT(dark.at(45, 30).lightness(), darkFill.lightness() + 20) << "the rim lights the top edge";
    EXPECT_EQ(dark.at(80, 48).rgb(), darkFill.rgb());
    EXPECT_GT(dark.alphaAt(80, 68), 0) << "its shadow falls below";
}

TEST_F(ToolbarClusterTest, ClicksReachTheControlsThroughTheIslandAndTheirRims)
{
    theme.flat = false;
    use(theme);
    Theme::setDark(true);
    ToolbarCluster* island = row(false, true);
    // The cast is unchecked and holds because row adds nothing but icon buttons.
    auto* button = static_cast<ToolbarIconButton*>(island->layout()->itemAt(0)->widget());
    button->setOn(true);
    settle();
    // The rim's strongest light lies along the button's top edge.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, QPoint(5, 0)));
    // Row 27 is the last of a button 28 high, so this click falls on its bottom edge.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, QPoint(30, 27)));
    settle();
    // One run for each click; setOn by itself must not run the action, or this would be 3.
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace tarnwick
