#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// What an H.264 or HEVC decoder configuration record ("avcC", "hvcC", as
// MP4 and QuickTime store it beside the track) says of the stream: its
// profile and level, chroma sub-sampling and luma bit depth. Bounded
// readers: never a byte past the record's end. Pure; any thread.
namespace tarnwick::VideoPreflight {

struct CodecDetails {
    std::optional<QString> profile;  // "High", "Main 10 (High tier)", "profile 83"
    std::optional<QString> level;    // "4.1"
    std::optional<QString> chroma;   // "4:0:0", "4:2:0", "4:2:2", "4:4:4"
    std::optional<qint64> bitDepth;  // luma

    friend bool operator==(const CodecDetails&, const CodecDetails&) = default;
};

// An "avcC" record; none when it is shorter than 7 bytes or not of
// version 1. The chroma and depth are read only for the profiles whose
// record carries them (High and above), else, or when the parameter sets
// run past the end, they are "4:2:0" and 8.
std::optional<CodecDetails> avcDetails(QByteArrayView record);
// An "hvcC" record; none when it is shorter than 23 bytes or not of
// version 1.
std::optional<CodecDetails> hevcDetails(QByteArrayView record);

} // namespace tarnwick::VideoPreflight
