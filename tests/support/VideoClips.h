#pragma once

#include "support/MediaFixtures.h"

#include <QSize>
#include <QString>
#include <QStringList>

// Clips for the video converters, made by the real ffmpeg program.
namespace tarnwick::test {

struct Clip {
    QSize size{320, 180};
    double seconds = 1;
    int rate = 25;
    bool sound = false;
    QString codec = QStringLiteral("libx264");
    QString pixelFormat = QStringLiteral("yuv420p");  // yuv444p for odd sides
    QStringList extra{};  // output options, before the file ("-metadata:s:v:0 rotate=90")
};

// A moving test picture (and a tone) made into `path`; false (with a test
// failure) when ffmpeg fails.
inline bool makeClip(const QString& path, const Clip& clip)
{
    const QString length = QString::number(clip.seconds);
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                              .arg(clip.size.width())
                              .arg(clip.size.height())
                              .arg(clip.rate)
                              .arg(length)};
    if (clip.sound)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=sample_rate=48000:duration=") + length << QStringLiteral("-c:a")
                  << QStringLiteral("aac");
    arguments << QStringLiteral("-c:v") << clip.codec << QStringLiteral("-pix_fmt") << clip.pixelFormat;
    if (clip.codec == QStringLiteral("libx265"))
        arguments << QStringLiteral("-x265-params") << QStringLiteral("log-level=error");
    return makeWithFfmpeg(path, arguments + clip.extra);
}

} // namespace tarnwick::test
