#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// Joining a download's separately delivered picture and sound into one
// file by copying their packets as they are (no encoding), through
// libavformat. Blocking; any thread but the main one.
namespace tarnwick::VideoDownload {

// The length in seconds the picture is to be stretched or squeezed to so
// it ends with its sound: the sound's, when both are known (the sound
// longer than half a second) and they differ by more than a second and by
// more than 5 % of the sound; none otherwise.
std::optional<double> durationMismatch(double pictureSeconds, double soundSeconds);

// Writes into `output` (a new file in a folder the caller owns) the first
// sound stream and the first picture stream of `streams`, each from the
// first input that has one (in any order; one input may hold both, and a
// single input is copied into the new container): sound first, the
// picture's display matrix kept and its times re-scaled when
// durationMismatch says, an MP4 with a picture and an M4A without,
// its index at the front so it plays while it loads. An input that cannot
// be read counts as holding nothing. `stopped` is asked between packets:
// false when it said stop. Throws DownloadError when no input holds a
// stream or the writing fails; the output is then removed (nothing else is).
bool join(const QList<QByteArray>& streams, const QByteArray& output, const std::function<bool()>& stopped);

} // namespace tarnwick::VideoDownload
