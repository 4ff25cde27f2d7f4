#pragma once

#include "capture/studio/CaptionLine.h"
#include "capture/studio/CursorTrack.h"
#include "capture/studio/StudioSource.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick::StudioRender {

// One recording opened in the studio: its facts, pointer track, camera and
// captions.
struct Project {
    QUrl url;
    Source source;
    std::optional<CursorTrack> track;
    std::optional<CameraClip> camera;
    QList<CaptionLine> captions;

    // Reads the recording and its side files in `trackFolder`: a side file
    // that is missing or does not read leaves its part out. Throws
    // StudioError::noVideo when the recording has no video track.
    // Blocking; not on the main thread.
    static Project open(const QUrl& url, const QUrl& trackFolder);
};

} // namespace tarnwick::StudioRender
