#include "ui/preflight/BoxOutlines.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A box outlined on a transparent picture of its own, at a pixel ratio.
QImage outlined(const QRectF& box, double width, qreal ratio)
{
    QImage image(QSize(60, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    PixelLayer layer(image);
    BoxOutlines(layer, 3).draw(box, Qt::red, width);
    return image;
}

int alphaAt(const QImage& image, double x, double y)
{
    const qreal ratio = image.devicePixelRatio();
    return qAlpha(image.pixel(int(x * ratio), int(y * ratio)));
}

TEST(BoxOutlinesTest, SidesAreWholePixelsAndCornersRound)
{
    const struct {
        const char* what;
        QRectF box;
        double width;
        qreal ratio;
        double thickness;  // the sides' width in points, rounded to pixels
    } table[] = {
        {"a box on whole pixels", QRectF(10, 10, 40, 20), 2, 1, 2},
        {"a box between pixels", QRectF(10.3, 9.6, 40.2, 20.5), 2, 1, 2},
        {"the logo's wider outline", QRectF(10, 10, 40, 20), 2.5, 1, 3},
        {"twice the pixels", QRectF(10, 10, 40, 20), 2, 2, 2},
    };
    for (const auto& row : table) {
        const QImage image = outlined(row.box, row.width, row.ratio);
        const QRectF outer = row.box.adjusted(-row.thickness / 2, -row.thickness / 2, row.thickness / 2, row.thickness / 2);
        const double middleX = outer.center().x();
        const double middleY = outer.center().y();
        // Each side wholly drawn across its width, nothing just outside it.
        for (double step = 0.25; step < row.thickness; step += 0.5) {
            EXPECT_EQ(alphaAt(image, middleX, std::round(outer.top()) + step), 255) << row.what;
            EXPECT_EQ(alphaAt(image, middleX, std::round(outer.bottom()) - step), 255) << row.what;
            EXPECT_EQ(alphaAt(image, std::round(outer.left()) + step, middleY), 255) << row.what;
            EXPECT_EQ(alphaAt(image, std::round(outer.right()) - step, middleY), 255) << row.what;
        }
        EXPECT_EQ(alphaAt(image, middleX, std::round(outer.top()) - 0.75), 0) << row.what;
        EXPECT_EQ(alphaAt(image, std::round(outer.right()) + 0.25, middleY), 0) << row.what;
        // Inside the outline stays clear, and so does each corner's tip.
        EXPECT_EQ(alphaAt(image, middleX, middleY), 0) << row.what;
        EXPECT_EQ(alphaAt(image, std::round(outer.left()) + 0.25, std::round(outer.top()) + 0.25), 0) << row.what;
        EXPECT_EQ(alphaAt(image, std::round(outer.right()) - 0.25, std::round(outer.bottom()) - 0.25), 0) << row.what;
        // The corner's curve is drawn: on the diagonal, a little way in.
        int strongest = 0;
        for (double in = 0.25; in < 4; in += 0.25)
            strongest = std::max(strongest, alphaAt(image, std::round(outer.left()) + in, std::round(outer.top()) + in));
        EXPECT_GT(strongest, 200) << row.what;
    }
}

TEST(BoxOutlinesTest, ABoxTooSmallForItsCornersIsStillOutlined)
{
    const QImage image = outlined(QRectF(20, 15, 3, 3), 2, 1);
    EXPECT_GT(alphaAt(image, 21.5, 14.5), 100);
    EXPECT_GT(alphaAt(image, 21.5, 18.5), 100);
    EXPECT_EQ(alphaAt(image, 10, 10), 0);
}

} // namespace
} // namespace tarnwick
