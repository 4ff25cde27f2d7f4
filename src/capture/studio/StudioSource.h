#pragma once

#include "capture/studio/CursorTrack.h"

#include <QList>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace tarnwick::StudioRender {

// What the studio knows of a recording file, read once when it opens.
struct Source {
    struct AudioTrack {
        double start = 0;  // seconds of the recording where its sound begins
        double end = 0;
        friend bool operator==(const AudioTrack&, const AudioTrack&) = default;
    };

    QUrl url;
    QSizeF size;            // the first video track as shown (its display matrix applied)
    double duration = 0;    // seconds
    double fps = 0;         // the track's nominal rate; 0 when unknown
    double clockwise = 0;   // degrees the display matrix turns the stored picture by
    QList<AudioTrack> audio;

    int audioCount() const { return int(audio.size()); }

    // Reads the file's facts (libavformat; only a regular file, in bounded
    // time). Throws StudioError::noVideo with the file's name when it has
    // no video track or cannot be read. Blocking; not on the main thread.
    static Source load(const QUrl& url);
};

// The camera recorded beside a recording: camera time c shows with
// recording time c + offset.
struct CameraClip {
    QUrl url;
    double offset = 0;
    double duration = 0;  // seconds, above 0
    friend bool operator==(const CameraClip&, const CameraClip&) = default;
};

// The recording's camera side file (key + ".camera.mov" in `folder`) when
// the track has a camera offset and the file reads with a video track
// longer than 0; none otherwise, whatever the reason. Blocking; not on the
// main thread.
std::optional<CameraClip> findCamera(const QUrl& recording, const std::optional<CursorTrack>& track,
                                     const QUrl& folder);

} // namespace tarnwick::StudioRender
