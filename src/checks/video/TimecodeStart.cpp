/*
 * Turns a timecode track's description and first frame number into the start a measurement
 * carries. readTimecode fetches both from the file and leaves the arithmetic to timecodeStart,
 * which needs no file.
 */
#include "checks/video/TimecodeStart.h"

#include "checks/preflight/PreflightLabels.h"
#include "media/video/MediaFile.h"

namespace tarnwick::VideoPreflight {

std::optional<Preflight::TimecodeInfo> timecodeStart(const std::optional<TimecodeTrack::Format>& format,
                                                     std::optional<uint32_t> firstFrame)
{
    if (!format || !firstFrame)
        return std::nullopt;
    const double rate = format->rate();
    // A rate of 0 or less counts as not stated and becomes 25.
    const double fps = rate > 0 ? rate : 25.0;
    return Preflight::TimecodeInfo{Preflight::timecodeOfFrame(*firstFrame, format->dropFrame(), fps), *firstFrame,
                                   format->dropFrame(), fps};
}

std::optional<Preflight::TimecodeInfo> readTimecode(MediaFile& media, const AVStream& track)
{
    const std::optional<TimecodeTrack::Format> format = MediaFile::timecodeFormat(track);
    // Leaves before any sample is read, since a frame number without a description gives no start.
    if (!format)
        return std::nullopt;
    return timecodeStart(format, media.firstTimecodeFrame(track));
}

} // namespace tarnwick::VideoPreflight
