#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/preflight/PreflightReport.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The local model's answer about a layout as brand findings: what the eye
// sees of the logo, contrast, effects, text boxes and hierarchy, weighed
// against the guide's logo rules and its own rules, and the good points.
// Every finding but the closing summary carries the note "Seen by the
// model — check it". Pure; any thread.
namespace tarnwick::BrandCheck {

// What the model's own texts (a position, a good point) may bring into a
// finding, in UTF-16 units: an answer is not the guide's to fill a report.
inline constexpr qsizetype kModelTextLength = 400;

// The items of an answer object of the review schema, in the order logo
// (position, clear space, dark background, count, else a pass; or no logo
// visible where the guide has one), contrast, effects, boxes, hierarchy,
// then a pass summary unless a warning or failure came before. A member
// missing or of another kind reports nothing or takes its default.
QList<Preflight::Item> reviewFindings(const QJsonObject& answer, const BrandGuide& guide);

// The text of the first guide rule, in order, whose lower-cased text holds
// one of `keywords` (lower case); none without.
std::optional<QString> guideRule(const QList<QString>& keywords, const BrandGuide& guide);

// "clear space 50% of the logo width" for 0.5: the hundredfold truncated.
QString clearSpaceText(double ratio);

} // namespace tarnwick::BrandCheck
