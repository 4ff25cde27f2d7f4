#pragma once

#include "capture/recorder/RecordingFormat.h"
#include "media/compressor/VideoEncodePass.h"
#include "platform/media/MovieWriter.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarnwick {

// The movie writer of a screen recording and what it is made with.
namespace WriterSetup {

// AAC at 48 kHz: the microphone ("mic") mono at 96 kbit/s, any other track
// (the system's sound) stereo at 160 kbit/s.
MovieWriter::AudioSettings audioSettings(const QString& kind);

// The video settings of a recording with the optional ones `present`: the
// codec and size, the average rate, a key frame at least every two seconds,
// the frame-rate hint and, for H.264, the High profile. A frame rate below
// 1 counts as 1.
MovieWriter::VideoSettings videoSettings(int width, int height, RecordingFormat format, int frameRate,
                                         const Compressor::VideoSettings& present);

struct Request {
    QByteArray path;  // native path of the movie, where nothing is yet
    int width = 0;    // the output size
    int height = 0;
    RecordingFormat format = RecordingFormat::mp4H264;
    int frameRate = 30;
    QStringList audioKinds;  // "mic" or "system", in track order
    // Makes the writer; empty makes the real one. Tests refuse through it.
    std::function<std::unique_ptr<MovieWriter>(const QByteArray&, MovieWriter::Container)> makeMovie;
};

// The writer, writing, with its video input and one sound input per kind
// in order; network-optimised for MPEG-4. Settings the encoder refuses are
// dropped as fitVideoSettings drops them. Throws
// RecorderError::writerRejectedInput when no settings, an input or the
// start are refused without a reason, else the writer's own Error; nothing
// is left on disk then. Blocking, not on the main thread.
std::unique_ptr<MovieWriter> makeWriterNow(const Request& request);

// makeWriterNow on the work pool.
QCoro::Task<std::unique_ptr<MovieWriter>> makeWriter(const Request& request);

} // namespace WriterSetup

} // namespace tarnwick
