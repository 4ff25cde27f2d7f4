#pragma once

#include "capture/studio/EditMap.h"
#include "capture/studio/StudioSource.h"
#include "capture/studio/StudioStyle.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::StudioRender {

// The edited recording as it plays and exports: every track a list of
// segments laid end to end on the output time line at the edit's rates,
// the frame rate and size of the picture, and the sound tracks with their
// volumes. A value; any thread.
struct StudioComposition {
    // Source seconds [sourceStart, sourceEnd] shown from outputStart at
    // `rate` times normal speed.
    struct Segment {
        double sourceStart = 0;
        double sourceEnd = 0;
        double outputStart = 0;
        double rate = 1;
        double outputEnd() const { return outputStart + (sourceEnd - sourceStart) / rate; }
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    // One sound track of the recording, in the recording's order.
    struct Sound {
        int sourceTrack = 0;
        QString kind;         // "system" or "mic"
        double volume = 1;    // linear gain
        QList<Segment> segments;
        friend bool operator==(const Sound&, const Sound&) = default;
    };

    static constexpr int kScreenTrack = 1;
    static constexpr int kCameraTrack = 2;

    QList<Segment> screen;
    std::optional<QList<Segment>> camera;  // camera seconds; none without a camera
    QList<Sound> sounds;                  // empty: no mix
    double duration = 0;                  // the edited length in seconds
    int framesPerSecond = 30;
    QSize renderSize;
    QList<int> requiredSourceTrackIDs;    // the screen's, then the camera's
    double clockwise = 0;                 // the screen's display turn, applied when decoding

    // n of the frame duration 1/n: the source's rate capped at 60, to the
    // nearest whole number (halves up), or 30 when it is 1 or less or not a
    // number.
    static int frameRateFor(double fps);

    // Whether some sound track has a segment to play.
    bool hasSound() const;

    // The pieces of `map` in every track: the screen's as they are; each
    // sound track's cut to the time that track covers, kept in its place
    // against the picture; the camera's shifted by its offset and cut to
    // its length (0.01 s or less of it is left out). A sound's kind is entry
    // i of `soundNames` when there is one, else "system"; "mic" plays at the
    // style's micVolume, every other kind at systemVolume.
    static StudioComposition make(const Source& source, const std::optional<CameraClip>& camera,
                                  const EditMap& map, QSize canvas, const StudioStyle& style,
                                  const std::optional<QStringList>& soundNames);
};

} // namespace tarnwick::StudioRender
