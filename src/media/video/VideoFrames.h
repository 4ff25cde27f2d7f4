#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// The few facts of a video the picture tools need, read with libavformat,
// libavcodec and libswscale: the size of its first video track as it is
// shown (its display matrix applied) and one small frame. Paths are native
// bytes (NativePath.h). Blocking; any thread; each call opens the file on
// its own.
namespace tarnwick::VideoFrames {

// The first video track's size turned by its display matrix (a phone video
// stored as 1920 × 1080 with a quarter turn is 1080 × 1920); none when the
// file has no video track or cannot be read.
std::optional<QSize> displaySize(const QByteArray& path);

// The frame at half the duration (the first frame when the duration is not
// above zero or unknown), turned upright and fitted inside `edge` × `edge`
// pixels; a null image when no frame can be decoded.
QImage middleFrame(const QByteArray& path, int edge);

} // namespace tarnwick::VideoFrames
