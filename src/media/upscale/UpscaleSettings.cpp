/*
 * Translates the upscale tool's remembered factor, mode and denoise level to and from entries of a
 * Defaults store. Each getter reads the store afresh and falls back to 4, photo or medium when the
 * entry is missing or cannot be understood. The setters write under the same keys, in the forms
 * that the getters accept.
 */
#include "media/upscale/UpscaleSettings.h"

#include "platform/store/Defaults.h"

#include <QVariant>

#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::UpscaleSettings {
namespace {

const QString kFactor = u"upscale.factor"_s;
const QString kMode = u"upscale.mode"_s;
const QString kDenoise = u"upscale.denoise"_s;

// Paired by position with kLevelWords: denoise and setDenoise use one index for both, so the two
// must keep the same order and length.
constexpr std::array<Upscaler::Denoise, 3> kLevels{Upscaler::Denoise::low, Upscaler::Denoise::medium,
                                                   Upscaler::Denoise::high};
const std::array<QString, 3> kLevelWords{u"low"_s, u"medium"_s, u"high"_s};

} // namespace

int factor(const Defaults& defaults)
{
    const QVariant stored = defaults.value(kFactor);
    std::optional<qint64> factor;
    // The stored type is tested, not converted: the text "2" leaves factor unset and ends as 4. Of
    // the doubles, 2.0 is taken and 2.5 is not.
    if (stored.typeId() == QMetaType::LongLong)
        factor = stored.toLongLong();
    // A whole number that went through a JSON number is still one.
    if (stored.typeId() == QMetaType::Double && std::trunc(stored.toDouble()) == stored.toDouble())
        factor = truncatedInteger(stored.toDouble());
    // Checked while still 64 bits wide, as narrowing first could turn 4294967298 into 2.
    if (!factor || *factor < std::numeric_limits<int>::min() || *factor > std::numeric_limits<int>::max())
        return 4;
    return int(*factor);
}

Upscaler::Mode mode(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.text(kMode);
    if (!stored)
        return Upscaler::Mode::photo;
    return Upscaler::Mode::fromRawValue(*stored).value_or(Upscaler::Mode::photo);
}

Upscaler::Denoise denoise(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.text(kDenoise);
    // With nothing stored the condition fails at once and the default below is returned.
    for (std::size_t i = 0; stored && i < kLevels.size(); ++i)
        if (*stored == kLevelWords[i])
            return kLevels[i];
    return Upscaler::Denoise::medium;
}

void setFactor(Defaults& defaults, int factor)
{
    // Widened because factor looks for a LongLong; it does not accept a plain Int.
    defaults.set(kFactor, qint64(factor));
}

void setMode(Defaults& defaults, Upscaler::Mode mode)
{
    defaults.set(kMode, mode.rawValue());
}

void setDenoise(Defaults& defaults, Upscaler::Denoise denoise)
{
    // A level that is not in kLevels writes nothing and leaves the earlier word in place.
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i] == denoise)
            defaults.set(kDenoise, kLevelWords[i]);
}

} // namespace tarnwick::UpscaleSettings
