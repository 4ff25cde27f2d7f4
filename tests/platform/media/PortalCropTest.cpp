#include "platform/media/PipeWireFrames.h"
#include "platform/media/PortalCaptureStream.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A region is read from the display the portal casts, in proportion: the
// same part of it whatever size the cast's pictures have.
TEST(PortalCropTest, ARegionIsTheSamePartOfTheCast)
{
    struct Case {
        QRect screen;
        QRect source;
        std::optional<quint32> window;
        QRectF crop;
    };
    const QList<Case> cases{
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, {0, 0, 1, 1}},
        {{0, 0, 1920, 1080}, {960, 540, 960, 540}, std::nullopt, {0.5, 0.5, 0.5, 0.5}},
        // A display right of another: its own origin counts.
        {{1920, 0, 1280, 720}, {1920 + 320, 180, 640, 360}, std::nullopt, {0.25, 0.25, 0.5, 0.5}},
        // Beyond the display's edge is cut off.
        {{0, 0, 1000, 1000}, {900, -100, 200, 300}, std::nullopt, {0.9, 0, 0.1, 0.2}},
        // A window is the portal's pick, read whole; so is a request that
        // names no display.
        {{0, 0, 1920, 1080}, {100, 100, 200, 200}, 42u, {0, 0, 1, 1}},
        {{}, {100, 100, 200, 200}, std::nullopt, {0, 0, 1, 1}},
    };
    for (qsizetype index = 0; index < cases.size(); ++index) {
        ScreenCaptureStream::Request request;
        request.screen = cases[index].screen;
        request.source = cases[index].source;
        request.window = cases[index].window;
        const QRectF crop = PortalCaptureStream::cropOf(request);
        const QRectF wanted = cases[index].crop;
        EXPECT_NEAR(crop.x(), wanted.x(), 1e-9) << index;
        EXPECT_NEAR(crop.y(), wanted.y(), 1e-9) << index;
        EXPECT_NEAR(crop.width(), wanted.width(), 1e-9) << index;
        EXPECT_NEAR(crop.height(), wanted.height(), 1e-9) << index;
    }
}

// The pixels kept of a picture stay inside it and are never none, however
// the fractions fall, so a cut never reads beyond the buffer.
TEST(PortalCropTest, ThePixelsKeptLieInsideThePicture)
{
    struct Case {
        QRectF crop;
        QSize picture;
        QRect kept;
    };
    const QList<Case> cases{
        {{0, 0, 1, 1}, {640, 360}, {0, 0, 640, 360}},
        {{0.5, 0, 0.5, 1}, {640, 360}, {320, 0, 320, 360}},
        // A HiDPI cast: twice the pixels for the same part.
        {{0.5, 0, 0.5, 1}, {1280, 720}, {640, 0, 640, 720}},
        {{1, 1, 0, 0}, {640, 360}, {639, 359, 1, 1}},
        {{-0.5, -0.5, 3, 3}, {640, 360}, {0, 0, 640, 360}},
        {{0.999, 0, 0.0001, 1}, {100, 10}, {99, 0, 1, 10}},
    };
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const QRect kept =
            PipeWireFrames::cropPixels(cases[index].crop, cases[index].picture.width(), cases[index].picture.height());
        EXPECT_EQ(kept, cases[index].kept) << index;
    }
    EXPECT_TRUE(PipeWireFrames::cropPixels({0, 0, 1, 1}, 0, 10).isEmpty());
}

} // namespace
} // namespace tarnwick
