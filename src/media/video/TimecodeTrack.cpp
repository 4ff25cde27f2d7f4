/*
 * Reads big-endian numbers at fixed offsets; the callers check the length first, since the shared
 * helper does not.
 */
#include "media/video/TimecodeTrack.h"

namespace tarnwick::TimecodeTrack {
namespace {

uint32_t bigEndian(QByteArrayView bytes, qsizetype at)
{
    uint32_t value = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended over the higher bits.
    for (qsizetype k = at; k < at + 4; ++k)
        value = value << 8 | uint8_t(bytes[k]);
    return value;
}

} // namespace

double Format::rate() const
{
    // 30000 over 1001 gives about 29.97.
    if (frameDuration > 0 && timeScale >= 1)
        return double(timeScale) / frameDuration;
    return frameQuanta;
}

std::optional<Format> format(QByteArrayView description)
{
    // The last field read is the byte at offset 16.
    if (description.size() < 17)
        return std::nullopt;
    return Format{bigEndian(description, 4), bigEndian(description, 8), bigEndian(description, 12),
                  uint8_t(description[16])};
}

std::optional<uint32_t> frameNumber(QByteArrayView sample)
{
    if (sample.size() < 4)
        return std::nullopt;
    return bigEndian(sample, 0);
}

} // namespace tarnwick::TimecodeTrack
