#include "media/player/SequencePlayer.h"

#include "media/images/TransferCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwick {

namespace {

// Fewer than twice this many pixels are counted for a histogram.
constexpr qint64 kHistogramSamples = 200000;

} // namespace

int SequencePlayer::srgb8(float linear)
{
    const float encoded = TransferCurves::srgbEncode(linear);
    if (!(encoded < 1.0F))
        return 255;
    return int(std::lround(std::max(encoded, 0.0F) * 255.0F));
}

std::vector<int> SequencePlayer::Probe::srgb8() const
{
    std::vector<int> values;
    for (std::size_t k = 0; k < std::min<std::size_t>(rgba.size(), 3); ++k)
        values.push_back(SequencePlayer::srgb8(rgba[k]));
    return values;
}

QString SequencePlayer::Probe::hex() const
{
    std::vector<int> values = srgb8();
    values.resize(3, 0);
    return QString::asprintf("#%02X%02X%02X", values[0], values[1], values[2]);
}

std::optional<SequencePlayer::Probe> SequencePlayer::probe(int x, int y) const
{
    const FramePtr frame = cache_.value(index_);
    if (!frame)
        return std::nullopt;
    const std::optional<std::array<float, 4>> pixel = frame->pixel(x, y);
    if (!pixel)
        return std::nullopt;
    return Probe{x, y, std::vector<float>(pixel->begin(), pixel->end())};
}

std::vector<std::vector<int>> SequencePlayer::histogram(const Frame& frame, int bins, double exposure)
{
    const int count = std::max(bins, 0);
    std::vector<std::vector<int>> channels(3, std::vector<int>(std::size_t(count), 0));
    if (count == 0)
        return channels;
    const float gain = float(std::exp2(exposure));
    const qint64 pixels = std::min<qint64>(qint64(frame.width()) * frame.height(),
                                           qint64(frame.pixels().size() / 4));
    const qint64 step = pixels < kHistogramSamples ? 1 : pixels / kHistogramSamples;
    const float* values = frame.pixels().data();
    const float top = float(count);
    for (qint64 p = 0; p < pixels; p += step) {
        for (int c = 0; c < 3; ++c) {
            const float scaled = values[p * 4 + c] * gain * top;
            int bin = 0;
            if (scaled >= top)
                bin = count - 1;
            else if (scaled > 0.0F)
                bin = int(scaled);
            ++channels[std::size_t(c)][std::size_t(bin)];
        }
    }
    return channels;
}

QString SequencePlayer::timecode(qint64 index, double fps)
{
    // Halves away from zero; a rate that is not a number counts as 1 too.
    const double rounded = std::round(fps);
    const qint64 base = rounded >= 2.0 ? qint64(std::min(rounded, double(std::numeric_limits<int>::max()))) : 1;
    const qint64 seconds = index / base;
    const qint64 frames = index % base;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60,
                             frames);
}

} // namespace tarnwick
