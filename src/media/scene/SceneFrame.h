#pragma once

#include "media/scene/SceneConverter.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

// A Blender scene's still picture as its own camera sees it, rendered by
// Blender once per version of the scene into the frame entry of the
// scene-preview cache ("<key>-frame": "frame.jpg" and the camera facts in
// "frame.txt"), with the camera's name, the current frame number and the
// vertical field of view. The picture becomes an entry only when it decodes
// whole and a camera line came with it. Blocking and slow; any thread but
// the main one.
namespace tarnwick::SceneConverter {

struct FrameInfo {
    // "frame.jpg" in the frame entry (its final place).
    QUrl image{};
    // The camera object's name.
    QString camera{};
    // The scene's current frame; 0 when missing or unreadable.
    std::int64_t frame = 0;
    // Vertical field of view in degrees; 0 for a camera that is not a
    // perspective one, and when missing or unreadable.
    double fieldOfView = 0;

    // The camera's name as a node name of a converted scene: every
    // character but an ASCII letter or digit becomes "_", and a leading
    // digit gets a "_" before it.
    QString cameraNodeName() const;

    bool operator==(const FrameInfo&) const = default;
};

struct FrameOutcome {
    enum class Kind { frame, failed, noApp, noCamera };

    Kind kind = Kind::failed;
    FrameInfo info{};
    // `failed`: the complete sentence for the user.
    QString message{};

    static FrameOutcome frame(const FrameInfo& info) { return {.kind = Kind::frame, .info = info}; }
    static FrameOutcome failed(const QString& message) { return {.kind = Kind::failed, .message = message}; }
    static FrameOutcome noApp() { return {.kind = Kind::noApp}; }
    static FrameOutcome noCamera() { return {.kind = Kind::noCamera}; }

    bool operator==(const FrameOutcome&) const = default;
};

// "frame.jpg" in the scene's frame entry; makes nothing.
QUrl frameURL(const QUrl& scene);

// The camera facts of `text` (a run's output or a "frame.txt"): the lines
// (at any line break) that begin "VL_", split at their first "=", both
// sides non-empty, a later key winning. None without a "VL_CAMERA".
std::optional<FrameInfo> parseFrameInfo(const QString& text, const QUrl& image);

// The scene's camera frame: a cached one with usable facts is answered (and
// kept fresh) without looking for Blender; otherwise Blender renders for at
// most `timeout` seconds. `failed` carries "Blender took too long to render
// a frame", "Blender rendered nothing", the last three lines Blender wrote
// or "Blender was stopped".
FrameOutcome renderFrame(const QUrl& scene, double timeout, const Request& request = {});

} // namespace tarnwick::SceneConverter
