/*
 * Translates a stream's numeric colour tags into the preflight's texts and adds range, HDR state
 * and light metadata. The three text functions map several codes to one text where the colours
 * match, and give none for a code they do not list. The HDR state is judged from the transfer
 * text, not from the code, so the transfer has to be set first and its wording matters.
 */
#include "checks/video/ColourTags.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mastering_display_metadata.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

std::optional<QString> primariesText(AVColorPrimaries primaries)
{
    switch (primaries) {
    case AVCOL_PRI_BT709: return u"ITU_R_709_2"_s;
    case AVCOL_PRI_BT2020: return u"ITU_R_2020"_s;
    case AVCOL_PRI_SMPTE432: return u"P3_D65"_s;
    // These two standards share the same primaries.
    case AVCOL_PRI_SMPTE170M:
    case AVCOL_PRI_SMPTE240M: return u"SMPTE_C"_s;
    case AVCOL_PRI_BT470BG: return u"EBU_3213"_s;
    default: return std::nullopt;
    }
}

std::optional<QString> transferText(AVColorTransferCharacteristic transfer)
{
    switch (transfer) {
    // BT.601 material uses the BT.709 curve.
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M: return u"ITU_R_709_2"_s;
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12: return u"ITU_R_2020"_s;
    case AVCOL_TRC_SMPTE2084: return u"SMPTE_ST_2084_PQ"_s;
    case AVCOL_TRC_ARIB_STD_B67: return u"ITU_R_2100_HLG"_s;
    case AVCOL_TRC_IEC61966_2_1: return u"IEC_sRGB"_s;
    case AVCOL_TRC_LINEAR: return u"Linear"_s;
    default: return std::nullopt;
    }
}

std::optional<QString> matrixText(AVColorSpace matrix)
{
    switch (matrix) {
    case AVCOL_SPC_BT709: return u"ITU_R_709_2"_s;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return u"ITU_R_601_4"_s;
    // Constant and non-constant luminance are not told apart in the text.
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return u"ITU_R_2020"_s;
    default: return std::nullopt;
    }
}

} // namespace

bool isHDRTransfer(const std::optional<QString>& transfer)
{
    const QString text = transfer.value_or(QString());
    // The search is by part of the text, so "SMPTE_ST_2084_PQ" and "ITU_R_2100_HLG" both match.
    // Renaming a text in transferText can change the result here; an absent transfer becomes an
    // empty text and is not HDR.
    return text.contains(u"2084"_s) || text.contains(u"PQ"_s) || text.contains(u"HLG"_s);
}

Preflight::ColourInfo colourInfo(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    Preflight::ColourInfo colour;
    colour.primaries = primariesText(parameters.color_primaries);
    colour.transfer = transferText(parameters.color_trc);
    colour.matrix = matrixText(parameters.color_space);
    // Leaving an unspecified range unset keeps it distinct from a stated limited range, which is
    // false.
    if (parameters.color_range != AVCOL_RANGE_UNSPECIFIED)
        colour.fullRange = parameters.color_range == AVCOL_RANGE_JPEG;
    colour.isHDR = isHDRTransfer(colour.transfer);
    // Its presence alone is recorded; the values inside are not read.
    colour.hasMasteringDisplay =
        av_stream_get_side_data(&stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, nullptr) != nullptr;
    size_t size = 0;
    // The size is checked before the cast data is read, so a block too short for both values
    // leaves them unset.
    if (const auto* light = reinterpret_cast<const AVContentLightMetadata*>(
            av_stream_get_side_data(&stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, &size));
        light && size >= sizeof(AVContentLightMetadata)) {
        colour.maxCLL = light->MaxCLL;
        colour.maxFALL = light->MaxFALL;
    }
    return colour;
}

} // namespace tarnwick::VideoPreflight
