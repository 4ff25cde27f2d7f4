#include "ui/photoeditor/CropOverlay.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// An overlay of 500 × 300 over a picture shown at (50, 50, 400, 200).
struct Overlaid {
    PhotoRect crop{0.25, 0.25, 0.5, 0.5};
    int writes = 0;
    CropOverlay overlay{{[this] { return crop; },
                         [this](PhotoRect now) {
                             crop = now;
                             ++writes;
                         }}};

    Overlaid()
    {
        overlay.resize(500, 300);
        overlay.setFrame(QRectF(50, 50, 400, 200));
        overlay.show();
    }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&overlay, Qt::LeftButton, {}, from);
        QTest::mouseMove(&overlay, to);
        QTest::mouseRelease(&overlay, Qt::LeftButton, {}, to);
    }
};

TEST(CropOverlayTest, ADragOfLessThanTenPointsChangesNothing)
{
    Overlaid o;
    o.drag({250, 150}, {257, 155});
    // A handle too: the bottom right corner is at (350, 200).
    o.drag({350, 200}, {350, 209});
    EXPECT_EQ(o.writes, 0);
    EXPECT_EQ(o.crop, (PhotoRect{0.25, 0.25, 0.5, 0.5}));
}

TEST(CropOverlayTest, AHandleResizesTheFrameMovesAndANewDragStartsFromTheNewCrop)
{
    Overlaid o;
    // The bottom-right handle out by 40 points: 0.1 of the width.
    o.drag({350, 200}, {390, 200});
    EXPECT_NEAR(o.crop.width, 0.6, 1e-12);
    EXPECT_NEAR(o.crop.height, 0.5, 1e-12);
    // Inside the frame: a move of 20 points right and down.
    o.drag({250, 120}, {270, 140});
    EXPECT_NEAR(o.crop.x, 0.3, 1e-12);
    EXPECT_NEAR(o.crop.y, 0.35, 1e-12);
    EXPECT_NEAR(o.crop.width, 0.6, 1e-12);
    // Outside the crop a press takes no hold.
    const int writes = o.writes;
    o.drag({60, 60}, {200, 200});
    EXPECT_EQ(o.writes, writes);
}

TEST(CropOverlayTest, TheCutAwayPartIsDarkenedAndTheCornersHaveWhiteHandles)
{
    Overlaid o;
    QImage canvas(o.overlay.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    o.overlay.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    // Outside the frame: untouched; outside the crop: half black; inside: clear.
    EXPECT_EQ(canvas.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_NEAR(canvas.pixelColor(70, 70).red(), 127, 2);
    EXPECT_EQ(canvas.pixelColor(250, 150), QColor(Qt::white));
    // A handle over the dimming at the top-left corner (150, 100).
    EXPECT_EQ(canvas.pixelColor(148, 98), QColor(Qt::white));
}

} // namespace
} // namespace tarnwick
