/*
 * Gives each pane side a fixed text and builds its key strings from it. Each key is rawValue plus
 * a suffix, so the left side has "leftPath" and "leftTabs", and changing a table entry renames all
 * of that side's keys.
 */
#include "core/PaneSide.h"

#include <QLatin1StringView>

namespace tarnwick {
namespace {

// Indexed by Value, so the order must follow the enumerators.
constexpr std::array<const char*, 4> kRawValues{"left", "right", "third", "fourth"};

} // namespace

std::optional<PaneSide> PaneSide::fromRawValue(QStringView rawValue)
{
    for (const Value side : allCases) {
        if (rawValue == QLatin1StringView(kRawValues[side]))
            return PaneSide(side);
    }
    // The match is exact, case included: "Left" gives none.
    return std::nullopt;
}

QString PaneSide::rawValue() const
{
    return QLatin1StringView(kRawValues[value_]);
}

QString PaneSide::pathKey() const
{
    return rawValue() + QStringLiteral("Path");
}

QString PaneSide::tabsKey() const
{
    return rawValue() + QStringLiteral("Tabs");
}

QString PaneSide::viewModeKey() const
{
    return rawValue() + QStringLiteral("ViewMode");
}

QString PaneSide::gridIconSizeKey() const
{
    return rawValue() + QStringLiteral("GridIconSize");
}

QString PaneSide::rowIconSizeKey() const
{
    return rawValue() + QStringLiteral("RowIconSize");
}

} // namespace tarnwick
