#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QList>
#include <QString>

#include <optional>

// The words a preflight report uses for measured numbers: aspect labels,
// frame-size names, timecodes and their ranges, levels and printed sizes.
// Numbers are written as C printf formats write them, with a point as
// decimal separator whatever the locale. Frame rates are written by MediaTimeTexts::frameRate. Pure; any
// thread.
namespace tarnwick::Preflight {

// "16:9", "9:16", "2.39:1" … for a ratio within 0.01 of a common one, else
// the ratio as "%.2f:1"; "—" when a side is 0 or less.
QString aspectLabel(qint64 width, qint64 height);
// "Full HD 1080", "UHD 4K" … for the standard sizes, either way round; none
// for any other size.
std::optional<QString> resolutionClass(qint64 width, qint64 height);

// A frame count from the start as "hh:mm:ss:ff", with ";" before the frames
// under drop-frame (frames skipped only at 30 and 60 nominal frames per
// second). The rate is rounded to whole frames; one that is not a finite
// positive number counts as 25. Hours do not wrap at 24. "--:--:--:--" when
// the count cannot be written (a rate or count beyond 64 bits).
QString timecodeOfFrame(qint64 frame, bool dropFrame, double fps);
// A time as the timecode of the frame it falls in; a time within 0.01 of a
// frame boundary counts as that frame. "--:--:--:--" for a time that is not
// finite or whose frame count does not fit 64 bits.
QString timecodeOfSeconds(double seconds, bool dropFrame, double fps);
// The first `limit` runs as "start–end" timecode ranges joined by ", ",
// then " +N more" for the runs left out; empty text for no runs.
QString runList(const QList<Run>& runs, bool dropFrame, qsizetype limit, double fps);

// "-23.0 dBFS"; "−∞" without the unit for a level that is not finite.
QString levelText(double level, const QString& unit);
// The printed length of `pixels` at `dpi`: "254 mm" from 100 mm up, "50.8 mm"
// below; "—" when the length is not a finite number (a resolution of 0).
QString millimetres(qint64 pixels, double dpi);

} // namespace tarnwick::Preflight
