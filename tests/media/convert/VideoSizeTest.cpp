/*
 * Checks how a picture's dimensions are brought under a named size cap, mostly through tables of
 * input and expected result. Both `fitted` and `scaled` cap the shorter side and leave alone a
 * picture within the cap, the source size and a picture of no size. They differ once a picture
 * shrinks: `fitted` makes both sides even, `scaled` keeps a rounded odd side. The last test sends
 * the sizes through their raw strings and back.
 */
#include "media/convert/VideoSize.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

// One table row: the cap, the picture's own size, and the size expected from whichever of the two
// methods the test calls.
struct Fit {
    VideoSize size;
    QSizeF picture;
    QSizeF fitted;
};

TEST(VideoSizeTest, PicturesAreCappedByTheirShorterSideAndNeverEnlarged)
{
    const Fit fits[] = {
        {VideoSize::p1080, {3840, 2160}, {1920, 1080}},
        {VideoSize::p720, {1080, 1920}, {720, 1280}},       // portrait: the width is the shorter side
        {VideoSize::p540, {1000, 563}, {960, 540}},         // 959.15 rounds to 959, made even
        {VideoSize::p480, {641, 481}, {640, 480}},
        {VideoSize::p1080, {1280, 720}, {1280, 720}},       // within the cap
        {VideoSize::uhd, {1280, 720}, {1280, 720}},
        {VideoSize::p720, {1280, 720}, {1280, 720}},        // the shorter side equals the cap
        {VideoSize::p540, {1280, 720}, {960, 540}},
        {VideoSize::source, {3841, 2161}, {3841, 2161}},    // odd and kept
        {VideoSize::p480, {481, 481}, {480, 480}},          // a square uses its width
        {VideoSize::p720, {721, 719}, {721, 719}},          // odd and within the cap: kept odd
        {VideoSize::p480, {100000, 481}, {99792, 480}},     // 99792.09 stays even
        {VideoSize::p480, {0, 0}, {0, 0}},
    };
    for (const Fit& fit : fits) {
        // The compared sizes do not tell which cap was applied, so the trace names it.
        SCOPED_TRACE(fit.size.rawValue().toStdString() + " " + std::to_string(fit.picture.width()) + "x"
                     + std::to_string(fit.picture.height()));
        EXPECT_EQ(fit.size.fitted(fit.picture.width(), fit.picture.height()), fit.fitted);
    }
}

TEST(VideoSizeTest, EverySideOfAShrunkPictureIsEvenAndAtLeastTwo)
{
    for (const VideoSize::Value size : {VideoSize::uhd, VideoSize::p1080, VideoSize::p720, VideoSize::p540,
                                        VideoSize::p480}) {
        for (const QSizeF picture : {QSizeF(4097, 2305), QSizeF(10001, 3), QSizeF(2999, 2999), QSizeF(1921, 1081)}) {
            const QSizeF fitted = VideoSize(size).fitted(picture.width(), picture.height());
            // A picture within the cap comes back as it was, odd sides included, so the even rule
            // applies just to those that shrank.
            if (fitted == picture)
                continue;
            EXPECT_EQ(std::fmod(fitted.width(), 2), 0) << fitted.width();
            EXPECT_EQ(std::fmod(fitted.height(), 2), 0) << fitted.height();
            EXPECT_GE(fitted.width(), 2);
            EXPECT_GE(fitted.height(), 2);
            // Making a side even can round it up, as 959 becomes 960 above, so this checks that
            // the result still does not exceed the original.
            EXPECT_LE(fitted.width(), picture.width());
            EXPECT_LE(fitted.height(), picture.height());
        }
    }
}

TEST(VideoSizeTest, FrameSizesKeepTheirRoundedOddSides)
{
    const Fit fits[] = {
        {VideoSize::p540, {1000, 563}, {959, 540}},         // 959.15: odd, unlike the movie fitting
        {VideoSize::p720, {1920, 1080}, {1280, 720}},
        {VideoSize::p720, {1080, 1920}, {720, 1280}},
        {VideoSize::p720, {1280, 720}, {1280, 720}},        // the shorter side equals the cap
        {VideoSize::source, {3841, 2161}, {3841, 2161}},
        {VideoSize::p480, {0, 0}, {0, 0}},
    };
    for (const Fit& fit : fits) {
        SCOPED_TRACE(fit.size.rawValue().toStdString() + " " + std::to_string(fit.picture.width()));
        EXPECT_EQ(fit.size.scaled(fit.picture.width(), fit.picture.height()), fit.fitted);
    }
}

TEST(VideoSizeTest, RawValuesRoundTrip)
{
    for (const VideoSize::Value size : VideoSize::allCases)
        EXPECT_EQ(VideoSize::fromRawValue(VideoSize(size).rawValue()), size);
    EXPECT_EQ(VideoSize(VideoSize::p1080).rawValue(), u"p1080"_s);
    // The raw value puts the letter first; the reversed spelling must give no value instead of
    // some default size.
    EXPECT_FALSE(VideoSize::fromRawValue(u"1080p"_s));
}

} // namespace
} // namespace tarnwick::MediaConvert
