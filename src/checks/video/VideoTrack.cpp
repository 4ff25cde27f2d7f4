/*
 * Fills a VideoTrack from what the stream states, without decoding anything. The codec's name, key
 * and chroma are all looked up from the same code, so the three describe the same codec.
 */
#include "checks/video/VideoTrack.h"

#include "media/info/CodecNames.h"
#include "media/video/MediaFile.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarnwick::VideoPreflight {

qint64 rotation(double clockwiseDegrees)
{
    // NaN and infinity have no nearest quarter, and lround gives no defined result for them.
    if (!std::isfinite(clockwiseDegrees))
        return 0;
    const long quarters = std::lround(clockwiseDegrees / 90) % 4;
    // The remainder keeps the sign of the turn, so 4 is added before the second one: -90 gives -1,
    // then 3, then 270; 450 gives 5, then 1, then 90.
    return (quarters + 4) % 4 * 90;
}

VideoTrack videoTrack(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    VideoTrack track;
    Preflight::VideoInfo& info = track.info;
    const QByteArray libavName = avcodec_get_name(parameters.codec_id);
    const std::optional<QByteArray> code =
        CodecNames::videoFourCC(MediaInput::fourCharacterCode(stream), libavName, parameters.profile);
    // libavcodec's own codec name stands in when no four-character code is found.
    info.codec = CodecNames::video(code.value_or(libavName));
    info.codecID = CodecNames::key(code.value_or(libavName));
    info.chroma = CodecNames::chroma(code.value_or(libavName));
    // A negative size is stored as 0, the same as one not stated.
    info.storedWidth = std::max(0, parameters.width);
    info.storedHeight = std::max(0, parameters.height);
    if (const std::optional<QSize> shown = MediaInput::shownSize(stream)) {
        info.displayWidth = shown->width();
        info.displayHeight = shown->height();
    }
    info.rotation = rotation(MediaInput::clockwiseDegrees(stream));
    info.fpsNominal = MediaInput::frameRate(stream);
    info.bitrate = MediaFile::bitRate(stream);
    track.duration = MediaFile::trackDuration(stream);
    return track;
}

} // namespace tarnwick::VideoPreflight
