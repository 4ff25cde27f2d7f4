/*
 * Converts media filters to fixed text and back through one table, so the two directions cannot
 * drift apart.
 */
#include "core/MediaFilter.h"

#include <QLatin1StringView>

namespace tarnwick {
namespace {

// Indexed by Value, so the order must follow the enumerators.
constexpr std::array<const char*, 4> kRawValues{"none", "images", "video", "documents"};

} // namespace

std::optional<MediaFilter> MediaFilter::fromRawValue(QStringView rawValue)
{
    for (const Value filter : allCases) {
        if (rawValue == QLatin1StringView(kRawValues[filter]))
            return MediaFilter(filter);
    }
    // Unknown text gives none, which differs from the filter spelled "none".
    return std::nullopt;
}

QString MediaFilter::rawValue() const
{
    return QLatin1StringView(kRawValues[value_]);
}

} // namespace tarnwick
