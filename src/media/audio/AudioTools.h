#pragma once

#include "media/convert/FfmpegExportSession.h"

#include <QUrl>

#include <optional>

namespace tarnwick::MediaConvert {

// The outside programs a sound conversion runs, and how long each run may
// take (the ffmpeg export session's deadlines, lame's too).
struct AudioTools {
    std::optional<QUrl> ffmpeg;
    std::optional<QUrl> lame;
    FfmpegExportSession::Deadlines deadlines;

    // ffmpeg and lame where toolURL finds them. Reads the disk.
    static AudioTools found();
};

} // namespace tarnwick::MediaConvert
