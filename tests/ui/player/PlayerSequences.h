#pragma once

#include "support/ExrFiles.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

// Frame sequences for the player window's tests, made by the real ffmpeg:
// grey frames whose level is 4 × their position, so the frame on screen
// tells where the playhead stands.
namespace tarnwick::test::player {

// `count` PNG frames folder/frame_NNNN.png numbered from `first`, 64 × 36
// unless `size` ("WxH") says otherwise.
inline QString greySequence(const TempFolder& temp, const QString& folder, int count, int first = 1,
                            const QString& size = QStringLiteral("64x36"))
{
    temp.folder(folder);
    makeWithFfmpeg(temp / (folder + QStringLiteral("/frame_%04d.png")),
                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("nullsrc=s=%1:r=24,format=gray,geq=lum='4*N'").arg(size),
                    QStringLiteral("-frames:v"), QString::number(count), QStringLiteral("-start_number"),
                    QString::number(first)});
    return temp / (folder + QStringLiteral("/frame_%1.png").arg(first, 4, 10, QLatin1Char('0')));
}

// Two ZIP-compressed OpenEXR frames folder/shot_0001.exr and shot_0002.exr
// of 8 × 4 half pixels from (2, 3): R, G, B and A, and with `diffuse` also
// diffuse.R, diffuse.G and diffuse.B; the first frame's path.
inline QString exrSequence(const TempFolder& temp, const QString& folder, bool diffuse)
{
    temp.folder(folder);
    std::vector<exr::WrittenChannel> channels{
        {"R", Imf::HALF}, {"G", Imf::HALF}, {"B", Imf::HALF}, {"A", Imf::HALF}};
    if (diffuse)
        channels.insert(channels.end(), {{"diffuse.R", Imf::HALF}, {"diffuse.G", Imf::HALF}, {"diffuse.B", Imf::HALF}});
    for (int number = 1; number <= 2; ++number)
        exr::writePicture(temp / (folder + QStringLiteral("/shot_%1.exr").arg(number, 4, 10, QLatin1Char('0'))), 8, 4,
                          channels, Imf::ZIP_COMPRESSION,
                          [&](int channel, int, int) { return channel == 3 ? 1.0 : 0.25 * (channel + 1); }, 2, 3);
    return temp / (folder + QStringLiteral("/shot_0001.exr"));
}

} // namespace tarnwick::test::player
