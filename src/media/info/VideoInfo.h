#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarnwick {

// What the file lists show of a video: its first video track's size as
// shown, frame rate and codec, and the duration. A plain value.
struct VideoInfo {
    qint64 width = 0;    // 0 when unknown
    qint64 height = 0;   // 0 when unknown
    double fps = 0;      // 0 when unknown
    double duration = 0; // seconds; 0 when unknown
    std::optional<QString> codec;

    bool operator==(const VideoInfo&) const = default;

    // "—" without a width, else "1920 × 1080".
    static QString dimensionsText(qint64 width, qint64 height);
    // "—" unless above zero; "25 fps" for a whole rate, else "29.97 fps".
    static QString fpsText(double fps);
    // "—" unless finite and above zero; else to the tenth of a second,
    // "1:00.0" below an hour and "1:02:03.4" from one.
    static QString durationText(double duration);
};

} // namespace tarnwick
