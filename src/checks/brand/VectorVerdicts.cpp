/*
 * Sorts the painted colours of a document into guide colours used, logo colours and notes on
 * colours off the palette. The process, RGB and spot tables are each ordered by use and walked
 * once, with one judging function for each kind. A judge runs through its tests in turn and stops
 * at the first that holds, so a colour lands in at most one list. All of them write to the same
 * verdicts, so a guide colour met both as CMYK and as RGB is still listed once as used.
 */
#include "checks/brand/VectorVerdicts.h"

#include "checks/brand/LogoColours.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

QList<std::pair<QString, qint64>> mostUsedFirst(const QMap<QString, qint64>& uses)
{
    QList<std::pair<QString, qint64>> pairs;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use)
        pairs.append({use.key(), use.value()});
    // The map yields its keys in ascending order and the sort is stable, so equal counts stay in
    // key order and the result is repeatable: b=3, a=3, c=9 gives c, a, b.
    std::ranges::stable_sort(pairs, std::greater<>(), &std::pair<QString, qint64>::second);
    return pairs;
}

void addOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list.append(text);
}

// Numbers in notes read the same in every locale.
QString decimals(double value, int places)
{
    // Any number of places other than 0 gives one decimal.
    return QString::asprintf(places == 0 ? "%.0f" : "%.1f", value);
}

QString notBrand(const QString& what)
{
    return localized(u"%1 is not a brand colour"_s).arg(what);
}

void judgeProcess(const QList<qint64>& cmyk, const BrandGuide& guide, bool hasCmyk, VectorVerdicts& verdicts)
{
    const QString label = BrandGuide::cmykText(cmyk);
    // Stays empty for a guide without CMYK values, which skips both ink comparisons below and
    // leaves the logo test and the comparison by eye.
    const std::optional<std::pair<BrandGuide::Color, qint64>> nearest =
        hasCmyk ? guide.nearestColor(cmyk) : std::nullopt;
    if (nearest && double(nearest->second) <= guide.cmykTolerance) {
        addOnce(verdicts.used, nearest->first.hex);
        return;
    }
    if (matchingLogoColor(cmyk, guide)) {
        addOnce(verdicts.logo, label);
        return;
    }
    // With a tolerance of 5, a distance of 5 was already taken as used, 12 is noted here, and 21
    // goes on to the comparison by eye.
    if (nearest && double(nearest->second) <= 4 * guide.cmykTolerance) {
        verdicts.off.append(localized(u"%1 instead of %2 for %3 (Δ%4 pts)"_s)
                                .arg(label, BrandGuide::cmykText(*nearest->first.cmyk), nearest->first.name)
                                .arg(nearest->second));
        return;
    }
    // Last resort, on ΔE instead of ink points and with wider limits: at a colour tolerance of 4,
    // up to 10 counts as used and up to 24 is noted as off.
    const QString hex = BrandGuide::hex(cmyk);
    const std::optional<std::pair<BrandGuide::Color, double>> byEye = guide.nearestColor(hex);
    if (byEye && byEye->second <= 2.5 * guide.colorTolerance)
        addOnce(verdicts.used, byEye->first.hex);
    else if (byEye && byEye->second <= 6 * guide.colorTolerance)
        // A guide with CMYK values reaches here for a colour far from all of
        // them by ink, so the note only names the lack when there is one.
        verdicts.off.append((hasCmyk ? localized(u"%1 ≈ %2 is off %3 (ΔE %4)"_s)
                                     : localized(u"%1 ≈ %2 is off %3 (ΔE %4, guide has no CMYK values)"_s))
                                .arg(label, hex, byEye->first.hex, decimals(byEye->second, 0)));
    else
        verdicts.off.append(notBrand(label));
}

void judgeRgb(const QString& hex, const BrandGuide& guide, VectorVerdicts& verdicts)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(hex);
    // Near-greys leave without a verdict before any comparison, so black text or grey rules are
    // not reported. Both axes must be below 6: a=3, b=-5 leaves here, a=3, b=6 is judged.
    if (lab && std::abs(lab->a) < 6 && std::abs(lab->b) < 6)
        return;
    const std::optional<std::pair<BrandGuide::Color, double>> nearest = guide.nearestColor(hex);
    if (!nearest)
        return;
    // The palette comes before the logo, so a colour that fits both counts as used. With a
    // tolerance of 3, a colour that is no logo colour is noted as "instead of" up to 12 and as not
    // a brand colour beyond that.
    if (nearest->second <= guide.colorTolerance)
        addOnce(verdicts.used, nearest->first.hex);
    else if (matchingLogoColor(hex, guide))
        addOnce(verdicts.logo, hex);
    else if (nearest->second <= 4 * guide.colorTolerance)
        verdicts.off.append(
            localized(u"%1 instead of %2 (ΔE %3)"_s).arg(hex, nearest->first.hex, decimals(nearest->second, 1)));
    else
        verdicts.off.append(notBrand(hex));
}

// The entry goes through spotName like the document's key, so both are compared in the same form.
// The prefix is tested first, which keeps sliced() within the string.
bool isMarkSpot(const QString& name, const BrandGuide& guide)
{
    const QString spot = u"spot:"_s;
    return std::ranges::any_of(guide.markColors, [&](const QString& entry) {
        return entry.startsWith(spot) && spotName(entry.sliced(spot.size())) == name && markLogoColor(entry);
    });
}

void judgeSpot(const QString& key, const BrandGuide& guide, bool listsPantone, VectorVerdicts& verdicts)
{
    const QString name = spotName(key);
    if (const std::optional<BrandGuide::Color> color = guide.color(name)) {
        addOnce(verdicts.used, color->hex);
        return;
    }
    if (isMarkSpot(name, guide)) {
        addOnce(verdicts.logo, name);
        return;
    }
    // Other separations (varnish, die lines, white ink) are no colour of
    // the palette and get no verdict.
    if (!name.contains(u"pantone"_s, Qt::CaseInsensitive))
        return;
    // Whether the guide lists Pantone colours changes the wording alone, not the verdict.
    verdicts.off.append(listsPantone ? localized(u"%1 is not in the guide"_s).arg(name)
                                     : localized(u"%1 is not in the guide (guide lists no Pantone)"_s).arg(name));
}

} // namespace

VectorVerdicts vectorVerdicts(const DocumentColor& color, const BrandGuide& guide)
{
    // Asked once for the whole guide and handed to the judges, rather than again for each colour.
    const bool hasCmyk = std::ranges::any_of(guide.colors, [](const BrandGuide::Color& c) { return bool(c.cmyk); });
    const bool listsPantone =
        std::ranges::any_of(guide.colors, [](const BrandGuide::Color& c) { return bool(c.pantone); });
    VectorVerdicts verdicts;
    for (const auto& [key, uses] : mostUsedFirst(color.cmykUses)) {
        const QList<qint64> cmyk = DocumentColor::cmykValues(key);
        // A key that doesn't yield four values is passed over, as are neutral inks.
        if (cmyk.size() == 4 && !BrandGuide::isNeutral(cmyk))
            judgeProcess(cmyk, guide, hasCmyk, verdicts);
    }
    // The counts serve the order alone; no verdict depends on how often a colour is used.
    for (const auto& [key, uses] : mostUsedFirst(color.rgbUses))
        judgeRgb(key, guide, verdicts);
    for (const auto& [key, uses] : mostUsedFirst(color.spotUses))
        judgeSpot(key, guide, listsPantone, verdicts);
    return verdicts;
}

} // namespace tarnwick::BrandCheck
