#pragma once

#include "support/MediaFixtures.h"

#include <QProcess>
#include <QString>

#include <cmath>
#include <cstring>
#include <vector>

// Sound files for the call tests, made by the ffmpeg program, and what a
// saved call decodes to.
namespace tarnwick::test {

// `seconds` of a 440 Hz tone at half scale, AAC in M4A.
inline bool makeTone(const QString& path, double seconds, int channels = 1, int rate = 48000)
{
    return makeWithFfmpeg(path, {"-f", "lavfi", "-i",
                                 QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t):s=%1:d=%2").arg(rate).arg(seconds),
                                 "-ac", QString::number(channels), "-c:a", "aac"});
}

// The file decoded to 48 kHz mono floats.
inline std::vector<float> decoded(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "f32le", "-ac", "1", "-ar", "48000", "-"});
    ffmpeg.waitForFinished(60'000);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// The root mean square of the samples from `from` to `to` seconds.
inline double loudness(const std::vector<float>& samples, double from, double to)
{
    const auto first = size_t(from * 48000);
    const auto last = std::min(samples.size(), size_t(to * 48000));
    if (last <= first)
        return 0;
    double sum = 0;
    for (size_t at = first; at < last; ++at)
        sum += double(samples[at]) * samples[at];
    return std::sqrt(sum / double(last - first));
}

} // namespace tarnwick::test
