#pragma once

#include "checks/brand/BrandGuide.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The model's dos and don'ts of a brand book, and the shares of the layout
// the brand's colours may or must cover, taken into a guide where the
// pages' text backs them. Pure; never fails.
namespace tarnwick::BrandAnalyzer {

// `guide` with the answer's rules added, then colour shares read from the
// text's own percentage sentences, then the answer's share rules.
//
// Rules: the dos and then the don'ts of "colour", "type", "logo", "layout"
// and "imagery" in that order, trimmed; fewer than 4 characters, or a text
// the guide already holds in any letter case, is skipped; a rule that names
// the logo, a margin, grid or columns, or photos and illustrations goes to
// that topic whatever section it came in. Existing rules stay.
//
// Shares from the text: a primary, secondary or text colour of at least 4
// characters with no share yet, named in the text before "at least 30 %"
// (or "at most …") within 50 characters; never when those characters hold
// a word of another colour's name.
//
// Share rules: each names a colour by its last word, which the text must
// hold, and goes to the first share colour with the same letter key, else
// one whose key ends the other's (an empty key matches nothing); each
// percentage (fractions up to 1 read as such) only when the text states
// it, the maximum only above the minimum. They replace earlier shares.
BrandGuide applyRules(const QJsonObject& answer, const QString& text, BrandGuide guide);

// The text's own share sentences alone, as applyRules reads them.
BrandGuide applySharesFromText(const QString& text, BrandGuide guide);

// The number before the "%" that ends the first match of `pattern` in
// `text` (one or two digits, one decimal with a point or comma); none
// without a match, when the lower-cased match holds one of `excluding`, or
// when the number does not read whole.
std::optional<double> percent(const QString& pattern, const QString& text, const QStringList& excluding);

// Lower case, only letters and numbers kept.
QString letterKey(const QString& text);

} // namespace tarnwick::BrandAnalyzer
