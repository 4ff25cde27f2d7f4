/*
 * Reads a recording's basic facts from its container and finds the camera clip recorded beside it.
 * The camera file goes through the same loader as the recording, but there a failure only means no
 * camera.
 */
#include "capture/studio/StudioSource.h"

#include "capture/studio/StudioError.h"
#include "capture/studio/StudioSideFile.h"
#include "media/video/MediaFile.h"
#include "platform/files/NativePath.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFileInfo>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// An unset timestamp counts as 0; otherwise ticks are scaled by the time base, so 96,000 ticks of
// 1/48,000 are 2 s.
double seconds(int64_t value, AVRational base)
{
    return value == AV_NOPTS_VALUE ? 0 : double(value) * av_q2d(base);
}

} // namespace

Source Source::load(const QUrl& url)
{
    const std::optional<MediaFile> file = MediaFile::open(nativePath(url));
    // Each step passes on the absence of the one before, so an unreadable file, a missing video
    // track and an unknown size end in the same error. The stream pointers belong to `file`, which
    // must outlive their use.
    const AVStream* video = file ? file->first(MediaFile::Role::video) : nullptr;
    const std::optional<QSize> shown = video ? MediaInput::shownSize(*video) : std::nullopt;
    if (!shown)
        throw StudioError::noVideo(url.fileName());
    Source source;
    source.url = url;
    source.size = QSizeF(*shown);
    source.duration = file->duration();
    source.fps = MediaInput::frameRate(*video);
    source.clockwise = MediaInput::clockwiseDegrees(*video);
    for (const AVStream* sound : file->streams(MediaFile::Role::audio)) {
        const double start = seconds(sound->start_time, sound->time_base);
        // A track without a duration is taken to last until the file ends: starting at 0.5 s in a
        // 60 s file, it gets a length of 59.5 s.
        const double length = sound->duration == AV_NOPTS_VALUE ? source.duration - start
                                                                : seconds(sound->duration, sound->time_base);
        source.audio.append({start, start + length});
    }
    return source;
}

std::optional<CameraClip> findCamera(const QUrl& recording, const std::optional<CursorTrack>& track,
                                     const QUrl& folder)
{
    if (!track || !track->cameraOffset)
        return std::nullopt;
    const QUrl camera = QUrl::fromLocalFile(StudioSideFile::path(recording, folder, u".camera.mov"_s));
    if (!QFileInfo::exists(camera.toLocalFile()))
        return std::nullopt;
    try {
        const Source clip = Source::load(camera);
        // The negated comparison turns away NaN as well as 0.
        if (!(clip.duration > 0))
            return std::nullopt;
        return CameraClip{camera, *track->cameraOffset, clip.duration};
    } catch (const StudioError&) {
        return std::nullopt;
    }
}

} // namespace tarnwick::StudioRender
