#include "ui/preflight/SafeZoneFrameDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

SafeZoneSnapshot snapshot()
{
    SafeZoneSnapshot shot;
    shot.width = 320;
    shot.height = 180;
    shot.safe = QRectF(0.1, 0.1, 0.8, 0.8);
    shot.action = QRectF(0.05, 0.05, 0.9, 0.9);
    shot.boxes = {{QRectF(0, 0, 0.2, 0.2), true, true}, {QRectF(0.4, 0.5, 0.3, 0.1), false, false}};
    return shot;
}

const SafeZoneFrameDrawing::Inks kInks{QColor(230, 40, 50), QColor(51, 189, 102), QColor(255, 130, 30)};

// A frame of stripes, opaque or with the given opacity.
QImage frame(QImage::Format format, int alpha)
{
    QImage image(320, 180, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((x / 8) % 2 ? 200 : 40, (y * 3) % 256, 90, alpha));
    return image;
}

// Showing a drawing copies its middle rather than blending it; what it
// leaves on the ground must be what drawing the whole picture over it
// leaves, at every ratio and position, corners included.
TEST(SafeZoneFrameDrawingTest, ShownAsDrawImageWouldDrawIt)
{
    const struct {
        qreal ratio;
        QPointF at;
        double radius;
    } table[] = {
        {1, QPointF(0, 0), 10}, {1, QPointF(7.5, 3.25), 10}, {2, QPointF(5, 4), 10}, {1.5, QPointF(3, 2), 6},
        // A radius past half the picture's height.
        {1, QPointF(2, 2), 80},
    };
    const QImage opaque = frame(QImage::Format_RGB32, 255);
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "ratio " << row.ratio << " at " << row.at.x() << "," << row.at.y());
        const QImage drawing =
            SafeZoneFrameDrawing::draw(QSizeF(200, 112.5), row.ratio, opaque, snapshot(), row.radius, kInks);
        QImage shown(QSize(220, 130) * row.ratio, QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(row.ratio);
        shown.fill(QColor(20, 120, 220));
        QImage drawn = shown.copy();
        QPainter showing(&shown);
        SafeZoneFrameDrawing::show(showing, row.at, drawing, row.radius);
        showing.end();
        QPainter drawing_(&drawn);
        drawing_.drawImage(row.at, drawing);
        drawing_.end();
        EXPECT_EQ(shown, drawn);
        // The ground still shows at the corners.
        const QPoint corner = ((row.at + QPointF(0.5, 0.5)) * row.ratio).toPoint();
        EXPECT_EQ(shown.pixelColor(corner), QColor(20, 120, 220));
    }
}

// Only the rounded corners are transparent, whatever the frame: one with
// transparency of its own lies on black.
TEST(SafeZoneFrameDrawingTest, AllButTheCornersIsOpaque)
{
    for (const QImage& source : {frame(QImage::Format_RGB32, 255), frame(QImage::Format_ARGB32, 90),
                                 frame(QImage::Format_Grayscale8, 255)}) {
        SCOPED_TRACE(testing::Message() << "format " << source.format());
        const QImage drawing = SafeZoneFrameDrawing::draw(QSizeF(200, 112.5), 1, source, snapshot(), 10, kInks);
        int clear = 0;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x) {
                const bool inCorner = (x < 11 || x >= drawing.width() - 11) && (y < 11 || y >= drawing.height() - 11);
                if (!inCorner)
                    ASSERT_EQ(qAlpha(drawing.pixel(x, y)), 255) << x << "," << y;
                else
                    clear += qAlpha(drawing.pixel(x, y)) == 0 ? 1 : 0;
            }
        EXPECT_GT(clear, 4 * 10) << "the corners are cut";
    }
    // The translucent frame's stripes show darkened on black, not as they are.
    const QImage drawing =
        SafeZoneFrameDrawing::draw(QSizeF(200, 112.5), 1, frame(QImage::Format_ARGB32, 90), snapshot(), 10, kInks);
    EXPECT_LT(drawing.pixelColor(100, 56).red(), 100);
}

} // namespace
} // namespace tarnwick
