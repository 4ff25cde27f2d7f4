#pragma once

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeColor.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeSpec.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <optional>

// Every colour, flag and small style value a view paints with. Each member
// reads the theme store's current theme afresh, resolved for display (the
// effective rule, then the display boost), so a replaced theme or a new
// boost strength shows at the next read; nothing about the theme is kept.
// Adaptive members carry the dark and the light palette's value and are
// resolved when painted; the rest decide at once.
namespace tarnwick::Theme {

// The store's current theme as displayed.
ThemeSpec resolved();

// The fill of a palette without `sidebarFill`: its `base` in the teenage
// style, else its `chrome` darkened by 32% when the palette equals the
// resolved theme's dark palette (also a light palette identical to it), by
// 6% otherwise.
ThemeColor derivedSidebarFill(const ThemePalette& palette);
ThemeColor derivedSidebarFill(const ThemePalette& palette, const ThemeSpec& resolvedTheme);

// Adaptive palette roles.
const AdaptiveColor& sidebar();
const AdaptiveColor& chrome();
const AdaptiveColor& base();
// `pane` where the palette sets `sidebarFill`, else the derived sidebar fill.
const AdaptiveColor& pane();
const AdaptiveColor& elevated();
const AdaptiveColor& stroke();
const AdaptiveColor& text();
const AdaptiveColor& textDim();
const AdaptiveColor& rowHover();
const AdaptiveColor& sidebarFill();
// `sidebarInk` mixed over the sidebar fill by the amount; without
// `sidebarInk`, `text`, `textDim`, `stroke` and `rowHover`.
const AdaptiveColor& sidebarText(double amount);
const AdaptiveColor& sidebarTextDim(double amount);
const AdaptiveColor& sidebarStroke(double amount);
const AdaptiveColor& sidebarRowHover(double amount);
// glassCard on glass themes, whatever the palette.
const AdaptiveColor& sidebarCard();
const AdaptiveColor& sidebarAccent();
const AdaptiveColor& sidebarHighlight();
const AdaptiveColor& sidebarHighlightText();
const AdaptiveColor& toolbarFill();
const AdaptiveColor& toolbarInk();
const AdaptiveColor& hoverFill();
// The accent, in the dark appearance mixed 35% toward white when its
// luminance is below 0.2; also the lit edge of the active pane.
const AdaptiveColor& accentInk();
// The row hover of AppKit-drawn lists: translucent on glass themes, else
// rowHover.
const AdaptiveColor& nsHover();
// The fill of selected rows in a pane that is not the active one: white at
// 14% (dark) or black at 10% (light) on glass themes, else each palette's
// text mixed over its pane colour by 16% (dark) or 12% (light).
const AdaptiveColor& inactiveSelection();

// Colours that depend only on the appearance.
const AdaptiveColor& glassCard();
const AdaptiveColor& glassElevated();
const AdaptiveColor& glassHover();
// The fill of small tiles and chips on glass: white at 10% (dark) or 60%
// (light).
const AdaptiveColor& glassFill();
// The fill of a key cap on glass: white at 6% (dark) or 45% (light).
const AdaptiveColor& glassKeyFill();
// The fill of a pane part's header strip and of the tab strip's active
// pill on glass: white at 6% (dark) or 45% (light).
const AdaptiveColor& glassBarFill();
const AdaptiveColor& islandShadow();
// The gradient of a floating card's 1-point edge without glass, top to
// bottom: white at 13% to 4% (dark), white at 95% to black at 10% (light).
const AdaptiveColor& islandEdgeTop();
const AdaptiveColor& islandEdgeBottom();
const AdaptiveColor& sheenTop();
const AdaptiveColor& sheenBottom();
const AdaptiveColor& backdropEdge();
const AdaptiveColor& backdropEdgeTop();
const AdaptiveColor& backdropShade();

// A colour a user can pick for a custom-field choice; `name` is shown
// through localized().
struct ChoiceColor {
    int id;
    const char* name;
    ThemeColor hex;
};
extern const std::array<ChoiceColor, 10> choiceColors;

// The same in dark and light.
QColor accent();
QColor warning();
QColor danger();
QColor accentTint();
// Fixed signal colours, muted in the bauhaus style with glass; the theme's
// own danger, warning and accent are not consulted.
QColor recordRed();
QColor signalYellow();
QColor signalBlue();
QColor onDanger();
QColor textOn(ThemeColor background);

// Raw values.
ThemeColor onAccentRGB();
ThemeColor secondaryTextDarkRGB();
ThemeColor secondaryTextLightRGB();
ThemeColor textOverPaneDarkRGB(double amount);
ThemeColor textOverPaneLightRGB(double amount);
ThemeColor textOverPaneRGB(bool dark, double amount);
ThemeColor calmTextRGB(bool dark);
ThemeColor headerTextRGB(bool dark);
ThemeColor folderTintRGB();
using OptionalRoleField = std::optional<ThemeColor> ThemePalette::*;
std::optional<ThemeColor> paletteValue(OptionalRoleField role, bool dark);

// Decided now from the current appearance, not adaptive: the role of the
// current appearance's palette, or the default when it is unset.
QColor ink(OptionalRoleField role, const QColor& fallback);
bool hasToolbarInk();

bool isInstrument();
bool isTeenage();
bool isBauhaus();
bool isMono();
bool isBauhausGlass();
bool isCalm();
// The style's corner radius of rows, fields, tags and small plates: 10 for
// the instrument style, 4 for teenage, otherwise 6.
double cornerRadius();
QFont::Weight emphasisWeight();
// Names the current look of themed artwork inside cache keys: "d" or "l",
// "#", the style's letter, and "#forest" for bauhaus with glass. Palette
// edits do not change it.
QString artworkKey();

} // namespace tarnwick::Theme
