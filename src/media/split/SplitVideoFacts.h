#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// What the split-video tool shows of its video besides the shots: the line
// of facts on its source card, a small picture of a moment and the time
// text of its tiles. Blocking where a file is read; any thread.
namespace tarnwick::SplitVideo {

// "75:03 · 1080 × 1920 · 29.97 fps": the whole minutes and seconds of the
// file's duration (minutes not wrapped at an hour; 0:00 when unknown or
// not finite), the first video track's size as it is shown (its display
// matrix applied) when there is a video track, and its average frame rate
// ("30 fps" when whole, else two decimals) when that is above 0.
QString videoDetails(const QUrl& video);

// The file's duration in seconds (its container's, else its stream's); 0
// when it cannot be read.
double videoDuration(const QUrl& video);

// The frame on screen at `seconds` (one within a tenth of a second when
// that one started earlier), upright and fitted inside 360 × 360; a null
// image when there is none.
QImage frameImage(const QUrl& video, double seconds);

// "1:23.45" for 83.456 s: minutes, seconds and hundredths, both cut, not
// rounded (1.2 s, a hair less in binary, is still 0:01.20); 0:00.00 below
// zero and for what is not finite.
QString timecode(double seconds);

} // namespace tarnwick::SplitVideo
