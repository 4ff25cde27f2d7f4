#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// Whether a file holds sound the player can decode, found by FFmpeg within
// fixed limits: at most kMostBytesRead of the file are read, whatever its
// size, so a file of zeros named like audio (an interrupted download) costs
// the same as a small one. Paths are native bytes; only a regular file is
// read, also behind a link.
namespace tarnwick::thumbnailer {

inline constexpr qint64 kMostBytesRead = qint64(16) << 20;

// The best audio track of a file whose decoder is at hand and whose sample
// rate and channels were found: {"sampleRate", "channels", "codec"} and
// "duration" in seconds when known; none otherwise.
std::optional<QJsonObject> audioFacts(const QByteArray& path);

} // namespace tarnwick::thumbnailer
