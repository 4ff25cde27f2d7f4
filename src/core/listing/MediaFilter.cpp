/*
 * Converts a media filter to its text name and back, both through one table.
 */
#include "core/listing/MediaFilter.h"

#include "platform/RawValues.h"

namespace tarnwick {
namespace {

// The names stand in the order of the Value enum.
constexpr RawValues<MediaFilter::Value, 4> kRawValues{{"none", "images", "video", "documents"}};

} // namespace

std::optional<MediaFilter> MediaFilter::fromRawValue(QStringView rawValue)
{
    return kRawValues.value(rawValue);
}

QString MediaFilter::rawValue() const
{
    return kRawValues.text(value_);
}

} // namespace tarnwick
