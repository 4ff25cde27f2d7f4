#pragma once

#include "core/theme/ThemeColor.h"

#include <QJsonObject>

#include <array>
#include <optional>

namespace tarnwick {

// The colours of one appearance (dark or light) of a theme: nine required
// roles and sixteen optional ones. An unset optional role means the view
// draws that part as its style does without it. A plain value.
struct ThemePalette {
    ThemeColor sidebar = 0;
    ThemeColor chrome = 0;
    ThemeColor base = 0;
    ThemeColor pane = 0;
    ThemeColor elevated = 0;
    ThemeColor stroke = 0;
    ThemeColor text = 0;
    ThemeColor textDim = 0;
    ThemeColor rowHover = 0;

    std::optional<ThemeColor> sidebarFill;
    std::optional<ThemeColor> sidebarInk;
    std::optional<ThemeColor> shelf;
    std::optional<ThemeColor> toolbarFill;
    std::optional<ThemeColor> toolbarInk;
    std::optional<ThemeColor> sidebarCard;
    std::optional<ThemeColor> pathText;
    std::optional<ThemeColor> pathTextDim;
    std::optional<ThemeColor> tabText;
    std::optional<ThemeColor> tabTextDim;
    std::optional<ThemeColor> fileText;
    std::optional<ThemeColor> fileTextDim;
    std::optional<ThemeColor> columnHeader;
    std::optional<ThemeColor> selectionText;
    std::optional<ThemeColor> sidebarHighlight;
    std::optional<ThemeColor> statusText;

    struct RequiredRole {
        const char* name;
        ThemeColor ThemePalette::*colour;
    };
    struct OptionalRole {
        const char* name;
        std::optional<ThemeColor> ThemePalette::*colour;
    };
    // The roles by their JSON key, each list in the order of the fields.
    static const std::array<RequiredRole, 9> requiredRoles;
    static const std::array<OptionalRole, 16> optionalRoles;

    // Every required role equal, and each optional role unset in both or set
    // to the same colour in both.
    bool operator==(const ThemePalette&) const = default;

    // The role names as keys; optional roles only when set.
    QJsonObject toJson() const;
    // Throws ThemeDecodeError when a required role is missing, not text or
    // names no colour ("bad colour"); an unusable optional role stays unset.
    static ThemePalette fromJson(const QJsonObject& object);

    // Every set role through ThemeSpec::boostColor; unset roles stay unset.
    ThemePalette boosted(double strength) const;
};

} // namespace tarnwick
