#pragma once

// What the shot benchmarks share: the ffmpeg program, a clip of shots made
// from its test sources, and a run of its scene filter read back as cut
// times.
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace tarnwick::bench {

// The ffmpeg program; the benchmark ends when it is not installed.
inline QString ffmpegProgram()
{
    const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(QStringLiteral("ffmpeg"));
    if (!ffmpeg) {
        std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
        std::exit(1);
    }
    return localPath(*ffmpeg);
}

// Runs ffmpeg quietly with `arguments` to make a benchmark's input; the
// benchmark ends when it fails.
inline void makeWithFfmpeg(const QString& program, const QStringList& arguments)
{
    QProcess make;
    make.start(program, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                    QStringLiteral("error")}
                            + arguments);
    if (!make.waitForFinished(600'000) || make.exitCode() != 0) {
        std::fprintf(stderr, "the input could not be made: %s\n", make.readAllStandardError().constData());
        std::exit(1);
    }
}

// Writes `path`: the lavfi `sources` one after another, `seconds` each, at
// `size` and 25 fps, H.264 at the veryfast preset. The benchmark ends when
// it cannot be made.
inline void makeShotClip(const QString& program, const QString& path, const QStringList& sources,
                         const QString& size, int seconds)
{
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error")};
    QString inputs;
    for (qsizetype k = 0; k < sources.size(); ++k) {
        const QString filter = sources[k] + (sources[k].contains(u'=') ? u':' : u'=') + QStringLiteral("s=")
                               + size + QStringLiteral(":r=25");
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-t")
                  << QString::number(seconds) << QStringLiteral("-i") << filter;
        inputs += QStringLiteral("[%1:v]").arg(k);
    }
    arguments << QStringLiteral("-filter_complex")
              << inputs + QStringLiteral("concat=n=%1:v=1:a=0,format=yuv420p[v]").arg(sources.size())
              << QStringLiteral("-map") << QStringLiteral("[v]") << QStringLiteral("-c:v") << QStringLiteral("libx264")
              << QStringLiteral("-preset") << QStringLiteral("veryfast") << path;
    QProcess make;
    make.start(program, arguments);
    if (!make.waitForFinished(600'000) || make.exitCode() != 0) {
        std::fprintf(stderr, "the clip could not be made: %s\n", make.readAllStandardError().constData());
        std::exit(1);
    }
}

// Runs the program with `arguments`, whose filter ends in showinfo, and
// gives the times it printed, space-separated; none when it failed.
inline std::optional<QString> sceneFilterCuts(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600'000) || process.exitCode() != 0)
        return std::nullopt;
    const QString log = QString::fromUtf8(process.readAllStandardError());
    QStringList times;
    static const QRegularExpression stamp(QStringLiteral("pts_time:([0-9.]+)"));
    for (auto match = stamp.globalMatch(log); match.hasNext();)
        times.append(match.next().captured(1));
    return times.join(u' ');
}

} // namespace tarnwick::bench
