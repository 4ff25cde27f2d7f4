#pragma once

#include "core/theme/ThemeColor.h"
#include "core/theme/ThemePalette.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

// The theme editor's view of the 25 palette roles: nine groups named after
// the part of the window they colour, each role with a label in the user's
// words and, for an optional role, what is drawn while it is unset.
// Titles, labels and fallbacks are localized when the table is first built;
// the language is fixed for the session before any window opens.

// A required role; `get` and `set` touch that role only.
struct PaletteRole {
    QString key;
    QString label;
    std::function<ThemeColor(const ThemePalette&)> get;
    std::function<void(ThemePalette&, ThemeColor)> set;
};

// An optional role; setting nothing clears it. `usual`, when present, is the
// colour to preview while the role is unset (for sidebarHighlight and
// sidebarCard the role's own colour when it is set).
struct PaletteOptionalRole {
    QString key;
    QString label;
    QString fallback;
    std::function<std::optional<ThemeColor>(const ThemePalette&)> get;
    std::function<void(ThemePalette&, std::optional<ThemeColor>)> set;
    std::function<ThemeColor(const ThemePalette&)> usual;
};

struct PaletteRoleGroup {
    QString title;
    std::vector<PaletteRole> roles;
    std::vector<PaletteOptionalRole> optional;
};

// The nine groups in the editor's order, built once; every role once.
const std::vector<PaletteRoleGroup>& paletteRoleGroups();

namespace Theme {

// The dot of a themed menu's row of colour dots under a point (row
// coordinates, origin at its top-left corner): dot i is the 18 x 18 square
// at x 20 + 30 i, centred vertically, hit within 4 points around it; the
// first dot hit wins.
std::optional<int> dotIndex(QPointF point, int count, double rowHeight);

} // namespace Theme
} // namespace tarnwick
