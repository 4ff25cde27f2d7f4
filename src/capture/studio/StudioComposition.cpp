/*
 * Lays an edit's pieces end to end on the output time line. make walks the map's pieces once, with
 * a cursor holding the output time where the next piece starts, and gives the screen, each sound
 * and the camera their share of the piece from that same cursor, so they stay in step.
 */
#include "capture/studio/StudioComposition.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// Less of the camera than this in a piece is not worth a segment.
constexpr double kShortestCamera = 0.01;

} // namespace

int StudioComposition::frameRateFor(double fps)
{
    // Negated so that NaN, which fails the comparison, takes the default too.
    if (!(fps > 1))
        return 30;
    return int(std::lround(std::min(fps, 60.0)));
}

bool StudioComposition::hasSound() const
{
    return std::ranges::any_of(sounds, [](const Sound& sound) { return !sound.segments.isEmpty(); });
}

StudioComposition StudioComposition::make(const Source& source, const std::optional<CameraClip>& camera,
                                          const EditMap& map, QSize canvas, const StudioStyle& style,
                                          const std::optional<QStringList>& soundNames)
{
    StudioComposition made;
    made.framesPerSecond = frameRateFor(source.fps);
    made.renderSize = canvas;
    made.clockwise = source.clockwise;
    made.requiredSourceTrackIDs = {kScreenTrack};
    if (camera) {
        made.camera.emplace();
        made.requiredSourceTrackIDs.append(kCameraTrack);
    }
    for (int index = 0; index < source.audioCount(); ++index) {
        const QString kind = soundNames && index < soundNames->size() ? soundNames->at(index) : u"system"_s;
        made.sounds.append({index, kind, kind == u"mic"_s ? style.micVolume : style.systemVolume, {}});
    }
    double cursor = 0;
    for (const EditMap::Piece& piece : map.pieces()) {
        made.screen.append({piece.start, piece.end, cursor, piece.rate});
        for (Sound& sound : made.sounds) {
            const Source::AudioTrack& covered = source.audio[sound.sourceTrack];
            const double from = std::max(piece.start, covered.start);
            const double to = std::min(piece.end, covered.end);
            // Sound that starts late leaves a gap: for a piece from 2 s to 6 s at rate 2 and sound
            // from 3 s, the segment starts (3 - 2) / 2 = 0.5 s into the piece.
            if (to - from > 0)
                sound.segments.append({from, to, cursor + (from - piece.start) / piece.rate, piece.rate});
        }
        if (camera) {
            // Camera seconds are screen seconds less the offset. With offset 1.5, a piece from 1 s
            // to 4 s at rate 1 shows camera 0 to 2.5, starting 0.5 s into the piece.
            const double from = std::max(piece.start - camera->offset, 0.0);
            const double to = std::min(piece.end - camera->offset, camera->duration);
            if (to - from > kShortestCamera)
                made.camera->append({from, to, cursor + (camera->offset + from - piece.start) / piece.rate, piece.rate});
        }
        // Moves on by the whole played length, whatever sound or camera was left out.
        cursor += (piece.end - piece.start) / piece.rate;
    }
    made.duration = cursor;
    return made;
}

} // namespace tarnwick::StudioRender
