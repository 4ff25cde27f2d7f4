/*
 * Saves, loads and boosts a palette by walking two tables that pair each JSON key with a member
 * pointer. Because all three operations share the tables, none of them names a field itself.
 * Loading is strict for required roles and lenient for optional ones.
 */
#include "core/theme/ThemePalette.h"

#include "core/theme/ThemeDecodeError.h"
#include "core/theme/ThemeSpec.h"
#include "platform/text/Localization.h"

namespace tarnwick {

// A field left out of its table is neither saved, loaded nor boosted, though operator== still
// compares it. The names are the keys of saved themes: after a rename, fromJson would reject
// objects that carry the old key.
const std::array<ThemePalette::RequiredRole, 9> ThemePalette::requiredRoles{{
    {"sidebar", &ThemePalette::sidebar},
    {"chrome", &ThemePalette::chrome},
    {"base", &ThemePalette::base},
    {"pane", &ThemePalette::pane},
    {"elevated", &ThemePalette::elevated},
    {"stroke", &ThemePalette::stroke},
    {"text", &ThemePalette::text},
    {"textDim", &ThemePalette::textDim},
    {"rowHover", &ThemePalette::rowHover},
}};

// Renaming a key here raises no error on loading; the colour under the old key is simply ignored.
const std::array<ThemePalette::OptionalRole, 16> ThemePalette::optionalRoles{{
    {"sidebarFill", &ThemePalette::sidebarFill},
    {"sidebarInk", &ThemePalette::sidebarInk},
    {"shelf", &ThemePalette::shelf},
    {"toolbarFill", &ThemePalette::toolbarFill},
    {"toolbarInk", &ThemePalette::toolbarInk},
    {"sidebarCard", &ThemePalette::sidebarCard},
    {"pathText", &ThemePalette::pathText},
    {"pathTextDim", &ThemePalette::pathTextDim},
    {"tabText", &ThemePalette::tabText},
    {"tabTextDim", &ThemePalette::tabTextDim},
    {"fileText", &ThemePalette::fileText},
    {"fileTextDim", &ThemePalette::fileTextDim},
    {"columnHeader", &ThemePalette::columnHeader},
    {"selectionText", &ThemePalette::selectionText},
    {"sidebarHighlight", &ThemePalette::sidebarHighlight},
    {"statusText", &ThemePalette::statusText},
}};

QJsonObject ThemePalette::toJson() const
{
    QJsonObject object;
    // Member access binds tighter than ->*, so this reads the field that role.colour points to.
    for (const RequiredRole& role : requiredRoles)
        object.insert(QLatin1StringView(role.name), hexText(this->*role.colour));
    for (const OptionalRole& role : optionalRoles) {
        if (const std::optional<ThemeColor>& colour = this->*role.colour)
            object.insert(QLatin1StringView(role.name), hexText(*colour));
    }
    return object;
}

ThemePalette ThemePalette::fromJson(const QJsonObject& object)
{
    ThemePalette palette;
    // Roles are checked in table order, so with several bad ones the error names the first.
    for (const RequiredRole& role : requiredRoles) {
        const QString key = QLatin1StringView(role.name);
        const QJsonValue value = object.value(key);
        // An absent key gives an undefined value, which is not a string either, so both cases end
        // here.
        if (!value.isString())
            throw ThemeDecodeError(key, localized(QStringLiteral("missing or not text")));
        const std::optional<ThemeColor> colour = parseHex(value.toString());
        if (!colour)
            throw ThemeDecodeError(key, localized(QStringLiteral("bad colour")));
        palette.*role.colour = *colour;
    }
    for (const OptionalRole& role : optionalRoles) {
        const QJsonValue value = object.value(QLatin1StringView(role.name));
        // parseHex returns nothing for bad text, which leaves the role unset just as a missing key
        // does.
        if (value.isString())
            palette.*role.colour = parseHex(value.toString());
    }
    return palette;
}

ThemePalette ThemePalette::boosted(double strength) const
{
    // Works on a copy, so unset roles carry over and this palette keeps its unboosted colours.
    // Boosting a result again would apply the strength twice.
    ThemePalette result = *this;
    for (const RequiredRole& role : requiredRoles)
        result.*role.colour = ThemeSpec::boostColor(this->*role.colour, strength);
    for (const OptionalRole& role : optionalRoles) {
        if (const std::optional<ThemeColor>& colour = this->*role.colour)
            result.*role.colour = ThemeSpec::boostColor(*colour, strength);
    }
    return result;
}

} // namespace tarnwick
