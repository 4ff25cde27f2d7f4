#pragma once

#include "platform/media/MediaSample.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

// Samples made at test time for the movie writer, and what ffprobe reads
// back from the movies it writes.
namespace tarnwick::test {

// A BGRA picture whose pattern moves with `index`, at `pts` nanoseconds.
MediaSample bgraSample(int width, int height, int index, qint64 pts);
// `count` frames of a 440 Hz tone, float samples interleaved over `channels`.
MediaSample toneSample(int rate, int channels, int count, qint64 pts);

// ffprobe's streams of the movie (empty with a test failure when it fails).
QJsonArray probedStreams(const QString& path);
// The format section: duration and the like.
QJsonObject probedFormat(const QString& path);

struct DecodedFrame {
    double seconds = 0;
    bool key = false;
};
// The first video stream's frames as decoded, in presentation order.
std::vector<DecodedFrame> decodedFrames(const QString& path);

// The names of the file's top-level boxes ("ftyp", "moov", "mdat" …).
QStringList topLevelBoxes(const QString& path);

} // namespace tarnwick::test
