#include "core/panes/PaneSide.h"

#include "platform/RawValues.h"

namespace tarnwick {
namespace {

constexpr RawValues<PaneSide::Value, 4> kRawValues{{"left", "right", "third", "fourth"}};

} // namespace

std::optional<PaneSide> PaneSide::fromRawValue(QStringView rawValue)
{
    return kRawValues.value(rawValue);
}

QString PaneSide::rawValue() const
{
    return kRawValues.text(value_);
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
