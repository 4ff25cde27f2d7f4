/*
 * Builds the list of built-in themes from literal colours and settings. makeBuiltIns hands each
 * theme's Scalars and two palettes, dark before light, to theme, which merges them into one
 * ThemeSpec. builtIns does this on its first call and keeps the result, and graphite returns the
 * list's front entry, so the order of the list matters.
 */
#include "core/theme/ThemeSpec.h"

namespace tarnwick {
namespace {

// All nine parameters share one type, so two swapped colours still compile; keep to the order of
// the signature. toolbarFill, sidebarCard and shelf are not set here, and a theme that wants them
// assigns them afterwards.
ThemePalette palette(ThemeColor sidebar, ThemeColor chrome, ThemeColor base, ThemeColor pane,
                     ThemeColor elevated, ThemeColor stroke, ThemeColor text, ThemeColor textDim,
                     ThemeColor rowHover)
{
    ThemePalette result;
    result.sidebar = sidebar;
    result.chrome = chrome;
    result.base = base;
    result.pane = pane;
    result.elevated = elevated;
    result.stroke = stroke;
    result.text = text;
    result.textDim = textDim;
    result.rowHover = rowHover;
    return result;
}

// The rows in makeBuiltIns fill this by position, so a field added or moved here shifts the
// meaning of each row. In the teenage row, 1 is fontSizeAdjust, 0.3 tracking, 0.8 folderSaturation
// and the last number, 0.12, glassLift.
struct Scalars {
    const char* id;
    const char* name;
    const char* fontFamily;
    double fontSizeAdjust;
    ThemeColor accent, warning, danger;
    bool flat;
    double tracking;
    ThemeStyle::Value style;
    EmphasisWeight::Value emphasisWeight;
    bool calm, noGlow;
    double folderSaturation;
    bool glass;
    double glassLift;
};

ThemeSpec theme(const Scalars& scalars, const ThemePalette& dark, const ThemePalette& light)
{
    ThemeSpec spec;
    // A Latin-1 view reads one byte as one character, so the literals for id, name and font must
    // not hold UTF-8 sequences.
    spec.id = QLatin1StringView(scalars.id);
    spec.name = QLatin1StringView(scalars.name);
    spec.fontFamily = QLatin1StringView(scalars.fontFamily);
    spec.fontSizeAdjust = scalars.fontSizeAdjust;
    spec.accent = scalars.accent;
    spec.warning = scalars.warning;
    spec.danger = scalars.danger;
    spec.dark = dark;
    spec.light = light;
    spec.isBuiltIn = true;
    spec.flat = scalars.flat;
    spec.tracking = scalars.tracking;
    spec.textWeight = TextWeight::regular;
    spec.style = scalars.style;
    spec.emphasisWeight = scalars.emphasisWeight;
    spec.calm = scalars.calm;
    spec.noGlow = scalars.noGlow;
    spec.folderSaturation = scalars.folderSaturation;
    spec.glass = scalars.glass;
    // The same for all built-ins, like the text weight above; of these themes only digicoral turns
    // glass on.
    spec.glassOpacity = 0.74;
    spec.glassLift = scalars.glassLift;
    return spec;
}

QList<ThemeSpec> makeBuiltIns()
{
    // Kept in a variable because two more fields follow; both repeat the pane colour, 0x171717.
    ThemePalette graphiteDark = palette(0x181818, 0x1A1A1A, 0x1C1C1C, 0x171717, 0x2A2A2A, 0x303030, 0xF0F0F0, 0x9A9A9A, 0x292929);
    graphiteDark.toolbarFill = 0x171717;
    graphiteDark.sidebarCard = 0x171717;
    ThemePalette instrumentLight = palette(0xDEDEDE, 0xDEDEDE, 0xD3D3D3, 0xC8C8C8, 0xF4F4F4, 0xABABAB, 0x171717, 0x4D4D4D, 0xBDBDBD);
    // The shelf takes the palette's text colour, dark on an otherwise light palette.
    instrumentLight.shelf = 0x171717;

    using S = ThemeStyle;
    using E = EmphasisWeight;
    // Graphite must stay first. The id and the shown name are independent: the theme with the id
    // "instrument" is named "Venus".
    return {
        theme({"graphite", "Graphite", "Onest", 0, 0x0F6FC8, 0xF0912C, 0xDE4A37, false, 0, S::classic, E::medium, true, true, 0.8, false, 0},
              graphiteDark,
              palette(0xE4E4E4, 0xEAEAEA, 0xF2F2F2, 0xFCFCFC, 0xE5E5E5, 0xCFCFCF, 0x151515, 0x5C5C5C, 0xF0F0F0)),
        theme({"bauhaus", "Bauhaus", "Futura", 0, 0x2563EB, 0xF2C230, 0xE3362B, false, 0, S::bauhaus, E::semibold, false, false, 1, false, 0},
              palette(0x141414, 0x171717, 0x1B1B1B, 0x202020, 0x2A2A2A, 0x3A3833, 0xF1EDE4, 0xA8A49C, 0x262626),
              palette(0xE3DFD5, 0xE8E4DA, 0xECE9E0, 0xF2F0E9, 0xF8F7F3, 0xD3CDBF, 0x111111, 0x4C4C4C, 0xE2DDD1)),
        theme({"mono-flat", "Mono Flat", "Avenir Next", 0, 0x5A5A5A, 0xC9B36A, 0xC96A63, true, 0.3, S::mono, E::semibold, false, false, 1, false, 0},
              palette(0x2B2B2B, 0x2B2B2B, 0x232323, 0x262626, 0x303030, 0x3A3A3A, 0xEDEDED, 0x8C8C8C, 0x2C2C2C),
              palette(0xDFDFDF, 0xE4E4E4, 0xEBEBEB, 0xEEEEEE, 0xE2E2E2, 0xCCCCCC, 0x1E1E1E, 0x666666, 0xE5E5E5)),
        theme({"instrument", "Venus", "Helvetica Neue", 0, 0xFF4F18, 0xF5A623, 0xE0341C, true, 0.2, S::instrument, E::semibold, false, false, 0.8, false, 0},
              palette(0x2B2B2B, 0x2B2B2B, 0x232323, 0x262626, 0x303030, 0x3A3A3A, 0xF2F1ED, 0x9C9A95, 0x2C2C2C),
              instrumentLight),
        theme({"digicoral", "Digicoral", "Arame", -2, 0x2F4A54, 0xE0B24A, 0xE05A4F, true, 0.9, S::classic, E::semibold, false, false, 1, true, 0},
              palette(0x101315, 0x14181B, 0x121517, 0x171B1E, 0x1E2326, 0x2C3336, 0xDDE3E6, 0x7F8B91, 0x1C2124),
              palette(0xE4EDF0, 0xECF2F4, 0xF1F6F7, 0xFFFFFF, 0xE3ECEF, 0xC9D6DA, 0x12181B, 0x5C6C72, 0xDEE9EC)),
        theme({"teenage", "Teenage", "Univers TE40", 1, 0xF15A22, 0xE8A33C, 0xE52817, true, 0.3, S::teenage, E::semibold, false, false, 0.8, false, 0.12},
              palette(0x000000, 0x050505, 0x0A0A0A, 0x101010, 0x1B1B1B, 0x2A2A2A, 0xF1F2F2, 0x8E8A84, 0x181818),
              palette(0xDCD8CF, 0xE4E1D9, 0xEAE7E0, 0xEFEDE7, 0xF7F6F2, 0xC6C1B6, 0x0E0E0E, 0x66625C, 0xE4E0D8)),
    };
}

} // namespace

const QList<ThemeSpec>& ThemeSpec::builtIns()
{
    // A function-local static is initialised once even when threads race to it, and references
    // into the list stay valid because it is const.
    static const QList<ThemeSpec> themes = makeBuiltIns();
    return themes;
}

// front needs a list that is not empty, which the literal rows guarantee.
const ThemeSpec& ThemeSpec::graphite() { return builtIns().front(); }

} // namespace tarnwick
