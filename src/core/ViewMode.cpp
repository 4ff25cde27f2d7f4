/*
 * Keeps each view mode's fixed text and the media filter it implies in one table, which the
 * lookups in both directions read.
 */
#include "core/ViewMode.h"

#include <QLatin1StringView>

namespace tarnwick {
namespace {

struct Row {
    const char* rawValue;
    MediaFilter::Value mediaFilter;
};

// Indexed by the mode's value, so rows must stay in enumerator order. The filter need not share
// the mode's text: "slides" goes with documents, and "list", "icons" and "preview" do not filter.
constexpr std::array<Row, 6> kTable{{
    {"list", MediaFilter::none},
    {"icons", MediaFilter::none},
    {"images", MediaFilter::images},
    {"video", MediaFilter::video},
    {"slides", MediaFilter::documents},
    {"preview", MediaFilter::none},
}};

} // namespace

std::optional<ViewMode> ViewMode::fromRawValue(QStringView rawValue)
{
    for (const Value mode : allCases) {
        if (rawValue == QLatin1StringView(kTable[mode].rawValue))
            return ViewMode(mode);
    }
    return std::nullopt;
}

QString ViewMode::rawValue() const
{
    return QLatin1StringView(kTable[value_].rawValue);
}

MediaFilter ViewMode::mediaFilter() const
{
    return kTable[value_].mediaFilter;
}

} // namespace tarnwick
