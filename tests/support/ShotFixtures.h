#pragma once

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QString>
#include <QStringList>

// Small videos for the shot detector and the shot export, made by the real
// ffmpeg program: 160 × 90 at 25 frames a second unless said otherwise.
namespace tarnwick::test {

inline QString shotSource(const QString& filter, double seconds, const QString& size = QStringLiteral("160x90"))
{
    return QStringLiteral("%1=s=%2:r=25:d=%3").arg(filter, size, QString::number(seconds));
}

// Two shots joined at `cut` seconds: the test pattern, then another one,
// with a tone under both.
inline bool makeTwoShots(const QString& path, double cut = 2, double seconds = 4)
{
    return makeWithFfmpeg(path, {"-f", "lavfi", "-i", shotSource("testsrc", cut), "-f", "lavfi", "-i",
                                 shotSource("testsrc2", seconds - cut), "-f", "lavfi", "-i",
                                 "sine=sample_rate=48000:duration=" + QString::number(seconds), "-filter_complex",
                                 "[0:v][1:v]concat=n=2:v=1:a=0[v]", "-map", "[v]", "-map", "2:a", "-c:v", "libx264",
                                 "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac"});
}

// Three shots of a second and a half each.
inline bool makeThreeShots(const QString& path)
{
    return makeWithFfmpeg(path, {"-f", "lavfi", "-i", shotSource("testsrc", 1.5), "-f", "lavfi", "-i",
                                 shotSource("testsrc2", 1.5), "-f", "lavfi", "-i", shotSource("smptebars", 1.5),
                                 "-filter_complex", "[0:v][1:v][2:v]concat=n=3:v=1:a=0[v]", "-map", "[v]", "-c:v",
                                 "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"});
}

// One shot of the moving test pattern.
inline bool makeOneShot(const QString& path, double seconds = 3, const QString& size = QStringLiteral("160x90"))
{
    return makeWithFfmpeg(path, {"-f", "lavfi", "-i", shotSource("testsrc", seconds, size), "-c:v", "libx264",
                                 "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

} // namespace tarnwick::test
