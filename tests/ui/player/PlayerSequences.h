#pragma once

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

// Frame sequences for the player window's tests, made by the real ffmpeg:
// grey frames whose level is 4 × their position, so the frame on screen
// tells where the playhead stands.
namespace tarnwick::test::player {

// `count` PNG frames folder/frame_NNNN.png numbered from `first`, 64 × 36.
inline QString greySequence(const TempFolder& temp, const QString& folder, int count, int first = 1)
{
    temp.folder(folder);
    makeWithFfmpeg(temp / (folder + QStringLiteral("/frame_%04d.png")),
                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("nullsrc=s=64x36:r=24,format=gray,geq=lum='4*N'"), QStringLiteral("-frames:v"),
                    QString::number(count), QStringLiteral("-start_number"), QString::number(first)});
    return temp / (folder + QStringLiteral("/frame_%1.png").arg(first, 4, 10, QLatin1Char('0')));
}

} // namespace tarnwick::test::player
