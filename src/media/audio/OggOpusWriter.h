#pragma once

#include "media/audio/AudioTools.h"

#include <QStringList>
#include <QUrl>

#include <functional>

// Ogg Opus files (RFC 7845) of any sound ffmpeg reads: the ffmpeg program
// decodes to interleaved floats on its standard output, which libopusenc
// codes and pages as they come.
namespace tarnwick::MediaConvert {

// The most bits a second an Ogg Opus file is coded at.
inline constexpr int kOpusMaxBitrate = 256000;

// The input rate the identification header records: the source's rate
// rounded to a whole number, halves away from zero.
int opusInputRate(double rate);

// The ffmpeg arguments that decode the first sound track of `source` to
// 32-bit floats on standard output: `channels` channels at the source's
// own rate.
QStringList opusDecoding(const QUrl& source, int channels);

// Writes the sound of `source` as Ogg Opus into `destination`, or the next
// free name when that was taken meanwhile, and returns where it went.
// Mono stays one channel, anything more is down-mixed to two; the coding is
// at min(`bitrate`, 256 kbit/s); pages are closed after a second of
// packets (50 of 20 ms) or before 255 lacing values; every file gets a new
// random serial number; the comment header holds libopus's vendor string
// and "ENCODER=Tarnwick". Everything is written into a private temporary
// folder and moved out complete: a decoding or coding failure, a deadline
// or a cancellation fails the whole conversion (ConvertError) and leaves no
// destination. `progress` reaches 0.9 when the sound is coded, 1 when the
// file is in place. Blocking; not on the main thread.
QUrl writeOggOpus(const QUrl& source, const QUrl& destination, int bitrate,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools);

} // namespace tarnwick::MediaConvert
