#pragma once

#include "media/convert/GIFOptions.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QStringList>

#include <optional>

// The three rules an animated GIF is planned by, and the ffmpeg arguments
// that make it. Pure; any thread.
namespace tarnwick::MediaConvert {

// A GIF holds at most this many frames; a longer clip is cut off there.
constexpr qsizetype kGifMostFrames = 3000;

// The largest frame of a picture of `width` × `height` at `scale`: each
// side scaled and brought down to an even number, at least 2, then the
// whole box shrunk so its longer side is at most 1920.
QSizeF gifFrameBox(double width, double height, double scale);

// The instants, in seconds, frames are taken at: i / fps for
// ⌊duration × fps⌋ frames (at least 1, at most kGifMostFrames); empty when
// the duration or the rate is not above 0.
QList<double> gifFrameTimes(double duration, double fps);

// Each frame's display time in seconds, whole hundredths that add up to
// the frame times exactly (at 12 fps 0.08, 0.09, 0.08 …).
QList<double> gifFrameDelays(qsizetype count, double fps);

// n frames' size from `samples` frames encoded into `sampleBytes`,
// truncated to whole bytes.
qint64 gifSizeEstimate(qsizetype frames, qint64 sampleBytes, int samples);

struct GifPlan {
    QSize box;
    QList<double> times;
    QList<double> delays;
    // ffmpeg's arguments between the input and the output: the first
    // picture track alone, taken at the rate, scaled into the box, one
    // colour table made for each frame, at most the planned frames, looping
    // for ever, the last frame shown as long as the one before.
    QStringList arguments;
    // How long the GIF runs, in seconds: less than the clip when it is cut
    // off at the frame limit.
    double seconds = 0;

    // The plan for a picture `shown` as it is displayed (rotation applied)
    // and `duration` seconds long; none when no frame times come out.
    static std::optional<GifPlan> make(QSizeF shown, double duration, const GIFOptions& options);

    // The filter that scales and colours frames into the box, after the
    // picture was taken at its rate.
    static QString colourFilter(QSize box);
};

} // namespace tarnwick::MediaConvert
