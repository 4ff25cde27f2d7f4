#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the ffmpeg program re-encodes a movie target: the encoder settings of
// each profile and the container of each file type. Fixed tables; any
// thread.
namespace tarnwick::MediaConvert {

enum class ExportProfile {
    h264,         // libx264 CRF 18, AAC 256 kbit/s
    hevc,         // libx265 CRF 22 tagged hvc1, AAC 256 kbit/s
    proRes422,    // prores_ks profile 2, 16-bit PCM
    proRes4444,   // prores_ks profile 4, 16-bit PCM
    aacAudio,     // the sound alone as AAC 256 kbit/s
    passthrough,  // every stream copied as it is
};

// The container of an export's file.
enum class ExportFileType { mp4, mov, m4v, m4a };

// The ffmpeg arguments that pick the streams and encoders, between the
// input and the output.
QStringList encoderArguments(ExportProfile profile);

// The ffmpeg arguments that pick the container: "-f" and its muxer ("mp4",
// "mov", "ipod" for M4V and M4A), the index moved to the front so the file
// plays while it loads.
QStringList containerArguments(ExportFileType fileType);

// The bits a second of output takes at the profile's settings, the sound
// included; none for the pass-through profile, whose output is as large
// as its source.
std::optional<qint64> bitsPerSecond(ExportProfile profile);

} // namespace tarnwick::MediaConvert
