#include "core/theme/ThemeFixture.h"
#include "ui/kit/LitRim.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class LitRimTest : public test::CurrentThemeTest {
protected:
    // The rim of a `width` × `height` rectangle drawn at twice the pixel
    // density, so that its half-point strokes fill whole pixels.
    static QImage rim(int width, int height, double hairline)
    {
        QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        litRim(painter, QRectF(0, 0, width, height), 6, Qt::white, 1, hairline);
        return image;
    }

    // The opacity at a point, in points.
    static double alphaAt(const QImage& image, double x, double y)
    {
        return qAlpha(image.pixel(int(x * 2), int(y * 2))) / 255.0;
    }
};

TEST_F(LitRimTest, TheRampsTurnWhereTheSizeSays)
{
    struct Case {
        QSizeF size;
        double topFade, bottomStart, sideA, sideB;
    };
    for (const Case& each : {
             Case{{300, 200}, 0.3, 0.76, 0.4, 0.4},
             Case{{1000, 30}, 0.6, 0.45, 0.16, 0.74},
             Case{{500, 1}, 0.6, 0.45, 0.32, 0.48},
             Case{{100, 0.5}, 0.6, 0.45, 0.4, 0.4},
             Case{{0, 0}, 0.6, 0.45, 0.4, 0.4},
         }) {
        const LitRimStops stops = litRimStops(each.size);
        EXPECT_NEAR(stops.topFade, each.topFade, 1e-9) << each.size.width() << "×" << each.size.height();
        EXPECT_NEAR(stops.bottomStart, each.bottomStart, 1e-9) << each.size.width() << "×" << each.size.height();
        EXPECT_NEAR(stops.sideA, each.sideA, 1e-9) << each.size.width() << "×" << each.size.height();
        EXPECT_NEAR(stops.sideB, each.sideB, 1e-9) << each.size.width() << "×" << each.size.height();
    }
}

TEST_F(LitRimTest, TheTopLightLeadsTheBottomOneTrailsAndTheHairlineIsOnlyThereWhenAsked)
{
    const QImage lit = rim(300, 200, 0);
    // The top edge: strongest at the leading corner's end of the straight part.
    EXPECT_GT(alphaAt(lit, 20, 0), alphaAt(lit, 150, 0));
    EXPECT_GT(alphaAt(lit, 150, 0), 0);
    // The bottom edge shows only towards the trailing end.
    EXPECT_EQ(alphaAt(lit, 50, 199.9), 0);
    EXPECT_GT(alphaAt(lit, 280, 199.9), 0);
    // Halfway down the sides neither light reaches, nor does any hairline.
    EXPECT_EQ(alphaAt(lit, 0, 100), 0);
    EXPECT_EQ(alphaAt(lit, 299.9, 100), 0);
    // Inside the shape nothing is drawn.
    EXPECT_EQ(alphaAt(lit, 150, 100), 0);

    const QImage outlined = rim(300, 200, 0.08);
    EXPECT_NEAR(alphaAt(outlined, 0, 100), 0.08, 0.01);
    EXPECT_NEAR(alphaAt(outlined, 299.9, 100), 0.08, 0.01);
}

// The lights are drawn in bands along the top and bottom edges: wherever
// the rectangle lies on the surface, at one or two pixels a point, its rim
// is the same pixels, and the side edges light up where the ramps reach.
TEST_F(LitRimTest, TheRimIsTheSameWhereverTheRectangleLies)
{
    for (const double ratio : {1.0, 2.0}) {
        // A short rectangle's ramps turn between pixels.
        for (const QSizeF size : {QSizeF(300, 200), QSizeF(300, 73)}) {
            const auto drawn = [&](QPointF at) {
                QImage image(int(400 * ratio), int(300 * ratio), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                litRim(painter, QRectF(at, size), 6, Qt::white, 1, 0);
                painter.end();
                return image.copy(QRect((at * ratio).toPoint(), (size * ratio).toSize()));
            };
            const QImage origin = drawn({0, 0});
            for (const QPointF at : {QPointF(0, 37), QPointF(53, 11), QPointF(100, 99)})
                EXPECT_EQ(drawn(at), origin) << ratio << " at " << at.x() << "," << at.y() << " of "
                                             << size.height();
        }
        QImage origin(int(300 * ratio), int(200 * ratio), QImage::Format_ARGB32_Premultiplied);
        origin.setDevicePixelRatio(ratio);
        origin.fill(Qt::transparent);
        QPainter painter(&origin);
        litRim(painter, QRectF(0, 0, 300, 200), 6, Qt::white, 1, 0);
        painter.end();
        // The top light runs down the leading side until the ramp ends (60
        // points on a tall rectangle), the lower light up the trailing side.
        const auto alpha = [&](double x, double y) { return qAlpha(origin.pixel(int(x * ratio), int(y * ratio))); };
        EXPECT_GT(alpha(0, 30), 0) << ratio;
        EXPECT_EQ(alpha(0, 100), 0) << ratio;
        EXPECT_GT(alpha(299.9, 190), 0) << ratio;
    }
}

// A painter clipped to a part draws that part as the whole rim has it: in
// either band, across one into the middle, in the bare middle, and in a
// rectangle that does not start at the origin.
TEST_F(LitRimTest, AClippedPartIsThatPartOfTheWholeRim)
{
    const QRectF rect(20, 10, 300, 200);
    const QRect parts[] = {{40, 12, 120, 20}, {250, 195, 70, 15}, {20, 50, 300, 60},
                           {100, 100, 50, 20}, {0, 0, 340, 230}, {300, 150, 30, 50}};
    for (const double ratio : {1.0, 2.0}) {
        const auto drawn = [&](const QRect& clip) {
            QImage image(int(340 * ratio), int(230 * ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            if (!clip.isNull())
                painter.setClipRect(clip);
            litRim(painter, rect, 6, Qt::white, 1, 0.5);
            painter.end();
            return image;
        };
        const QImage whole = drawn({});
        for (const QRect& part : parts) {
            const QRect pixels(part.topLeft() * ratio, part.size() * ratio);
            EXPECT_EQ(drawn(part).copy(pixels), whole.copy(pixels))
                << ratio << " part at " << part.x() << "," << part.y();
        }
    }
}

// The lights are kept once drawn: a rim of another colour, strength,
// corner or size, or at another scale, is drawn as itself, never as the
// one drawn before it.
TEST_F(LitRimTest, ARimOfAnotherColourStrengthCornerOrSizeIsDrawnAsItself)
{
    struct Rim {
        QColor color = Qt::white;
        double intensity = 1;
        double radius = 6;
        double height = 200;
        double ratio = 1;
    };
    const auto drawn = [](const Rim& rim) {
        QImage image(int(340 * rim.ratio), int(230 * rim.ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(rim.ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        litRim(painter, QRectF(10, 10, 300, rim.height), rim.radius, rim.color, rim.intensity, 0);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(340, 230);
    };
    const QImage base = drawn({});
    EXPECT_EQ(drawn({}), base) << "drawn again from what was kept";
    const std::pair<const char*, Rim> others[] = {
        {"red", {.color = Qt::red}},      {"half as strong", {.intensity = 0.5}},
        {"rounder", {.radius = 10}},      {"a point taller", {.height = 201}},
        {"at twice the scale", {.ratio = 2}},
    };
    for (const auto& [name, rim] : others) {
        SCOPED_TRACE(name);
        const QImage other = drawn(rim);
        EXPECT_NE(other, base);
        EXPECT_EQ(drawn(rim), other);
    }
}

TEST_F(LitRimTest, OnlyTheDarkAppearanceOfAThemeThatIsNotFlatIsLit)
{
    ThemeSpec theme = plainTheme();
    theme.flat = false;
    use(theme);
    EXPECT_TRUE(litDark(true));
    EXPECT_FALSE(litDark(false));
    theme.flat = true;
    use(theme);
    EXPECT_FALSE(litDark(true));
    EXPECT_FALSE(litDark(false));
}

} // namespace
} // namespace tarnwick
