#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The bytes of a QuickTime timecode ("tmcd") track: its sample description
// and its samples. Pure and bounded: nothing is read past the bytes given.
// Any thread.
namespace tarnwick::TimecodeTrack {

// What the description states about the track's frames.
struct Format {
    uint32_t flags = 0;          // bit 0: drop frame
    uint32_t timeScale = 0;      // units a second
    uint32_t frameDuration = 0;  // units a frame
    uint32_t frameQuanta = 0;    // whole frames a second

    bool dropFrame() const { return flags & 1; }
    // Time scale over frame duration when both are usable, else the frame
    // quanta; 0 when neither is known.
    double rate() const;
};

// The description as libavformat keeps it (the sample entry's data after
// its data-reference index: four reserved bytes, the flags, the time scale
// and the frame duration as big-endian 32-bit numbers, then the frame
// quanta in one byte); none when it is shorter.
std::optional<Format> format(QByteArrayView description);

// The frame number a sample holds, its first four bytes big-endian (the
// 32-bit sample form); none for a sample of fewer bytes.
std::optional<uint32_t> frameNumber(QByteArrayView sample);

} // namespace tarnwick::TimecodeTrack
