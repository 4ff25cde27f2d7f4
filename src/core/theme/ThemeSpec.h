#pragma once

#include "core/theme/EmphasisWeight.h"
#include "core/theme/TextWeight.h"
#include "core/theme/ThemeColor.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeStyle.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tarnwick {

// One theme: its identity, interface font, three signal colours, a dark and
// a light palette and its style switches. A plain value; nothing in it
// refers to the theme store.
struct ThemeSpec {
    QString id;          // built-ins have fixed lower-case ids, others a UUID text
    QString name;
    QString fontFamily;
    double fontSizeAdjust = 0;
    ThemeColor accent = 0;
    ThemeColor warning = 0;
    ThemeColor danger = 0;
    ThemePalette dark;
    ThemePalette light;
    bool isBuiltIn = false;  // set by the store on load; a file's value is not trusted
    bool flat = false;
    double tracking = 0;
    TextWeight textWeight = TextWeight::regular;
    ThemeStyle style = ThemeStyle::classic;
    EmphasisWeight emphasisWeight = EmphasisWeight::semibold;
    bool calm = false;
    bool noGlow = false;
    double folderSaturation = 1;
    bool glass = false;
    double glassOpacity = 0.74;  // 0.65 ... 0.98
    double glassLift = 0;        // 0 ... 0.25

    // Every field, the floating-point ones numerically and both palettes
    // role by role. The store, the boost cache and the migrations rely on it.
    bool operator==(const ThemeSpec&) const = default;

    // The six shipped themes in their fixed order: graphite, bauhaus,
    // mono-flat, instrument, digicoral, teenage. Built once, never changed.
    static const QList<ThemeSpec>& builtIns();
    // The first built-in, the theme the program starts in and falls back to.
    static const ThemeSpec& graphite();
    // The built-in definition with this id, if there is one.
    static const ThemeSpec* builtIn(const QString& id);

    // The JSON object of the theme: every field under its name, colours as
    // "#RRGGBB", never the older keys `lightText` and `bauhaus`.
    QJsonObject toJson() const;
    // Reads a theme tolerantly field by field: style fields fall back (older
    // keys, the built-in of the same id), glass values are clamped. Throws
    // ThemeDecodeError for a missing or non-text id, name or font family, a
    // missing or bad signal colour, or a failing palette.
    static ThemeSpec fromJson(const QJsonObject& object);

    // A copy under a fresh UUID id, named "<name> copy", not built in.
    ThemeSpec duplicate() const;

    // The theme's signature dots: the accent, colours by style, warning and
    // danger, leaving out each colour too close to one kept before it.
    QList<ThemeColor> signatureColors() const;

    // The style rule: in the bauhaus style with glass, each signal colour
    // that holds its stock value becomes its muted counterpart.
    ThemeSpec effective() const;
    // Every colour pushed away from its luma and from mid-grey by the
    // display-boost strength; nothing changes at a strength of 0 or less.
    // Remembers its last input and result, so a repeat costs one comparison.
    ThemeSpec boosted(double strength) const;
    static ThemeColor boostColor(ThemeColor colour, double strength);
    static int boostChannel(double channel, double luma, double saturation, double contrast);
    // How many boosts were answered from the remembered result; for the
    // diagnostics of redraw costs.
    static quint64 boostCacheHits();
};

} // namespace tarnwick
