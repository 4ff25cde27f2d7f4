#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether a finished download will play here, in one sentence: the file
// cannot be opened, has no picture (only when one is expected) or no
// sound, or this computer has no decoder for its picture or sound codec
// (the picture asked first). None when nothing is wrong. Blocking; never
// fails; any thread but the main one.
namespace tarnwick::VideoDownload {

std::optional<QString> playbackProblem(const QByteArray& file, bool expectPicture);

} // namespace tarnwick::VideoDownload
