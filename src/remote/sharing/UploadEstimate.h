#pragma once

#include <QString>

#include <optional>

namespace tarnwick {
class Defaults;
}

// How long the Drive client will take to upload a copied file, guessed from
// the speed learned from earlier shares. `elapsed` is the seconds since the
// copy finished; `learned` the stored speed in bytes per second (none or
// not positive: not learned yet). Pure but for the store; any thread.
namespace tarnwick::ShareService {

inline constexpr double kDefaultUploadSpeed = 2'600'000;
// Added to every expected upload: the Drive client notices a file and
// opens its upload only after a while, whatever the size.
inline constexpr double kUploadOverheadSeconds = 7;
inline constexpr double kMinimumMeasuredSeconds = 0.5;
inline constexpr double kMinimumLearnedSpeed = 100'000;
inline constexpr double kMaximumLearnedSpeed = 200'000'000;
inline constexpr double kMaximumEstimatedFraction = 0.95;
inline constexpr const char* kLearnedSpeedKey = "shareUploadBytesPerSecond";

// The seconds the upload is expected to take: size ÷ speed + 7.
double expectedSeconds(qint64 bytes, std::optional<double> learned);
// "~35s left", "~2m 5s left", or "finishing up" once under half a second
// remains. English; it is part of the localised uploading text.
QString timeLeftText(qint64 bytes, double elapsed, std::optional<double> learned);
// elapsed ÷ expected, never above 0.95 (the link is not there yet).
double estimatedFraction(qint64 bytes, double elapsed, std::optional<double> learned);

// The speed stored in `defaults`; none when absent or not positive.
std::optional<double> learnedSpeed(const Defaults& defaults);
// After an upload of `bytes` that took `elapsed` seconds beyond the copy:
// when it lasted over 7.5 s, stores 0.3 × the measured speed (without the
// overhead) + 0.7 × the stored one (2,600,000 when none), kept within
// 100,000…200,000,000.
void learnUploadSpeed(qint64 bytes, double elapsed, Defaults& defaults);

} // namespace tarnwick::ShareService
