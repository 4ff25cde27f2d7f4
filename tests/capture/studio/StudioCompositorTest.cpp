/*
 * Renders real frames and judges them by their pixels. A clip is loaded as a Source, laid out by a
 * Scene and a StudioComposition, and packed into a StudioInstruction, which a compositor keeps for
 * all its frames. Each request takes an output time and returns a future; get() waits for the
 * picture or throws the error. Most checks use an index clip whose frame number can be read back
 * from one pixel, so a wrong time shows up as a wrong number.
 */
#include "capture/studio/StudioCompositor.h"
#include "capture/studio/StudioError.h"

#include "StudioFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::CameraClip;
using StudioRender::Source;
using StudioRender::StudioComposition;
using StudioRender::StudioError;
using StudioRender::StudioInstruction;

using Compositor = StudioRender::StudioCompositor;

// Has the same name as the class it tests, which is why the tests reach that class through the
// Compositor alias.
class StudioCompositor : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Needed by path() for each clip below, so it is made first.
        folder = new test::TempFolder;
        ASSERT_TRUE(test::makeIndexClip(path(u"index.mp4"_s)));
        // Stored 64 × 32, red left and blue right, shown turned a quarter.
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"side.mp4"_s),
                                         {"-f", "lavfi", "-i", "color=red:s=32x32:r=10:d=1", "-f", "lavfi", "-i",
                                          "color=blue:s=32x32:r=10:d=1", "-filter_complex", "hstack", "-c:v",
                                          "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}));
        // Copies side.mp4 without encoding it again, so the two clips differ in their rotation tag
        // and not in their stored pixels.
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"turned.mp4"_s), {"-i", path(u"side.mp4"_s), "-c", "copy",
                                                                  "-metadata:s:v:0", "rotate=90"}));
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"camera.mp4"_s),
                                         {"-f", "lavfi", "-i", "color=green:s=64x48:r=10:d=2", "-c:v", "libx264",
                                          "-preset", "ultrafast", "-pix_fmt", "yuv420p"}));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString path(const QString& name) { return folder->path() + u'/' + name; }

    // The instruction of a plain look (the video filling a canvas of its
    // own size) for the clip under the edit.
    static StudioInstruction instructionFor(const QString& name, const EditMap& map,
                                            const std::optional<CameraClip>& camera = std::nullopt)
    {
        // Opens the clip and throws if it has no picture. A test that wants a missing recording
        // has to change the instruction afterwards.
        const Source source = Source::load(QUrl::fromLocalFile(path(name)));
        StudioStyle style = test::plainStyle();
        // Half of the shorter side gives a 32 pixel bubble on the 64 × 64 index clip, which leaves
        // the top left free for reading the screen's frame number.
        style.cameraSize = 0.5;
        style.cameraMirror = false;
        auto scene = std::make_shared<StudioRender::Scene>(style, std::nullopt, QList<CaptionLine>{}, source.size,
                                                           source.duration, StudioRender::fallbackStudioFont());
        // The scene's canvas is passed on as the render size so that layout and composition cannot
        // disagree.
        const StudioComposition composition =
            StudioComposition::make(source, camera, map, scene->canvas(), style, std::nullopt);
        // Without a camera the composition has no camera list, and the instruction gets an empty
        // one.
        return {scene, map, source.url, camera, composition.camera.value_or(QList<StudioComposition::Segment>())};
    }

    static test::TempFolder* folder;
};

test::TempFolder* StudioCompositor::folder = nullptr;

// Output 0…1 shows source 0…1, output 1…1.5 shows 1.5…2, and output 1.5…2 shows 2…3 at double
// speed. So output 1.05 is source 1.55, frame 15 at ten frames a second, and output 1.95 is source
// 2.9, frame 29.
TEST_F(StudioCompositor, FramesComeFromTheSourceTimesOfTheEdit)
{
    // Cut 1.0…1.5, double speed from 2.0 on; times on frame boundaries
    // show the frame that starts there.
    const EditMap map(3, 0, std::nullopt, {{1.0, 1.5}}, {{2.0, 3.0, 2}});
    Compositor compositor(instructionFor(u"index.mp4"_s, map));
    const struct {
        double output;
        int frame;
    } cases[] = {{0.0, 0}, {0.5, 5}, {0.95, 9}, {1.0, 15}, {1.05, 15}, {1.45, 19}, {1.5, 20}, {1.55, 21}, {1.95, 29}};
    for (const auto& each : cases) {
        const QImage frame = compositor.request(each.output).get();
        // A frame of another size could make the pixel read below fall outside the image.
        ASSERT_EQ(frame.size(), QSize(64, 64));
        EXPECT_EQ(test::frameNumber(frame.pixel(32, 32)), each.frame) << each.output;
    }
    // Past the edited length: the last piece's end.
    EXPECT_EQ(test::frameNumber(compositor.request(50).get().pixel(32, 32)), 29);
}

TEST_F(StudioCompositor, ATurnedRecordingIsDrawnUpright)
{
    Compositor compositor(instructionFor(u"turned.mp4"_s, EditMap(1, 0, std::nullopt, {}, {})));
    const QImage frame = compositor.request(0.2).get();
    // The stored 64 × 32 has its sides swapped. The colors below are compared with a tolerance of
    // 40, because video encoding does not keep them exactly.
    ASSERT_EQ(frame.size(), QSize(32, 64));
    // Shown as ffmpeg's players show it: the right half on top.
    EXPECT_LE(test::channelDistance(frame.pixel(16, 10), qRgb(0, 0, 255)), 40);
    EXPECT_LE(test::channelDistance(frame.pixel(16, 54), qRgb(255, 0, 0)), 40);
    // The same pixels without the tag: wide, with red still on the left. This shows that the turn
    // above comes from the tag.
    Compositor identity(instructionFor(u"side.mp4"_s, EditMap(1, 0, std::nullopt, {}, {})));
    const QImage wide = identity.request(0.2).get();
    ASSERT_EQ(wide.size(), QSize(64, 32));
    EXPECT_LE(test::channelDistance(wide.pixel(10, 16), qRgb(255, 0, 0)), 40);
}

// Gives one segment, camera 0…2 at output 1…3. A frame before it must equal, pixel for pixel, the
// frame of an instruction that has no camera.
TEST_F(StudioCompositor, TheCameraShowsOnlyInsideItsSegments)
{
    // The camera starts 1 s into the recording and lasts 2 s.
    const CameraClip camera{QUrl::fromLocalFile(path(u"camera.mp4"_s)), 1.0, 2.0};
    Compositor compositor(instructionFor(u"index.mp4"_s, EditMap(3, 0, std::nullopt, {}, {}), camera));
    Compositor without(instructionFor(u"index.mp4"_s, EditMap(3, 0, std::nullopt, {}, {})));
    // The bubble of half the shorter side sits in the bottom-right corner.
    const QPoint inBubble(46, 46);
    EXPECT_EQ(compositor.request(0.5).get(), without.request(0.5).get()) << "before the camera";
    const QImage during = compositor.request(1.5).get();
    EXPECT_LE(test::channelDistance(during.pixel(inBubble), qRgb(0, 128, 0)), 40);
    EXPECT_EQ(test::frameNumber(during.pixel(10, 10)), 15) << "the screen goes on beneath";
    // Camera time is the segment's source start plus the time since its output start times its
    // rate: (1.5 - 1) × 1 = 0.5, and at rate 2 it is 1.0. The end is exclusive, so at 3.0 the
    // first segment no longer gives a time.
    EXPECT_EQ(Compositor::cameraTime({{0, 2, 1, 1}}, 1.5), 0.5);
    EXPECT_EQ(Compositor::cameraTime({{0, 2, 1, 2}}, 1.5), 1.0);
    EXPECT_FALSE(Compositor::cameraTime({{0, 2, 1, 1}}, 3.0));
}

TEST_F(StudioCompositor, AMissingRecordingFrameIsBlack)
{
    StudioInstruction instruction = instructionFor(u"index.mp4"_s, EditMap(3, 0, std::nullopt, {}, {}));
    // Swapped after the instruction is built, so the scene still knows the canvas size. A
    // recording that cannot be read gives a black frame of that size and no error.
    instruction.screen = QUrl::fromLocalFile(path(u"gone.mp4"_s));
    Compositor compositor(instruction);
    const QImage frame = compositor.request(1).get();
    ASSERT_EQ(frame.size(), QSize(64, 64));
    EXPECT_EQ(frame.pixel(32, 32), qRgb(0, 0, 0));
}

// A cancel must not leave a future without an answer or shift the answers: request number n still
// gets frame n, as the times step by one frame of 0.1 s.
TEST_F(StudioCompositor, EveryRequestIsAnsweredInOrderEvenAfterACancel)
{
    Compositor compositor(instructionFor(u"index.mp4"_s, EditMap(3, 0, std::nullopt, {}, {})));
    std::vector<std::future<QImage>> frames;
    for (int index = 0; index < 20; ++index)
        frames.push_back(compositor.request(index * 0.1));
    compositor.cancelPending();
    for (int index = 0; index < 20; ++index)
        EXPECT_EQ(test::frameNumber(frames[size_t(index)].get().pixel(32, 32)), index);
    StudioInstruction nothing = instructionFor(u"index.mp4"_s, EditMap(3, 0, std::nullopt, {}, {}));
    // Without a scene there is nothing to draw. The request itself still returns normally, and the
    // error arrives through the future when get() is called.
    nothing.scene.reset();
    Compositor failing(nothing);
    std::future<QImage> noFrame = failing.request(0);
    try {
        noFrame.get();
        ADD_FAILURE() << "a frame without a scene";
    } catch (const StudioError& error) {
        EXPECT_EQ(error.kind(), StudioError::Kind::failed);
        EXPECT_EQ(error.detail(), u"no frame"_s);
    }
}

} // namespace
} // namespace tarnwick
