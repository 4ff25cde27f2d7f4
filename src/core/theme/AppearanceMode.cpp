/*
 * Turns the stored text into a mode through fromRawValue, with dark as the fallback at both steps.
 */
#include "core/theme/AppearanceMode.h"

#include "platform/store/Defaults.h"

namespace tarnwick {

AppearanceMode AppearanceMode::load(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.text(QStringLiteral("appearanceMode"));
    return stored ? fromRawValue(*stored).value_or(dark) : AppearanceMode(dark);
}

} // namespace tarnwick
