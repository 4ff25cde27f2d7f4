/*
 * Turns a byte target into a picture size and bit rates by arithmetic alone. videoPlan spreads the
 * target's bits over the duration, sets the sound's rate first, gives the video what remains
 * within its limits, and then shrinks the picture until that rate suffices. The reduction loop
 * uses the stepping functions too, when it corrects a plan between passes.
 */
#include "media/compressor/VideoPlan.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// The share of the target's bits given to the streams; the rest is left
// to the container's own boxes.
constexpr double kStreamShare = 0.97;
constexpr double kShortestSeconds = 0.5;
constexpr double kAudioThreshold = 600'000;
constexpr qint64 kAudioFloor = 64'000;
constexpr qint64 kLowAudioCeiling = 64'000;
constexpr qint64 kAudioCeiling = 128'000;
// One above the lowest rung, so stepDown's search for a rung strictly below the short side finds
// one whenever canStepDown holds; a lower value would let the search run off the end.
constexpr qint64 kSmallestSteppable = 241;
constexpr std::array<qint64, 8> kLadder{2160, 1440, 1080, 720, 540, 480, 360, 240};

qint64 audioRate(bool hasAudio, qint64 source, double total)
{
    if (!hasAudio)
        return 0;
    const qint64 ceiling = total < kAudioThreshold ? kLowAudioCeiling : kAudioCeiling;
    return source <= 0 ? ceiling : std::min(std::max(source, kAudioFloor), ceiling);
}

double videoBudget(double total, qint64 audio, qint64 source)
{
    const double v = total - double(audio);
    if (v >= double(kVideoFloor))
        return source > 0 ? std::min(v, double(source)) : v;
    // Also reached when the sound alone takes more than the total and v is negative.
    return source > 0 ? double(std::min(source, kVideoFloor)) : double(kVideoFloor);
}

} // namespace

double effectiveFrameRate(double fps)
{
    // A NaN fails the comparison too.
    return fps > 0 ? fps : kDefaultFrameRate;
}

bool canStepDown(qint64 width, qint64 height)
{
    return std::min(width, height) >= kSmallestSteppable;
}

void stepDown(qint64& width, qint64& height)
{
    const qint64 shortSide = std::min(width, height);
    const auto rung = std::find_if(kLadder.begin(), kLadder.end(), [&](qint64 side) { return side < shortSide; });
    const double k = double(*rung) / double(shortSide);
    // Halving before rounding and doubling after keeps the sides even: 854 × 480 drops to the 360
    // rung with k 0.75, so 854 gives 320.25, rounded to 320, and a width of 640.
    width = 2 * qint64(std::round(double(width) * k * 0.5));
    height = 2 * qint64(std::round(double(height) * k * 0.5));
}

VideoPlan videoPlan(qint64 width, qint64 height, double fps, double seconds, bool hasAudio,
                    const SourceBitrates& source, qint64 targetBytes, VideoCodec codec, bool lockResolution)
{
    // std::max would keep a NaN duration; this comparison does not.
    const double duration = seconds >= kShortestSeconds ? seconds : kShortestSeconds;
    const double total = double(targetBytes) * 8 * kStreamShare / duration;
    const qint64 audio = audioRate(hasAudio, source.audio, total);
    double v = videoBudget(total, audio, source.video);
    const double f = effectiveFrameRate(fps);
    const double good = goodBitsPerPixel(codec);

    qint64 w = width;
    qint64 h = height;
    if (lockResolution) {
        w += w % 2;
        h += h % 2;
    } else {
        // v stays fixed while the picture shrinks, so the loop ends once the rate is enough or the
        // short side is 240 or less.
        while (double(w * h) * f * good * 0.4 > v && canStepDown(w, h))
            stepDown(w, h);
    }

    const double rate = double(w * h) * f;
    v = std::min(kBitsPerPixelCeiling * rate, v);
    const double b = v / rate;
    const QString quality = b >= good ? u"good"_s : b >= fairBitsPerPixel(codec) ? u"fair"_s : u"poor"_s;
    return {w, h, qint64(v), audio, quality};
}

} // namespace tarnwick::Compressor
