#pragma once

#include "checks/brand/BrandGuide.h"

#include <QStringList>

namespace tarnwick::test {

// A guide colour of a hex, a name and a role, every other member absent.
inline BrandGuide::Color colour(const QString& hex, const QString& name,
                                const std::optional<QString>& role = std::nullopt)
{
    BrandGuide::Color color;
    color.hex = hex;
    color.name = name;
    color.role = role;
    return color;
}

inline QStringList hexesOf(const QList<BrandGuide::Color>& colors)
{
    QStringList hexes;
    for (const BrandGuide::Color& color : colors)
        hexes.append(color.hex);
    return hexes;
}

} // namespace tarnwick::test
