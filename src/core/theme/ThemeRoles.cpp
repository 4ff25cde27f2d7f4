/*
 * Turns the current theme into the colours and style answers that views draw with. Nearly every
 * function starts from resolved(), which takes the store's current theme, makes it effective and
 * boosts it, so results follow the theme at the time of the call. Functions returning
 * AdaptiveColor carry a dark and a light value together, while those returning QColor or
 * ThemeColor give a single one. Fallbacks between roles are decided here, and the sidebar and pane
 * colours share the derived sidebar fill.
 */
#include "core/theme/ThemeRoles.h"

#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/DisplayBoostWatcher.h"
#include "core/theme/ThemeStore.h"

namespace tarnwick::Theme {
namespace {

// One value per palette of the resolved theme, through the adaptive cache.
template <typename Rule>
const AdaptiveColor& perPalette(Rule rule)
{
    // Resolved once, so both palettes and the spec handed to the rule belong to the same theme.
    // The rule is not told which appearance it serves; colours needing different amounts for dark
    // and light call adaptive() directly.
    const ThemeSpec theme = resolved();
    return adaptive(rule(theme.dark, theme), rule(theme.light, theme));
}

const AdaptiveColor& required(ThemeColor ThemePalette::*role)
{
    return perPalette([role](const ThemePalette& palette, const ThemeSpec&) { return palette.*role; });
}

// The palette's own pane counts only when sidebarFill is set; otherwise the pane takes the derived
// fill. Text mixed over the pane goes through here too, so it is blended with the colour pane()
// returns.
ThemeColor paneColor(const ThemePalette& palette, const ThemeSpec& theme)
{
    return palette.sidebarFill ? palette.pane : derivedSidebarFill(palette, theme);
}

ThemeColor sidebarFillOf(const ThemePalette& palette, const ThemeSpec& theme)
{
    return palette.sidebarFill.value_or(derivedSidebarFill(palette, theme));
}

// `amount` matters only when the palette has a sidebar ink. Without one the fallback role is
// returned unmixed, so sidebarText(0.5) and sidebarText(1) are then equal.
const AdaptiveColor& sidebarInkOver(double amount, ThemeColor ThemePalette::*fallback)
{
    return perPalette([=](const ThemePalette& palette, const ThemeSpec& theme) {
        return palette.sidebarInk ? mix(*palette.sidebarInk, sidebarFillOf(palette, theme), amount) : palette.*fallback;
    });
}

QColor whiteAt(double opacity) { return rgbColor(white, opacity); }
QColor blackAt(double opacity) { return rgbColor(black, opacity); }

// The one test for the bauhaus glass variant, shared by the signal colours, isBauhausGlass() and
// artworkKey(), so that they switch together.
bool bauhausGlass(const ThemeSpec& theme) { return theme.style == ThemeStyle::bauhaus && theme.glass; }

ThemeColor textOverPane(const ThemePalette& palette, const ThemeSpec& theme, double amount)
{
    return mix(palette.text, paneColor(palette, theme), amount);
}

} // namespace

// Works the theme out anew on each call. Functions that need several values keep one copy in a
// local, which also keeps those values consistent.
ThemeSpec resolved() { return ThemeStore::shared().current().effective().boosted(displayBoostStrength()); }

ThemeColor derivedSidebarFill(const ThemePalette& palette) { return derivedSidebarFill(palette, resolved()); }

// Teenage uses the base colour as it is; the other styles mix black with the chrome, at 0.32 for
// dark and 0.06 for light. Dark is recognised by comparing the palette's value with
// resolvedTheme.dark, so pass a palette taken from that same theme.
ThemeColor derivedSidebarFill(const ThemePalette& palette, const ThemeSpec& resolvedTheme)
{
    if (resolvedTheme.style == ThemeStyle::teenage)
        return palette.base;
    return mix(black, palette.chrome, palette == resolvedTheme.dark ? 0.32 : 0.06);
}

const AdaptiveColor& sidebar() { return required(&ThemePalette::sidebar); }
const AdaptiveColor& chrome() { return required(&ThemePalette::chrome); }
const AdaptiveColor& base() { return required(&ThemePalette::base); }
const AdaptiveColor& pane() { return perPalette(paneColor); }
const AdaptiveColor& elevated() { return required(&ThemePalette::elevated); }
const AdaptiveColor& stroke() { return required(&ThemePalette::stroke); }
const AdaptiveColor& text() { return required(&ThemePalette::text); }
const AdaptiveColor& textDim() { return required(&ThemePalette::textDim); }
const AdaptiveColor& rowHover() { return required(&ThemePalette::rowHover); }
const AdaptiveColor& sidebarFill() { return perPalette(sidebarFillOf); }

const AdaptiveColor& sidebarText(double amount) { return sidebarInkOver(amount, &ThemePalette::text); }
const AdaptiveColor& sidebarTextDim(double amount) { return sidebarInkOver(amount, &ThemePalette::textDim); }
const AdaptiveColor& sidebarStroke(double amount) { return sidebarInkOver(amount, &ThemePalette::stroke); }
const AdaptiveColor& sidebarRowHover(double amount) { return sidebarInkOver(amount, &ThemePalette::rowHover); }

const AdaptiveColor& sidebarCard()
{
    // Glass comes before everything else, even a sidebarCard role the palette sets.
    if (resolved().glass)
        return glassCard();
    return perPalette([](const ThemePalette& palette, const ThemeSpec& theme) {
        if (palette.sidebarCard)
            return *palette.sidebarCard;
        return palette.sidebarInk ? mix(*palette.sidebarInk, sidebarFillOf(palette, theme), 0.16) : palette.elevated;
    });
}

const AdaptiveColor& sidebarAccent()
{
    // Unlike sidebarHighlight(), this does not look at the sidebarHighlight role.
    return perPalette(
        [](const ThemePalette& palette, const ThemeSpec& theme) { return palette.sidebarInk.value_or(theme.accent); });
}

const AdaptiveColor& sidebarHighlight()
{
    return perPalette([](const ThemePalette& palette, const ThemeSpec& theme) {
        return palette.sidebarHighlight.value_or(palette.sidebarInk.value_or(theme.accent));
    });
}

const AdaptiveColor& sidebarHighlightText()
{
    // Matches the fallbacks of sidebarHighlight(): with an ink the highlight is the ink and the
    // text takes the accent; without one the highlight is the accent and the text is chosen to go
    // on it.
    return perPalette([](const ThemePalette& palette, const ThemeSpec& theme) {
        return palette.sidebarInk ? theme.accent : textOnRGB(theme.accent);
    });
}

const AdaptiveColor& toolbarFill()
{
    return perPalette([](const ThemePalette& palette, const ThemeSpec&) { return palette.toolbarFill.value_or(palette.elevated); });
}

const AdaptiveColor& toolbarInk()
{
    return perPalette([](const ThemePalette& palette, const ThemeSpec&) { return palette.toolbarInk.value_or(palette.text); });
}

const AdaptiveColor& hoverFill()
{
    // Can be static because it depends on no theme value; whether glass applies is still asked on
    // each call.
    static const AdaptiveColor glassFill{whiteAt(0.14), blackAt(0.10)};
    const ThemeSpec theme = resolved();
    if (theme.glass)
        return glassFill;
    // Dark mixes at 0.16 and light at 0.12, which is why perPalette() is not used.
    // inactiveSelection() repeats these amounts.
    return adaptive(textOverPane(theme.dark, theme, 0.16), textOverPane(theme.light, theme, 0.12));
}

const AdaptiveColor& accentInk()
{
    const ThemeSpec theme = resolved();
    // Only the dark value is adjusted: an accent with a luminance under 0.2 is mixed with white,
    // while one at 0.2 or above is kept. The light value is the plain accent.
    const ThemeColor dark = luminance(theme.accent) < 0.2 ? mix(white, theme.accent, 0.35) : theme.accent;
    return adaptive(dark, theme.accent);
}

const AdaptiveColor& nsHover()
{
    static const AdaptiveColor glassHoverRow{whiteAt(0.06), blackAt(0.05)};
    // Glass uses a fainter overlay than hoverFill(), 0.06 against 0.14 in dark; other themes use
    // the palette's rowHover role.
    return resolved().glass ? glassHoverRow : rowHover();
}

const AdaptiveColor& inactiveSelection()
{
    static const AdaptiveColor glassSelection{whiteAt(0.14), blackAt(0.10)};
    if (resolved().glass)
        return glassSelection;
    const ThemeSpec theme = resolved();
    return adaptive(textOverPane(theme.dark, theme, 0.16), textOverPane(theme.light, theme, 0.12));
}

// Each use defines a function with its own static colour, dark argument first. The colour is fixed
// at the first call, so a value taken from the theme must not be passed here: it would not follow
// a theme change.
#define TARNWICK_APPEARANCE_COLOUR(member, dark, light)                                                               \
    const AdaptiveColor& member()                                                                                      \
    {                                                                                                                  \
        static const AdaptiveColor colour{dark, light};                                                             \
        return colour;                                                                                                 \
    }
TARNWICK_APPEARANCE_COLOUR(glassCard, whiteAt(0.06), whiteAt(0.45))
TARNWICK_APPEARANCE_COLOUR(glassElevated, whiteAt(0.10), whiteAt(0.60))
TARNWICK_APPEARANCE_COLOUR(glassHover, whiteAt(0.07), blackAt(0.06))
TARNWICK_APPEARANCE_COLOUR(glassFill, whiteAt(0.10), whiteAt(0.60))
TARNWICK_APPEARANCE_COLOUR(glassKeyFill, whiteAt(0.06), whiteAt(0.45))
TARNWICK_APPEARANCE_COLOUR(glassBarFill, whiteAt(0.06), whiteAt(0.45))
TARNWICK_APPEARANCE_COLOUR(islandShadow, blackAt(0.45), blackAt(0.12))
TARNWICK_APPEARANCE_COLOUR(islandEdgeTop, whiteAt(0.13), whiteAt(0.95))
TARNWICK_APPEARANCE_COLOUR(islandEdgeBottom, whiteAt(0.04), blackAt(0.10))
TARNWICK_APPEARANCE_COLOUR(sheenTop, whiteAt(0.13), whiteAt(0.95))
TARNWICK_APPEARANCE_COLOUR(sheenBottom, whiteAt(0.04), blackAt(0.10))
TARNWICK_APPEARANCE_COLOUR(backdropEdge, whiteAt(0.10), whiteAt(0.75))
TARNWICK_APPEARANCE_COLOUR(backdropEdgeTop, whiteAt(0.16), whiteAt(0.95))
TARNWICK_APPEARANCE_COLOUR(backdropShade, QColor(Qt::transparent), blackAt(0.07))
#undef TARNWICK_APPEARANCE_COLOUR

const std::array<ChoiceColor, 10> choiceColors{{
    {0, "Red", 0xE8452F},
    {1, "Teal", 0x4E9188},
    {2, "Mint", 0xA5D8CE},
    {3, "Silver", 0xC4C5C9},
    {4, "Amber", 0xF59E0B},
    {5, "Sage", 0x8CA982},
    {6, "Steel Blue", 0x3B7BA5},
    {7, "Dusty Pink", 0xBE8F99},
    {8, "Ash", 0xCBCBCB},
    {9, "Navy", 0x2C4E7E},
}};

// These return plain colours for the theme as it is now. A caller that keeps one must ask again
// after ThemeNotifier::didChange.
QColor accent() { return rgbColor(resolved().accent); }
QColor warning() { return rgbColor(resolved().warning); }
QColor danger() { return rgbColor(resolved().danger); }
QColor accentTint() { return rgbColor(resolved().accent, 0.22); }
// The bauhaus glass variant swaps these three signal colours for its own set; other themes share
// the second value.
QColor recordRed() { return rgbColor(bauhausGlass(resolved()) ? 0xC8634A : 0xE3362B); }
QColor signalYellow() { return rgbColor(bauhausGlass(resolved()) ? 0xD9B45A : 0xF2C230); }
QColor signalBlue() { return rgbColor(bauhausGlass(resolved()) ? 0x5E9C8A : 0x2563EB); }
QColor onDanger() { return textOn(resolved().danger); }
QColor textOn(ThemeColor background) { return rgbColor(textOnRGB(background)); }

ThemeColor onAccentRGB() { return textOnRGB(resolved().accent); }
// Secondary, calm and header text differ only in the amount given to the same mix: 0.72, 0.7 and
// 0.8.
ThemeColor secondaryTextDarkRGB() { return textOverPaneDarkRGB(0.72); }
ThemeColor secondaryTextLightRGB() { return textOverPaneLightRGB(0.72); }

ThemeColor textOverPaneDarkRGB(double amount)
{
    const ThemeSpec theme = resolved();
    return textOverPane(theme.dark, theme, amount);
}

ThemeColor textOverPaneLightRGB(double amount)
{
    const ThemeSpec theme = resolved();
    return textOverPane(theme.light, theme, amount);
}

ThemeColor textOverPaneRGB(bool dark, double amount)
{
    return dark ? textOverPaneDarkRGB(amount) : textOverPaneLightRGB(amount);
}

ThemeColor calmTextRGB(bool dark) { return textOverPaneRGB(dark, 0.7); }
ThemeColor headerTextRGB(bool dark) { return textOverPaneRGB(dark, 0.8); }

ThemeColor folderTintRGB()
{
    const ThemeSpec theme = resolved();
    return scaleSaturation(theme.accent, theme.folderSaturation);
}

// Returns the role as the palette holds it, with no fallback, so a caller can tell an unset role
// from a set one.
std::optional<ThemeColor> paletteValue(OptionalRoleField role, bool dark)
{
    const ThemeSpec theme = resolved();
    return (dark ? theme.dark : theme.light).*role;
}

QColor ink(OptionalRoleField role, const QColor& fallback)
{
    // Picks the palette for the appearance at the time of the call. The QColor does not adapt
    // afterwards, so call again when the appearance switches.
    const std::optional<ThemeColor> value = paletteValue(role, isDark());
    return value ? rgbColor(*value) : fallback;
}

bool hasToolbarInk() { return paletteValue(&ThemePalette::toolbarInk, isDark()).has_value(); }

bool isInstrument() { return resolved().style == ThemeStyle::instrument; }
bool isTeenage() { return resolved().style == ThemeStyle::teenage; }
bool isBauhaus() { return resolved().style == ThemeStyle::bauhaus; }
bool isMono() { return resolved().style == ThemeStyle::mono; }
bool isBauhausGlass() { return bauhausGlass(resolved()); }

double cornerRadius()
{
    // A fixed radius per style: 10 for instrument, 4 for teenage and 6 for the rest. It does not
    // pass through radius().
    if (isInstrument())
        return 10;
    return isTeenage() ? 4 : 6;
}

bool isCalm()
{
    const ThemeSpec theme = resolved();
    // Bauhaus is never calm, even when its theme sets the flag.
    return theme.calm && theme.style != ThemeStyle::bauhaus;
}

QFont::Weight emphasisWeight()
{
    // Any value other than medium gives DemiBold.
    return resolved().emphasisWeight == EmphasisWeight::medium ? QFont::Medium : QFont::DemiBold;
}

// Joins appearance, style letter and variant: dark bauhaus with glass gives "d#b#forest", light
// mono "l#m". Accent and palette colours are not part of the key, so two themes differing only in
// those share one.
QString artworkKey()
{
    const ThemeSpec theme = resolved();
    const char* style = "c";
    // Each style needs a letter of its own; a style without a case would keep the initial "c" and
    // share classic's key.
    switch (theme.style) {
    case ThemeStyle::classic: style = "c"; break;
    case ThemeStyle::bauhaus: style = "b"; break;
    case ThemeStyle::mono: style = "m"; break;
    case ThemeStyle::instrument: style = "i"; break;
    case ThemeStyle::teenage: style = "t"; break;
    }
    QString key = QStringLiteral("%1#%2").arg(isDark() ? u"d" : u"l", QLatin1String(style));
    if (bauhausGlass(theme))
        key += QStringLiteral("#forest");
    return key;
}

} // namespace tarnwick::Theme
