#pragma once

#include "capture/studio/StudioProject.h"
#include "capture/studio/StudioStyle.h"
#include "media/audio/AudioTools.h"
#include "media/convert/GIFOptions.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::StudioRender {

// The style an export draws with: a GIF's shorter side is its outputSize
// when that is 1 to 1080, else 720; an MP4 keeps the style's.
StudioStyle exportStyle(const StudioStyle& style, bool gif);

// Exports the edited recording to `destination`: every frame of the edited
// time line drawn by the scene (StudioCompositor), its sound tracks cut,
// played at the edit's rates with their pitch kept (ffmpeg's rubberband,
// else atempo), at their volumes and mixed, coded as H.264 and AAC
// (MovieWriter). A GIF is made from such an MP4 in the temporary folder
// ("Tarnwick-studio-<UUID>.mp4", always removed) by exportGIF, with the
// MP4 phase counted as 0.6 of the progress and the GIF as 0.4.
//
// The result is written beside the destination under a hidden name and
// renamed over it only once complete: a failure or a cancel leaves the
// destination folder as it was, an older file at the destination too.
// Throws StudioError: failed("nothing left after trimming and cuts") when
// the edit keeps no time, failed with the reason when writing fails,
// cancelled when `isCancelled` answers true; ConvertError::noTool when the
// recording has sound and there is no ffmpeg; a GIF's own ConvertError is
// passed on. `progress` (0…1, ending at exactly 1) and `isCancelled` are
// called on the exporting thread. Blocking; not on the main thread.
void exportProject(const Project& project, const QUrl& destination, const StudioStyle& style,
                   const std::optional<MediaConvert::GIFOptions>& gif, const std::function<void(double)>& progress,
                   const std::function<bool()>& isCancelled,
                   const MediaConvert::AudioTools& tools = MediaConvert::AudioTools::found());

} // namespace tarnwick::StudioRender
