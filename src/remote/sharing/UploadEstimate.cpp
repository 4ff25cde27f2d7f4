/*
 * Guesses upload progress from file size and a speed learned over time. expectedSeconds is the
 * base of both the remaining time and the fraction, and learnUploadSpeed feeds later guesses by
 * blending each usable measurement into the stored speed.
 */
#include "remote/sharing/UploadEstimate.h"

#include "platform/store/Defaults.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ShareService {
namespace {

double speedOf(std::optional<double> learned) { return learned && *learned > 0 ? *learned : kDefaultUploadSpeed; }

} // namespace

double expectedSeconds(qint64 bytes, std::optional<double> learned)
{
    return double(std::max<qint64>(bytes, 0)) / speedOf(learned) + kUploadOverheadSeconds;
}

QString timeLeftText(qint64 bytes, double elapsed, std::optional<double> learned)
{
    // With no learned speed, 13,000,000 bytes are expected to take 5 + 7 = 12 seconds; after 2
    // seconds the text is "~10s left". An overdue upload is held at zero.
    const qint64 seconds = std::llround(std::max(expectedSeconds(bytes, learned) - elapsed, 0.0));
    if (seconds < 1)
        return u"finishing up"_s;
    const QString amount = seconds >= 60 ? QString::number(seconds / 60) + u"m "_s + QString::number(seconds % 60)
                                         : QString::number(seconds);
    return u"~"_s + amount + u"s left"_s;
}

double estimatedFraction(qint64 bytes, double elapsed, std::optional<double> learned)
{
    const double expected = expectedSeconds(bytes, learned);
    if (expected <= 0)
        return kMaximumEstimatedFraction;
    return std::min(std::max(elapsed / expected, 0.0), kMaximumEstimatedFraction);
}

std::optional<double> learnedSpeed(const Defaults& defaults)
{
    const std::optional<double> stored = defaults.storedNumber(QString::fromLatin1(kLearnedSpeedKey));
    if (!stored || *stored <= 0)
        return std::nullopt;
    return stored;
}

void learnUploadSpeed(qint64 bytes, double elapsed, Defaults& defaults)
{
    const double measuring = elapsed - kUploadOverheadSeconds;
    // Once the overhead is taken off, a very short time would give a wild speed, or a division by
    // zero.
    if (bytes <= 0 || measuring <= kMinimumMeasuredSeconds)
        return;
    const double measured = double(bytes) / measuring;
    // 52,000,000 bytes in 17 seconds measure 5,200,000 per second; with nothing stored, 1,560,000
    // + 1,820,000 = 3,380,000 is kept.
    const double kept = 0.7 * speedOf(learnedSpeed(defaults));
    defaults.set(QString::fromLatin1(kLearnedSpeedKey),
                 std::clamp(0.3 * measured + kept, kMinimumLearnedSpeed, kMaximumLearnedSpeed));
}

} // namespace tarnwick::ShareService
