#include "core/panes/ViewMode.h"

namespace tarnwick {
namespace {

constexpr std::array<MediaFilter::Value, 6> kMediaFilters{
    MediaFilter::none, MediaFilter::none, MediaFilter::images,
    MediaFilter::video, MediaFilter::documents, MediaFilter::none};

} // namespace

MediaFilter ViewMode::mediaFilter() const
{
    return kMediaFilters[value_];
}

} // namespace tarnwick
