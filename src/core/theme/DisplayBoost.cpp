/*
 * Turns a stored theme into the one to display, in two independent steps: one swaps stock bauhaus
 * signal colours for muted ones on glass, the other raises saturation and contrast by a strength.
 * Both return a changed copy and leave the original as it was. The boost remembers its last input
 * and result in one process-wide slot behind a mutex, so alternating between two themes or
 * strengths recomputes every time.
 */
#include "core/theme/ThemeSpec.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

namespace tarnwick {
namespace {

// The last boost, shared by every reader: most reads repeat the one before.
struct BoostCache {
    std::mutex mutex;
    std::optional<ThemeSpec> input;
    double strength = 0;
    ThemeSpec output;
    std::atomic<quint64> hits = 0;
};

BoostCache& boostCache()
{
    static BoostCache cache;
    return cache;
}

// The stock bauhaus signal colours and their muted counterparts for glass.
ThemeColor muted(ThemeColor colour, ThemeColor stock, ThemeColor replacement)
{
    // Only an exact match is replaced; a colour that differs from the stock one in a single bit is
    // kept.
    return colour == stock ? replacement : colour;
}

} // namespace

ThemeSpec ThemeSpec::effective() const
{
    ThemeSpec result = *this;
    if (style == ThemeStyle::bauhaus && glass) {
        result.accent = muted(accent, 0x2563EB, 0x236B49);
        result.warning = muted(warning, 0xF2C230, 0xD9B45A);
        result.danger = muted(danger, 0xE3362B, 0xC8634A);
    }
    return result;
}

int ThemeSpec::boostChannel(double channel, double luma, double saturation, double contrast)
{
    // Spreads the channel away from the luma first, then away from mid-grey 0.5. At strength 1 the
    // factors are 1.22 and 1.06: in a grey of 64 the luma equals the channel, so only contrast
    // acts, and 0.251 becomes 0.236, or 60.
    const double value = ((channel - luma) * saturation + luma - 0.5) * contrast + 0.5;
    return value <= 0 ? 0 : int(std::round(std::min(value, 1.0) * 255.0));
}

ThemeColor ThemeSpec::boostColor(ThemeColor colour, double strength)
{
    // Written as a negation so that NaN also returns the colour unchanged.
    if (!(strength > 0))
        return colour;
    const double red = double((colour >> 16) & 0xFF) / 255.0;
    const double green = double((colour >> 8) & 0xFF) / 255.0;
    const double blue = double(colour & 0xFF) / 255.0;
    // Rec. 709 weights on the stored (gamma-encoded) values, without
    // linearising: the boost is a look, not a colour conversion.
    const double luma = (0.2126 * red + 0.7152 * green) + 0.0722 * blue;
    const double saturation = 1 + 0.22 * strength;
    const double contrast = 1 + 0.06 * strength;
    return ThemeColor(boostChannel(red, luma, saturation, contrast)) << 16
        | ThemeColor(boostChannel(green, luma, saturation, contrast)) << 8
        | ThemeColor(boostChannel(blue, luma, saturation, contrast));
}

ThemeSpec ThemeSpec::boosted(double strength) const
{
    if (!(strength > 0))
        return *this;
    BoostCache& cache = boostCache();
    // Held while the result is computed as well as for the lookup. The mutex is not recursive, so
    // nothing called below may enter this method again.
    std::lock_guard lock(cache.mutex);
    // Compares the whole theme and the exact strength, so a change to any compared part of the
    // theme misses the cache.
    if (cache.input && cache.strength == strength && *cache.input == *this) {
        ++cache.hits;
        return cache.output;
    }
    ThemeSpec result = *this;
    result.accent = boostColor(accent, strength);
    result.warning = boostColor(warning, strength);
    result.danger = boostColor(danger, strength);
    result.dark = dark.boosted(strength);
    result.light = light.boosted(strength);
    cache.input = *this;
    cache.strength = strength;
    cache.output = result;
    return result;
}

// Reads the counter without the lock, which is why it is atomic.
quint64 ThemeSpec::boostCacheHits() { return boostCache().hits; }

} // namespace tarnwick
