#pragma once

#include "media/compressor/VideoCodec.h"

#include <QString>
#include <QtGlobal>

namespace tarnwick::Compressor {

// A source's measured bit rates in bits a second; 0 (or less) means not
// measured, or for `audio` also no sound.
struct SourceBitrates {
    qint64 video = 0;
    qint64 audio = 0;

    friend bool operator==(const SourceBitrates&, const SourceBitrates&) = default;
};

// How a video is re-encoded towards a byte target: the output's shown size
// in pixels, the average video and the sound bit rate (0 without sound) in
// bits a second, and the picture quality to expect: "good", "fair" or
// "poor".
struct VideoPlan {
    qint64 width = 0;
    qint64 height = 0;
    qint64 videoBitrate = 0;
    qint64 audioBitrate = 0;
    QString quality;

    friend bool operator==(const VideoPlan&, const VideoPlan&) = default;
};

// The lowest video bit rate a plan or a correction asks for, unless the
// source's own is lower.
inline constexpr qint64 kVideoFloor = 80'000;
// The most bits per pixel per frame a video is given.
inline constexpr double kBitsPerPixelCeiling = 0.4;
// The frame rate assumed when none is known.
inline constexpr double kDefaultFrameRate = 25;

// `fps` when it is a positive number, else the default 25.
double effectiveFrameRate(double fps);

// Whether a size can step down the short-side ladder (2160, 1440, 1080, 720,
// 540, 480, 360, 240): its short side is above 240.
bool canStepDown(qint64 width, qint64 height);
// One step down: the short side becomes the first rung strictly below it
// and the long side follows, both rounded to even numbers. Call only when
// canStepDown holds.
void stepDown(qint64& width, qint64& height);

// The plan for a source of `width` × `height` shown pixels at `fps` frames a
// second lasting `seconds`, to fit a whole file of `targetBytes`. With
// `lockResolution` the size stays (odd sides raised to even); otherwise it
// steps down the ladder until the video rate reaches the codec's fair level.
// The video rate never exceeds the source's own nor 0.4 bits per pixel per
// frame. Pure; never fails.
VideoPlan videoPlan(qint64 width, qint64 height, double fps, double seconds, bool hasAudio,
                    const SourceBitrates& source, qint64 targetBytes, VideoCodec codec, bool lockResolution);

} // namespace tarnwick::Compressor
