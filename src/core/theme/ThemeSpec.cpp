/*
 * Turns themes into JSON and back, finds built-in definitions by id, makes copies and picks a
 * theme's signature dots. Reading uses two kinds of helper: the required ones throw a
 * ThemeDecodeError naming the key, the optional ones return an empty value that the caller fills
 * with a default. fromJson() takes those defaults from older keys, the built-in definitions or a
 * plain theme, and clamps two of the glass values. The theme store builds on this to load and
 * write its file.
 */
#include "core/theme/ThemeSpec.h"

#include "core/theme/ThemeDecodeError.h"
#include "platform/text/Localization.h"

#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace tarnwick {
namespace {

QString requiredText(const QJsonObject& object, const QString& key)
{
    // An absent key gives an undefined value, so isString() turns away missing, null and numeric
    // entries alike; an empty text passes.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw ThemeDecodeError(key, localized(QStringLiteral("missing or not text")));
    return value.toString();
}

ThemeColor requiredColour(const QJsonObject& object, const QString& key)
{
    const std::optional<ThemeColor> colour = parseHex(requiredText(object, key));
    if (!colour)
        throw ThemeDecodeError(key, localized(QStringLiteral("bad colour")));
    return *colour;
}

ThemePalette requiredPalette(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        throw ThemeDecodeError(key, localized(QStringLiteral("missing or not a palette")));
    return ThemePalette::fromJson(value.toObject());
}

std::optional<double> number(const QJsonObject& object, const QString& key)
{
    // A number written as text counts as absent, so the caller's default applies instead of an
    // error.
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<bool> flag(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

template <typename Enum>
std::optional<Enum> enumeration(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? Enum::fromRawValue(value.toString()) : std::nullopt;
}

// Keeps a colour only when it differs from every colour kept before it by a
// channel distance of at least 24, so near-equal dots do not repeat.
QList<ThemeColor> distinct(const QList<ThemeColor>& colours)
{
    const auto distance = [](ThemeColor a, ThemeColor b) {
        int sum = 0;
        // Sums the three channel differences, 0 to 765: 0x141414 and 0x171717 are 3 + 3 + 3 = 9
        // apart and count as the same dot, while 0xE3362B and 0xE52817 are 2 + 14 + 20 = 36 apart
        // and both stay.
        for (int shift : {16, 8, 0})
            sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum;
    };
    QList<ThemeColor> kept;
    for (const ThemeColor colour : colours) {
        // For an empty list all_of() is true, so the first colour stays. Later ones are compared
        // with the kept colours only, so the order of the input decides which of two near colours
        // survives.
        if (std::all_of(kept.cbegin(), kept.cend(), [&](ThemeColor other) { return distance(colour, other) >= 24; }))
            kept.append(colour);
    }
    return kept;
}

} // namespace

const ThemeSpec* ThemeSpec::builtIn(const QString& id)
{
    const QList<ThemeSpec>& themes = builtIns();
    const auto found = std::find_if(themes.cbegin(), themes.cend(), [&](const ThemeSpec& theme) { return theme.id == id; });
    // Points into the shared list of definitions, which is not rebuilt, so callers may keep the
    // pointer; edits the store holds for the same id are not seen here.
    return found == themes.cend() ? nullptr : &*found;
}

QJsonObject ThemeSpec::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("fontFamily"), fontFamily},
        {QStringLiteral("fontSizeAdjust"), fontSizeAdjust},
        {QStringLiteral("accent"), hexText(accent)},
        {QStringLiteral("warning"), hexText(warning)},
        {QStringLiteral("danger"), hexText(danger)},
        {QStringLiteral("dark"), dark.toJson()},
        {QStringLiteral("light"), light.toJson()},
        {QStringLiteral("isBuiltIn"), isBuiltIn},
        {QStringLiteral("flat"), flat},
        {QStringLiteral("tracking"), tracking},
        {QStringLiteral("textWeight"), textWeight.rawValue()},
        {QStringLiteral("style"), style.rawValue()},
        {QStringLiteral("emphasisWeight"), emphasisWeight.rawValue()},
        {QStringLiteral("calm"), calm},
        {QStringLiteral("noGlow"), noGlow},
        {QStringLiteral("folderSaturation"), folderSaturation},
        {QStringLiteral("glass"), glass},
        {QStringLiteral("glassOpacity"), glassOpacity},
        {QStringLiteral("glassLift"), glassLift},
    };
}

ThemeSpec ThemeSpec::fromJson(const QJsonObject& object)
{
    ThemeSpec theme;
    theme.id = requiredText(object, QStringLiteral("id"));
    theme.name = requiredText(object, QStringLiteral("name"));
    theme.fontFamily = requiredText(object, QStringLiteral("fontFamily"));
    theme.fontSizeAdjust = number(object, QStringLiteral("fontSizeAdjust")).value_or(0);
    theme.accent = requiredColour(object, QStringLiteral("accent"));
    theme.warning = requiredColour(object, QStringLiteral("warning"));
    theme.danger = requiredColour(object, QStringLiteral("danger"));
    theme.dark = requiredPalette(object, QStringLiteral("dark"));
    theme.light = requiredPalette(object, QStringLiteral("light"));
    theme.isBuiltIn = flag(object, QStringLiteral("isBuiltIn")).value_or(false);
    theme.flat = flag(object, QStringLiteral("flat")).value_or(false);
    theme.tracking = number(object, QStringLiteral("tracking")).value_or(0);

    // Themes written before the enumerations had two flags instead.
    theme.textWeight = enumeration<TextWeight>(object, QStringLiteral("textWeight"))
                           .value_or(flag(object, QStringLiteral("lightText")).value_or(false)
                                         ? TextWeight::light
                                         : TextWeight::regular);
    // `style` wins over the older `bauhaus` flag, which counts only when `style` yields no value.
    theme.style = enumeration<ThemeStyle>(object, QStringLiteral("style"))
                      .value_or(flag(object, QStringLiteral("bauhaus")).value_or(false)
                                    ? ThemeStyle::bauhaus
                                    : ThemeStyle::classic);

    // Stored graphite themes predate its calmer look; they take it from the
    // definition, every other theme the plain values.
    const ThemeSpec plain;
    // Only graphite has style defaults of its own. Another built-in id without these keys gets
    // semibold, calm and noGlow off, and a folder saturation of 1.
    const ThemeSpec& styleDefaults = theme.id == u"graphite" ? graphite() : plain;
    theme.emphasisWeight = enumeration<EmphasisWeight>(object, QStringLiteral("emphasisWeight"))
                               .value_or(styleDefaults.emphasisWeight);
    theme.calm = flag(object, QStringLiteral("calm")).value_or(styleDefaults.calm);
    theme.noGlow = flag(object, QStringLiteral("noGlow")).value_or(styleDefaults.noGlow);
    theme.folderSaturation =
        number(object, QStringLiteral("folderSaturation")).value_or(styleDefaults.folderSaturation);

    // Glass defaults follow the built-in with the same id, or the plain values for an id of the
    // user's own. The opacity is the exception: when missing, it is 0.74 for every theme.
    const ThemeSpec* const sameBuiltIn = builtIn(theme.id);
    const ThemeSpec& glassDefaults = sameBuiltIn ? *sameBuiltIn : plain;
    theme.glass = flag(object, QStringLiteral("glass")).value_or(glassDefaults.glass);
    // Clamping comes after the default, so stored values are bounded too: 0.5 becomes 0.65 and 1.0
    // becomes 0.98.
    theme.glassOpacity = std::clamp(number(object, QStringLiteral("glassOpacity")).value_or(0.74), 0.65, 0.98);
    theme.glassLift = std::clamp(number(object, QStringLiteral("glassLift")).value_or(glassDefaults.glassLift), 0.0, 0.25);
    return theme;
}

ThemeSpec ThemeSpec::duplicate() const
{
    ThemeSpec copy = *this;
    // The upper-case UUID cannot equal a lower-case built-in id, so the store files the copy among
    // the user's own themes.
    copy.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    copy.name = name + QStringLiteral(" copy");
    copy.isBuiltIn = false;
    return copy;
}

QList<ThemeColor> ThemeSpec::signatureColors() const
{
    // Accent first, warning and danger last: distinct() favours earlier colours, so a danger close
    // to a style colour is the one left out.
    QList<ThemeColor> colours{accent};
    switch (style) {
    case ThemeStyle::classic:
        colours << dark.base << light.pane;
        break;
    case ThemeStyle::bauhaus:
        // These style colours are fixed and do not follow palette edits; only the last one,
        // `light.base`, does.
        colours << 0xE3362B << 0xF2C230 << 0x2563EB << 0x141414 << light.base;
        break;
    case ThemeStyle::mono:
        colours << dark.text << dark.elevated << light.pane;
        break;
    case ThemeStyle::instrument:
        colours << 0xFF4F18 << 0x171717 << light.textDim << light.sidebar;
        break;
    case ThemeStyle::teenage:
        colours << 0xE52817 << 0xBC487D << 0x5394B5 << 0xF1F2F2;
        break;
    }
    colours << warning << danger;
    return distinct(colours);
}

} // namespace tarnwick
