/*
 * Turns a guide's type rules into one line of text by collecting a phrase for each rule it
 * recognises, in a fixed order, and joining them. A size ratio passes through a check first, so
 * its phrase appears only when both numbers can be written as whole percentages. When no phrase
 * results the answer is none, not an empty string, and the typography section hides its line on
 * that alone.
 */
#include "ui/brand/BrandTypeRulesText.h"

#include "checks/brand/TextFunctions.h"
#include "platform/text/Localization.h"

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCardPieces {
namespace {

// A ratio's bounds as whole percentages, or none when the guide gives no
// two bounds a whole number holds.
std::optional<std::pair<QString, QString>> bounds(const std::optional<QList<double>>& ratio)
{
    // The size test has to come first, since first(2) and at(1) below need two elements. Values
    // after the second are neither checked nor shown.
    if (!ratio || ratio->size() < 2)
        return std::nullopt;
    for (const double value : ratio->first(2)) {
        // A value of 0.5 gives 50 and passes; 30000000 gives 3000000000, above the int limit of
        // 2147483647, and one such value drops the pair.
        const double percent = value * 100;
        if (!std::isfinite(percent) || std::abs(percent) > double(std::numeric_limits<int>::max()))
            return std::nullopt;
    }
    return std::pair{BrandCheck::wholePercent(ratio->at(0)), BrandCheck::wholePercent(ratio->at(1))};
}


} // namespace

std::optional<QString> typeRulesSummary(const std::optional<BrandGuide::TypeRules>& rules)
{
    if (!rules)
        return std::nullopt;
    QStringList phrases;
    if (rules->textCase)
        phrases.append(pseudoMarked(localized(u"%1 case"_s).arg(*rules->textCase)));
    if (rules->allCaps == u"avoid"_s)
        phrases.append(localized(u"no ALL CAPS"_s));
    else if (rules->allCaps == u"headlines"_s)
        phrases.append(localized(u"headlines in capitals"_s));
    if (rules->italic == u"avoid"_s)
        phrases.append(localized(u"no italics"_s));
    if (const auto subheads = bounds(rules->subheadOfHeadline))
        phrases.append(
            pseudoMarked(localized(u"subheads %1–%2% of the headline"_s).arg(subheads->first, subheads->second)));
    // Both values go in through one arg call, which fills %1 and %2 in a single pass; the last %
    // has no digit after it and stays as a percent sign.
    if (const auto body = bounds(rules->bodyOfSubhead))
        phrases.append(pseudoMarked(localized(u"body %1–%2% of the subhead"_s).arg(body->first, body->second)));
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(u" · "_s);
}

} // namespace tarnwick::BrandCardPieces
