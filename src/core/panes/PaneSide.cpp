/*
 * Forms the settings keys of one pane by adding a fixed suffix to its raw value, so changing
 * either word leaves values already saved under keys nothing reads.
 */
#include "core/panes/PaneSide.h"

namespace tarnwick {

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
