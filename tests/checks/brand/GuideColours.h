#pragma once

#include "checks/brand/BrandGuide.h"

#include <QStringList>

#include <ostream>

namespace tarnwick {

// How a failing case shows a colour.
inline void PrintTo(const BrandGuide::Color& color, std::ostream* out)
{
    *out << "{" << color.hex.toStdString() << " " << color.name.toStdString() << " cmyk";
    for (const qint64 ink : color.cmyk.value_or(QList<qint64>()))
        *out << " " << ink;
    *out << (color.cmyk ? "" : " none") << " " << color.pantone.value_or(QStringLiteral("-")).toStdString() << "}";
}

} // namespace tarnwick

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
