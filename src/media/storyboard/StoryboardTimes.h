#pragma once

#include "media/shots/ShotDetector.h"

#include <QList>
#include <QString>

#include <optional>

// Which moments of a video a storyboard shows and how they are named.
// Pure; any thread.
namespace tarnwick::Storyboard {

// The moments to take: with shots and a duration, automatically
// (`count` ≤ 0) one from every shot and one per 10 s of a shot longer than
// 20 s, at most 150 of them picked evenly; fewer than the shots, the
// middles of the shots picked evenly; at least as many, every shot one and
// the rest one at a time to the shot with the most time per moment (the
// earlier on a tie), spread evenly inside each shot. Without shots, `count`
// (10 when automatic) moments spread evenly over the duration.
QList<double> frameTimes(const std::optional<QList<ShotDetector::Shot>>& shots, qint64 count, double duration);

// `count` elements spread evenly over `values`, the first and the last
// always among them; the first alone for a count of 1; every element when
// the count is not below the list's length or not above 0.
QList<double> pickEvenly(const QList<double>& values, qint64 count);

// "01:15.3" for 75.36 s: minutes and seconds and, below an hour, the
// tenths; "62:05" for 3725.9 s (minutes are not wrapped into hours).
QString timecode(double seconds);

// The name of still `number` (from 1) at `seconds`: "03 — 01m15s.jpg".
QString stillName(int number, double seconds);

} // namespace tarnwick::Storyboard
