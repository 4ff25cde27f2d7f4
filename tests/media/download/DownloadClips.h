#pragma once

#include "support/MediaFixtures.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The split streams a site delivers, made once per test program by the
// real ffmpeg program: an H.264 picture without sound, AAC sounds of
// several lengths, one file holding both, VP9 with Opus in WebM, and an
// MP4 whose picture codec nobody knows.
namespace tarnwick::test {

class DownloadClips {
public:
    static const DownloadClips& shared()
    {
        static const DownloadClips clips;
        return clips;
    }

    QString operator/(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

private:
    DownloadClips()
    {
        using namespace Qt::StringLiterals;
        const auto picture = [](double seconds) {
            return QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"testsrc2=size=64x36:rate=10:duration="_s + QString::number(seconds)};
        };
        const QStringList h264{u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s};
        const auto sound = [](double seconds) {
            return QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"sine=sample_rate=44100:duration="_s + QString::number(seconds)};
        };
        const QStringList aac{u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"32k"_s};
        makeWithFfmpeg(*this / u"picture.mp4"_s, picture(60) + h264);
        // A display matrix is written on a stream copy, not on an encoding.
        makeWithFfmpeg(*this / u"turned.mp4"_s, {u"-i"_s, *this / u"picture.mp4"_s, u"-c"_s, u"copy"_s,
                                                 u"-metadata:s:v:0"_s, u"rotate=90"_s});
        makeWithFfmpeg(*this / u"sound 60.m4a"_s, sound(60) + aac);
        makeWithFfmpeg(*this / u"sound 63.5.m4a"_s, sound(63.5) + aac);
        makeWithFfmpeg(*this / u"sound 62.5.m4a"_s, sound(62.5) + aac);
        makeWithFfmpeg(*this / u"sound 0.4.m4a"_s, sound(0.4) + aac);
        makeWithFfmpeg(*this / u"both.mp4"_s, picture(2) + sound(2) + h264 + aac);
        makeWithFfmpeg(*this / u"vp9.webm"_s,
                       picture(1) + sound(1)
                           + QStringList{u"-c:v"_s, u"libvpx-vp9"_s, u"-deadline"_s, u"realtime"_s, u"-c:a"_s,
                                         u"libopus"_s});
        // The picture's sample entry renamed to a code no decoder has, with a
        // blank at its end.
        QFile source(*this / u"both.mp4"_s);
        if (!source.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "no clip with both streams";
        QByteArray bytes = source.readAll();
        const qsizetype entry = bytes.indexOf("avc1", bytes.indexOf("stsd"));
        if (entry < 0)
            ADD_FAILURE() << "no avc1 sample entry";
        else
            bytes.replace(entry, 4, "Xyz ");
        QFile unknown(*this / u"unknown.mp4"_s);
        if (!unknown.open(QIODevice::WriteOnly) || unknown.write(bytes) != bytes.size())
            ADD_FAILURE() << "could not write the unknown codec's clip";
    }

    QTemporaryDir dir_;
};

} // namespace tarnwick::test
