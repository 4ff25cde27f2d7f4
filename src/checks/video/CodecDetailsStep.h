#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "checks/video/CodecDetails.h"

#include <QByteArrayView>

#include <optional>

extern "C" {
struct AVStream;
}

// The codec details of the measured video track: its bit depth, scan and
// field order, pixel aspect and the shown size it makes, colour
// description, chroma, and profile and level from its decoder
// configuration record. Pure; any thread.
namespace tarnwick::VideoPreflight {

// The details of the records a track carries: the "avcC" one when it
// reads, else the "hvcC" one; none when neither does.
std::optional<CodecDetails> recordDetails(std::optional<QByteArrayView> avcC, std::optional<QByteArrayView> hvcC);

// Fills the details of `video`, whose codec, chroma, sizes and rotation
// are already read from `stream` (videoTrack): a record's chroma and
// depth replace what the codec and the stream said.
void readCodecDetails(const AVStream& stream, Preflight::VideoInfo& video);

} // namespace tarnwick::VideoPreflight
