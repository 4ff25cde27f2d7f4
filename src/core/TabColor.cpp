/*
 * Converts tab colours to fixed text and back through one table that both directions read.
 */
#include "core/TabColor.h"

#include <QLatin1StringView>

namespace tarnwick {
namespace {

// The position is the enumerator's value, so the two orders must agree.
constexpr std::array<const char*, 5> kRawValues{"none", "red", "blue", "orange", "gray"};

} // namespace

std::optional<TabColor> TabColor::fromRawValue(QStringView rawValue)
{
    for (const Value color : allCases) {
        if (rawValue == QLatin1StringView(kRawValues[color]))
            return TabColor(color);
    }
    // Unknown text is no colour value at all, unlike "none".
    return std::nullopt;
}

QString TabColor::rawValue() const
{
    return QLatin1StringView(kRawValues[value_]);
}

} // namespace tarnwick
