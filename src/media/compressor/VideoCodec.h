#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick::Compressor {

// The codecs a reduced video is written in, in the pickers' order.
enum class VideoCodec { h264, hevc };

// Both codecs, in order.
const QList<VideoCodec>& allVideoCodecs();

// The stored name: "h264" or "hevc".
QString rawValue(VideoCodec codec);
// The codec of a stored name; none for any other text ("H264", "").
std::optional<VideoCodec> videoCodec(const QString& raw);

// The label of pickers, localised: "H.264 (plays everywhere)" or "HEVC
// (smaller, 2016+ devices)".
QString title(VideoCodec codec);

// The bits per pixel per frame at which the codec looks good (0.08 for
// H.264, 0.05 for HEVC), and the fair level, 0.4 of it.
double goodBitsPerPixel(VideoCodec codec);
double fairBitsPerPixel(VideoCodec codec);

} // namespace tarnwick::Compressor
