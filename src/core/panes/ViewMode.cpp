#include "core/panes/ViewMode.h"

#include "platform/RawValues.h"

namespace tarnwick {
namespace {

constexpr RawValues<ViewMode::Value, 6> kRawValues{
    {"list", "icons", "images", "video", "slides", "preview"}};

constexpr std::array<MediaFilter::Value, 6> kMediaFilters{
    MediaFilter::none, MediaFilter::none, MediaFilter::images,
    MediaFilter::video, MediaFilter::documents, MediaFilter::none};

} // namespace

std::optional<ViewMode> ViewMode::fromRawValue(QStringView rawValue)
{
    return kRawValues.value(rawValue);
}

QString ViewMode::rawValue() const
{
    return kRawValues.text(value_);
}

MediaFilter ViewMode::mediaFilter() const
{
    return kMediaFilters[value_];
}

} // namespace tarnwick
