#pragma once

#include "checks/brand/BrandGuide.h"

#include <QStringList>

#include <optional>

namespace tarnwick::BrandCardPieces {

// The guide's layout rules as the plain lines of the card's logo and
// layout section, in this order, each only when it has something to say;
// none when the guide has no layout rules, and an empty list when its rules
// give no line (the section is shown only for lines). Localised as one
// phrase per line with its values; the guide's own words (the logo's name,
// its positions) shown as stored.
// - The logo line: the logo's name ("Logo" without one), ": " and, joined
//   by " · ", the clear space ("clear space 25% of its width"), the least
//   size ("min 120 px", with " / 25 mm" when the millimetres are given as
//   well; millimetres alone say nothing), the positions joined by ", " and
//   "one per view" for at most one logo per view (any other count says
//   nothing).
// - The margin: with grid squares and a column count "Margin: 1.5 grid
//   squares — grid 12×8" ("1 grid square" for exactly one; the rows only
//   when given); else with an edge ratio "Margin: 5% of the width".
// - "Digital grids: 12 columns, 4 columns" ("1 column" for one).
// - "Corner radius 8–12 px" for exactly two radii; any other count says
//   nothing.
// Numbers are written whole when they are whole, else as C's "%g"
// (BrandAnalyzer::numberText). Percentages are whole: the clear space cut
// toward zero (0.259 is 25 %), the edge ratio rounded with halves away from
// zero (0.045 is 5 %). A fraction that is no finite number, or whose
// percentage is beyond an int's reach, has no percentage to show, so its
// phrase is left out as if it were absent: the clear space says nothing,
// and the edge ratio gives no margin line. Pure; any thread.
std::optional<QStringList> layoutLines(const BrandGuide& guide);

} // namespace tarnwick::BrandCardPieces
