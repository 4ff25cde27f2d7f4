#pragma once

#include "capture/studio/CameraSpot.h"
#include "capture/studio/StudioMark.h"
#include "capture/studio/TimeSpan.h"
#include "platform/RawValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick {

class Defaults;

// Everything the studio decides about a recording: backdrop, frame, shape,
// zooms, cursor, camera, sound, trims, cuts, speeds, captions and marks. A
// value; the recording's file is never changed.
struct StudioStyle {
    enum class Background { gradient, color, image };
    enum class Aspect { source, wide, tall, square, portrait };
    enum class CameraShape { circle, rounded, square };
    enum class CaptionPlace { bottom, top };

    struct Gradient {
        QString name;
        quint32 from = 0;  // 0xRRGGBB
        quint32 to = 0;
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };
    static const std::array<Gradient, 6> gradients;

    Background background = Background::gradient;
    qint64 gradient = 0;  // drawn clamped to 0…5 (gradientPreset)
    quint32 color = 0x1C1C1E;
    std::optional<QString> imagePath;
    double padding = 0.08;
    double corner = 0.025;
    double shadow = 0.6;
    Aspect aspect = Aspect::source;
    bool autoZoom = true;
    double zoomDepth = 1.8;
    bool clickRings = true;
    double cursorScale = 1.5;
    double cursorSmoothing = 0.5;
    qint64 outputSize = 1080;
    double trimStart = 0;
    std::optional<double> trimEnd;
    QList<double> skippedZooms;
    bool cameraVisible = true;
    CameraSpot cameraSpot = CameraSpot::bottomRight;
    double cameraSize = 0.24;
    CameraShape cameraShape = CameraShape::circle;
    bool cameraMirror = true;
    double systemVolume = 1.0;
    double micVolume = 1.0;
    QList<TimeSpan> cuts;
    QList<SpeedSpan> speeds;
    bool captions = false;
    double captionScale = 1.0;
    CaptionPlace captionPlace = CaptionPlace::bottom;
    QList<StudioMark> annotations;

    // The preset `gradient` names, clamped to the table.
    const Gradient& gradientPreset() const;

    // Compact JSON with every field under its name (imagePath and trimEnd
    // only when set); empty when a number is not finite.
    QByteArray toJson() const;
    // Every key but imagePath and trimEnd present with its type (null for
    // those two is none); none otherwise. Unknown keys are ignored.
    static std::optional<StudioStyle> fromJson(const QByteArray& text);
    // The strict reading, else the stored keys laid over the defaults' and
    // read strictly; none when even that fails or the text is no object.
    static std::optional<StudioStyle> decodeLeniently(const QByteArray& text);

    // The last look remembered in "studio.lastStyle", else the defaults.
    static StudioStyle lastUsed(const Defaults& defaults);
    // Remembers the look without this recording's own edits (trims,
    // skipped zooms, cuts, speeds, marks); nothing when it cannot be
    // encoded.
    static void remember(const StudioStyle& style, Defaults& defaults);
    // Writes the style whole as the recording's key + ".style.json" in
    // `folder` (made when missing); false, and logged, when that fails.
    static bool save(const StudioStyle& style, const QUrl& recording, const QUrl& folder);
    // The recording's saved style read leniently; none when missing or
    // unreadable.
    static std::optional<StudioStyle> load(const QUrl& recording, const QUrl& folder);

    friend bool operator==(const StudioStyle&, const StudioStyle&) = default;
};

template <>
struct RawValueTable<StudioStyle::Background> {
    static constexpr std::array<RawValue<StudioStyle::Background>, 3> entries{{
        {StudioStyle::Background::gradient, "gradient"},
        {StudioStyle::Background::color, "color"},
        {StudioStyle::Background::image, "image"},
    }};
};

template <>
struct RawValueTable<StudioStyle::Aspect> {
    static constexpr std::array<RawValue<StudioStyle::Aspect>, 5> entries{{
        {StudioStyle::Aspect::source, "source"},
        {StudioStyle::Aspect::wide, "wide"},
        {StudioStyle::Aspect::tall, "tall"},
        {StudioStyle::Aspect::square, "square"},
        {StudioStyle::Aspect::portrait, "portrait"},
    }};
};

template <>
struct RawValueTable<StudioStyle::CameraShape> {
    static constexpr std::array<RawValue<StudioStyle::CameraShape>, 3> entries{{
        {StudioStyle::CameraShape::circle, "circle"},
        {StudioStyle::CameraShape::rounded, "rounded"},
        {StudioStyle::CameraShape::square, "square"},
    }};
};

template <>
struct RawValueTable<StudioStyle::CaptionPlace> {
    static constexpr std::array<RawValue<StudioStyle::CaptionPlace>, 2> entries{{
        {StudioStyle::CaptionPlace::bottom, "bottom"},
        {StudioStyle::CaptionPlace::top, "top"},
    }};
};

} // namespace tarnwick
