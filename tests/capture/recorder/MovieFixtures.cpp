/*
 * Builds synthetic picture and sound samples and reads finished movies back through ffprobe or
 * straight from their bytes. The sample makers fill an FFmpeg frame and hand its ownership to the
 * sample they return. The ffprobe readers share one helper that turns a failed run into a test
 * failure plus an empty result, so a caller sees missing streams or frames, not a crash.
 */
#include "MovieFixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace tarnwick::test {

namespace {

// Waits at most 60 seconds. The failure is non-fatal and the empty object makes the callers'
// value() chains yield empty arrays or objects.
QJsonObject runProbe(const QStringList& arguments)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), QStringList{"-v", "error", "-of", "json"} + arguments);
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe failed: " << probe.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

} // namespace

MediaSample bgraSample(int width, int height, int index, qint64 pts)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0)
        ADD_FAILURE() << "no picture buffer";
    for (int y = 0; y < height; ++y) {
        // Rows are reached through linesize, since FFmpeg may pad each row beyond 4 * width bytes.
        uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = uint8_t((x + index * 7) & 0xff);
            row[4 * x + 1] = uint8_t((y + index * 3) & 0xff);
            row[4 * x + 2] = uint8_t(((x ^ y) + index) & 0xff);
            row[4 * x + 3] = 0xff;
        }
    }
    return {MediaSample::Kind::video, pts, std::nullopt, MediaSample::adopt(frame)};
}

MediaSample toneSample(int rate, int channels, int count, qint64 pts)
{
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = rate;
    av_channel_layout_default(&frame->ch_layout, channels);
    frame->nb_samples = count;
    if (av_frame_get_buffer(frame, 0) < 0)
        ADD_FAILURE() << "no sound buffer";
    auto* samples = reinterpret_cast<float*>(frame->data[0]);
    // The phase comes from the sample's own time, so buffers that follow one another join into one
    // unbroken tone.
    const double start = double(pts) / 1e9;
    for (int at = 0; at < count; ++at)
        for (int channel = 0; channel < channels; ++channel)
            samples[at * channels + channel] =
                float(0.3 * std::sin(2 * std::numbers::pi * 440 * (start + double(at) / rate)));
    return {MediaSample::Kind::audio, pts, std::nullopt, MediaSample::adopt(frame)};
}

QJsonArray probedStreams(const QString& path)
{
    return runProbe({"-show_streams", path}).value(QStringLiteral("streams")).toArray();
}

QJsonObject probedFormat(const QString& path)
{
    return runProbe({"-show_format", path}).value(QStringLiteral("format")).toObject();
}

std::vector<DecodedFrame> decodedFrames(const QString& path)
{
    const QJsonArray frames = runProbe({"-select_streams", "v:0", "-show_frames", "-show_entries",
                                        "frame=best_effort_timestamp_time,key_frame", path})
                                  .value(QStringLiteral("frames"))
                                  .toArray();
    std::vector<DecodedFrame> decoded;
    for (const QJsonValue& each : frames) {
        const QJsonObject frame = each.toObject();
        // ffprobe prints the time as a JSON string but the key flag as a number, hence the two
        // conversions.
        decoded.push_back({frame.value(QStringLiteral("best_effort_timestamp_time")).toString().toDouble(),
                           frame.value(QStringLiteral("key_frame")).toInt() == 1});
    }
    return decoded;
}

QStringList topLevelBoxes(const QString& path)
{
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    qint64 at = 0;
    // A box header takes at least 8 bytes. The cap of 64 names bounds the walk through a damaged
    // file.
    while (at + 8 <= file.size() && names.size() < 64) {
        file.seek(at);
        const QByteArray head = file.read(16);
        quint64 size = qFromBigEndian<quint32>(head.constData());
        // A 32-bit size of 1 means that the real size follows the name as 64 bits.
        if (size == 1 && head.size() == 16)
            size = qFromBigEndian<quint64>(head.constData() + 8);
        names << QString::fromLatin1(head.mid(4, 4));
        // Size 0 marks a box that runs to the end of the file. Any size under 8 couldn't move past
        // its own header, so the walk ends after naming it.
        if (size < 8)
            break;
        at += qint64(size);
    }
    return names;
}

} // namespace tarnwick::test
