#pragma once

#include "checks/brand/BrandGuide.h"

#include <QColor>
#include <QString>

#include <optional>

// The small pieces the sections of the guide card are made of: the titles
// of rule topics and typeface roles, the colour a hex code stands for, a
// colour's share limits and the texts of its row. Localised where they are
// fixed words (phrases with values as one text, marked in the
// pseudo-language); what the guide holds is shown as stored. Any thread.
namespace tarnwick::BrandCardPieces {

// "Colour", "Typography", "Logo", "Layout", "Imagery" for the keys
// "colour", "type", "logo", "layout", "imagery" (exact case); "Other" for
// any other key.
QString topicTitle(const QString& topic);
// "Headlines", "Subheads", "Body", "Captions", "UI", "Accent", "Fallback"
// for their keys (exact case); any other role capitalised word by word
// ("pull quote" → "Pull Quote").
QString roleTitle(const QString& role);
// A rule topic group's label: "Colour · 4".
QString rulesGroupLabel(const QString& topic, qsizetype count);

// Whether a rule is a don't: only the exact kind "dont" is; "Dont",
// "don't" and anything else count as a do.
bool isDont(const BrandGuide::Rule& rule);
// Every do before every don't, each kind in its stored order.
QList<BrandGuide::Rule> dosFirst(const QList<BrandGuide::Rule>& rules);

// The colour of a hex code: one leading "#" dropped, the rest read as one
// unsigned 32-bit base-16 number whose low three bytes are red, green and
// blue (the top byte ignored, a three-digit code not expanded: "#FA0" is
// red 0, green 15, blue 160); opaque sRGB. Anything that is no such number
// (empty, another character, more than 32 bits) is black.
QColor colorFromHex(const QString& hex);

// The share limits as whole percentages cut toward zero ("≥ 33%",
// "≤ 40%", "20–40%"); none without limits. A limit that is no finite
// number, or whose percentage is beyond a whole number's reach, counts as
// absent. The product is taken as written: 0.29 is 29, not the 28.99…
// that binary fractions make of it.
std::optional<QString> shareText(const BrandGuide::Color& color);

// How a fraction becomes a whole percentage: cut toward zero, or rounded
// to the nearest with halves away from zero.
enum class PercentRounding { truncated, nearest };
// The percentage of a fraction as a whole number; none when the fraction is
// no finite number or its percentage is beyond an int's reach. The product
// is taken as written: 0.29 is 29 and 0.285 rounds to 29, not what the
// binary fractions' 28.99… and 28.49… would make of them.
std::optional<qint64> wholePercent(double fraction, PercentRounding rounding);

// A colour row's title: the name, else the Pantone name, else the hex.
QString colourTitle(const BrandGuide::Color& color);
// The row's second line: the hex and, with limits, " · " and their text;
// shown large or with limits only, none otherwise.
std::optional<QString> colourDetail(const BrandGuide::Color& color, bool large);
// The row's tool tip: the colour's codes (Pantone, CMYK, hex), then " · "
// and the role when set, then " · " and "20–40% of a layout" with limits.
QString colourToolTip(const BrandGuide::Color& color);
// The tints group's label: "3 tints and special colours — on palette, not
// for leading".
QString tintsLabel(qsizetype count);

} // namespace tarnwick::BrandCardPieces
