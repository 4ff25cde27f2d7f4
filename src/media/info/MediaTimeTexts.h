#pragma once

#include <QString>

// How the convert tool writes a media file's length and frame rate. Any
// thread.
namespace tarnwick::MediaTimeTexts {

// The length as minutes, seconds and frames at `fps`: "03:25:12" for
// 205.5 s at 25 fps; the hours are not shown. A frame count within 0.01 of
// a whole one is taken as that one, any other rounded down; a length that
// is not a finite positive number is 0.
QString timecode(double seconds, double fps);
// "29.97", "25", "23.976": a rate less than 0.01 from a common one is that one,
// written with at most three decimals and no trailing zeros; "0" for a rate
// that is not a finite number.
QString frameRate(double rate);

} // namespace tarnwick::MediaTimeTexts
