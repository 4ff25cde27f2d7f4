/*
 * Fills in a video record from its stream in layers: the depth, scan, pixel aspect and colour come
 * from the stream's parameters, then the decoder configuration record overrides depth and chroma
 * and adds profile and level. The record must be read last, or the stream's coarser depth would
 * replace the exact one.
 */
#include "checks/video/CodecDetailsStep.h"

#include "checks/video/ColourTags.h"

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {

std::optional<CodecDetails> recordDetails(std::optional<QByteArrayView> avcC, std::optional<QByteArrayView> hvcC)
{
    if (avcC) {
        // A record that does not read falls through to the other one instead of ending the search.
        if (std::optional<CodecDetails> details = avcDetails(*avcC))
            return details;
    }
    if (hvcC)
        return hevcDetails(*hvcC);
    return std::nullopt;
}

void readCodecDetails(const AVStream& stream, Preflight::VideoInfo& video)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    video.bitDepth = parameters.bits_per_raw_sample > 0 ? parameters.bits_per_raw_sample : 8;
    switch (parameters.field_order) {
    // Named by the field shown first.
    case AV_FIELD_TT:
    case AV_FIELD_BT:
        video.interlaced = true;
        video.fieldOrder = u"TFF"_s;
        break;
    case AV_FIELD_BB:
    case AV_FIELD_TB:
        video.interlaced = true;
        video.fieldOrder = u"BFF"_s;
        break;
    default: break;
    }
    const AVRational aspect = parameters.sample_aspect_ratio;
    // An unknown aspect has a zero numerator; the shown size then stays as it was. Stored 1440
    // wide with 4:3 pixels gives 1920, which becomes the shown height when the picture is turned
    // by 90 or 270 degrees.
    if (aspect.num > 0 && aspect.den > 0) {
        video.pixelAspect = av_q2d(aspect);
        // The picture is shown as wide as its pixels make it.
        const qint64 shownWidth = std::llround(double(video.storedWidth) * video.pixelAspect);
        const bool quarterTurned = video.rotation % 180 != 0;
        (quarterTurned ? video.displayHeight : video.displayWidth) = shownWidth;
    }
    video.colour = colourInfo(stream);
    // The view borrows the stream's bytes. H.264 or HEVC data in start-code form begins with a
    // zero byte, so it fails the version test and the values set above remain.
    const QByteArrayView record(reinterpret_cast<const char*>(parameters.extradata),
                                parameters.extradata ? parameters.extradata_size : 0);
    std::optional<QByteArrayView> avcC;
    std::optional<QByteArrayView> hvcC;
    if (parameters.codec_id == AV_CODEC_ID_H264)
        avcC = record;
    else if (parameters.codec_id == AV_CODEC_ID_HEVC)
        hvcC = record;
    if (const std::optional<CodecDetails> details = recordDetails(avcC, hvcC)) {
        video.profile = details->profile;
        video.level = details->level;
        video.chroma = details->chroma;
        if (details->bitDepth)
            video.bitDepth = *details->bitDepth;
    }
}

} // namespace tarnwick::VideoPreflight
