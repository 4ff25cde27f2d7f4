#pragma once

#include "media/convert/MediaConvert.h"
#include "media/convert/MediaProbe.h"

#include <QByteArray>
#include <QStringList>

// What a sound conversion asks for and how each format's settings are
// chosen: fixed tables, no disk, any thread.
namespace tarnwick::MediaConvert {

// The sample depth asked for; the raw value is the number of bits, 0 for
// the source's own.
enum class AudioDepth { source = 0, bits16 = 16, bits24 = 24 };

struct AudioOptions {
    int bitrate = 256000;  // bits a second: AAC, MP3, OGG and OPUS
    AudioDepth depth = AudioDepth::source;  // the PCM and lossless formats
};

// The most channels an AAC file holds.
inline constexpr int kAacMaxChannels = 8;

// The depth as the convert settings name it: "Same as source", "16-bit",
// "24-bit", localised.
QString depthTitle(AudioDepth depth);

// 16 or 24: the depth asked for, or for `source` the stream's own (24 for
// lossless or PCM sound of more than 16 bits a sample, else 16; 16 without
// a stream).
int bitDepth(AudioDepth depth, const MediaProbe::Stream* stream);

// The rate an AAC file is written at: one of the nine AAC rates stays;
// above 48 kHz a whole multiple of 44.1 kHz gives 44.1 kHz, anything else
// 48 kHz; below, the smallest AAC rate above it.
int aacSampleRate(double rate);

// The AAC bit rate written for a request: the largest offered rate not
// above it, else the smallest offered.
int aacBitrate(int requested);

// The ffmpeg arguments between the input and the output that write the
// sound alone as `format` (not MP3, OGG or OPUS) at `bits` (PCM and
// lossless), `rate` and `bitrate` (AAC).
QStringList audioEncoding(AudioFormat format, int bits, int rate, int bitrate);

// The ffmpeg arguments that write a 16-bit WAV of at most 2 channels, what
// the lame encoder reads.
QStringList lameInputEncoding(int channels);

// ffmpeg's own MP3 encoder at `bitrate` bits a second.
QStringList mp3Encoding(int bitrate);

// The lame encoder's arguments: "--quiet -h -b <kbit/s> --cbr <input>
// <output>". Both are absolute paths of the conversion's own files, so none
// is read as an option; lame knows no "--" to end its options.
QStringList lameArguments(const QByteArray& input, const QByteArray& output, int bitrate);

} // namespace tarnwick::MediaConvert
