#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// The small text, colour and ordering helpers the measured layout checks
// share. Pure; any thread.
namespace tarnwick::BrandCheck {

// Only the letters and number characters of `text` (any script), in order.
QString lettersAndDigits(const QString& text);

// " — fallback for " and the name.
QString fallbackSuffix(const QString& fontName);

// The text met most often; of equally frequent ones, the first met. None
// for an empty list.
std::optional<QString> mostCommon(const QList<QString>& texts);

// Whether `a` is strictly nearer `target` by ΔE than `b`; a pair with a hex
// that cannot be read counts 99 apart.
bool isCloser(const QString& a, const QString& b, const QString& target);

// Each colour as its name, a space and its hex.
QList<QString> colorNames(const QList<BrandGuide::Color>& colors);

// Largest count (second) first; equal counts keep their order.
void sortPairsByCount(QList<std::pair<qsizetype, qsizetype>>& pairs);

// The sizes counted at least 40 times.
QMap<double, qsizetype> frequentEntries(const QMap<double, qsizetype>& counts);

// The rules of kind exactly "dont" first, each group in its order.
void sortRulesDontFirst(QList<BrandGuide::Rule>& rules);

// A share as whole percent, truncated, without the sign: 0.29 gives 29,
// 0.555 gives 55.
QString wholePercent(double share);

// Name, space, hex, and "(min 25%, max 40% of the layout)" of the shares
// set (whole percentages, truncated).
QString colorLine(const BrandGuide::Color& color);

// The colour lines of the guide's first 14 colours of exactly `role`,
// joined with ", "; empty without one.
QString colorLines(const QString& role, const BrandGuide& guide);

} // namespace tarnwick::BrandCheck
