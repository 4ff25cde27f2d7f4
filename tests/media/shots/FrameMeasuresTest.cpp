#include "media/shots/FrameMeasures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick::ShotDetect {
namespace {

QImage solid(QColor colour, QSize size = {256, 144})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with structure: a grid of squares in two colours, shifted by
// `offset` pixels, as a slowly moving shot shows it.
QImage checkers(QColor one, QColor two, int offset = 0)
{
    QImage image = solid(one);
    QPainter painter(&image);
    for (int y = 0; y < 144; y += 32)
        for (int x = (y / 32) % 2 * 32; x < 256 + 64; x += 64)
            painter.fillRect(x - 64 + offset, y, 32, 32, two);
    return image;
}

TEST(FrameMeasuresTest, ColourDistanceIsHalfTheHistogramsDifferencePerThird)
{
    const FrameSignature red = signature(solid(Qt::red));
    const FrameSignature blue = signature(solid(Qt::blue));
    EXPECT_FLOAT_EQ(red.histogram[15], 1);       // red 255 >> 4
    EXPECT_FLOAT_EQ(red.histogram[16 + 0], 1);   // green 0
    EXPECT_FLOAT_EQ(red.histogram[32 + 0], 1);   // blue 0
    EXPECT_NEAR(red.luma[0], 54.0 * 255 / 65280, 1e-6);
    EXPECT_NEAR(colourDistance(red, blue), 4.0 / 6, 1e-6);
    EXPECT_FLOAT_EQ(colourDistance(red, red), 0);
    EXPECT_FLOAT_EQ(colourDistance(red, FrameSignature{}), 0);
    // Black to white: every third moves all its weight, and every cell its
    // whole brightness.
    EXPECT_FLOAT_EQ(changeScore(signature(solid(Qt::black)), signature(solid(Qt::white))), 1);
    EXPECT_NEAR(changeScore(red, blue), 0.6 * 4 / 6 + 0.4 * std::min(1.0, 2.5 * (54.0 - 19) * 255 / 65280), 1e-5);
}

TEST(FrameMeasuresTest, OneFrameAndTwoFramesHaveTheirFixedScores)
{
    AnalysisBuilder one(25);
    one.add(0.04, solid(Qt::red));
    const Analysis single = one.finish(0);
    EXPECT_EQ(single.times, std::vector<double>{0.04});
    EXPECT_EQ(single.change, std::vector<float>{0});
    EXPECT_EQ(single.settle, std::vector<float>{1});
    EXPECT_EQ(single.back, std::vector<float>{1});
    EXPECT_TRUE(single.printDistance.empty());
    // No duration of its own: the last frame's time.
    EXPECT_DOUBLE_EQ(single.duration, 0.04);

    AnalysisBuilder two(25);
    two.add(0, solid(Qt::red));
    two.add(0.04, solid(Qt::blue));
    const Analysis pair = two.finish(3);
    EXPECT_EQ(pair.settle, (std::vector<float>{1, 1}));
    EXPECT_EQ(pair.back, (std::vector<float>{1, 1}));
    EXPECT_GT(pair.change[1], 0.3f);
    EXPECT_DOUBLE_EQ(pair.duration, 3);
}

TEST(FrameMeasuresTest, PeriodicPrintsComeEveryHalfSecondOfFrames)
{
    struct Case {
        double fps;
        int step;
    };
    for (const Case c : {Case{25, 13}, Case{0, 1}, Case{1, 1}, Case{24, 12}, Case{29.97, 15}, Case{60, 30}})
        EXPECT_EQ(printStep(c.fps), c.step) << c.fps;

    const auto printed = [](double fps, int frames) {
        AnalysisBuilder builder(fps);
        for (int i = 0; i < frames; ++i)
            builder.add(i * 0.04, checkers(Qt::red, Qt::blue, i));
        return builder.finish(0);
    };
    const Analysis unreadable = printed(25, 30);
    EXPECT_EQ(unreadable.printTimes, (std::vector<double>{0, 13 * 0.04, 26 * 0.04}));
    EXPECT_EQ(unreadable.printDistance.size(), 2u);
    const Analysis nominalZero = printed(0, 5);
    EXPECT_EQ(nominalZero.fps, 0);
    EXPECT_EQ(nominalZero.printTimes.size(), 5u);
}

TEST(FrameMeasuresTest, AChangeIsACandidateWhenItStandsOutFromTheTwelveFramesBefore)
{
    struct Case {
        float before;
        float change;
        bool candidate;
    };
    const Case cases[] = {
        {0.05f, 0.08f, true},   // 0.08 ≥ 1.5 × 0.05
        {0.06f, 0.08f, false},  // 0.08 < 0.09
        {0.01f, 0.08f, true},   // a still picture before
        {0.0f, 0.07f, false},   // below 0.08 whatever came before
        {0.3f, 0.44f, false},
        {0.3f, 0.45f, true},
    };
    for (const Case& c : cases) {
        std::vector<float> change(1, 0.0f);
        change.resize(13, c.before);
        change.push_back(c.change);
        EXPECT_EQ(isCandidate(change, 13), c.candidate) << c.before << " " << c.change;
    }
    // The second frame has nothing before it to stand out from.
    EXPECT_TRUE(isCandidate({0.0f, 0.08f}, 1));
    EXPECT_FALSE(isCandidate({0.0f, 0.08f}, 0));
}

TEST(FrameMeasuresTest, AFlashSettlesBackAndTheFrameAfterItLooksBack)
{
    AnalysisBuilder builder(25);
    for (int i = 0; i < 8; ++i)
        builder.add(i * 0.04, i == 4 ? solid(Qt::white) : solid(Qt::darkGreen));
    const Analysis flash = builder.finish(0);
    EXPECT_GT(flash.change[4], 0.5f);
    EXPECT_GT(flash.change[5], 0.5f);
    EXPECT_FLOAT_EQ(flash.settle[4], 0);  // frame 3 and frame 5 are alike
    EXPECT_FLOAT_EQ(flash.back[5], 0);    // so are frame 5 and frame 3
    EXPECT_FLOAT_EQ(flash.settle[0], 1);  // nothing before it to return to
}

TEST(FrameMeasuresTest, AHardCutGetsTheContentDistanceAcrossIt)
{
    AnalysisBuilder builder(25);
    for (int i = 0; i < 20; ++i)
        builder.add(i * 0.04, i < 10 ? checkers(Qt::red, Qt::yellow, i) : checkers(Qt::darkBlue, Qt::cyan, 16 + i));
    const Analysis cut = builder.finish(0);
    ASSERT_EQ(cut.cutDistance.count(10), 1u);
    EXPECT_GE(cut.cutDistance.at(10), 0.6f);
    // The frames inside the two shots are no candidates.
    EXPECT_EQ(cut.cutDistance.size(), 1u);
}

} // namespace
} // namespace tarnwick::ShotDetect
