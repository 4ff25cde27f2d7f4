#pragma once

#include "checks/brand/BrandGuide.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The model's answer on a brand book's logo, grid and layout pages, taken
// into a guide only where the pages' text backs it. Pure; never fails.
namespace tarnwick::BrandAnalyzer {

// One of "top-left", "top-right", "bottom-left", "bottom-right" and
// "centre" that the answer's position names (lower case, "center" as
// "centre", spaces as dashes; of several, the one named first) when the
// lower-cased text holds one of its English, Czech or Russian words, found
// inside longer words too ("centred"); none otherwise.
std::optional<QString> logoPosition(const QString& position, const QString& text);

// `guide` with its layout rules read from the answer: each number taken
// only when above 0 and stated by `text` (NumberEvidence), the logo name
// only when the text holds it, positions through logoPosition, the grid
// within 2–60 columns and 2–80 rows, corner radii only smallest first; a
// member of another kind is skipped, and no field is ever cleared. The
// clear space also leaves its note ("Clear space: 8 mm") every time it is
// read, a pixel minimum fills an absent minLogoWidthPx, the edge ratio
// follows from edge squares over known columns, and a clear space in
// percent of the logo width becomes clearSpaceRatio. The result always has
// layout rules, perhaps all absent.
BrandGuide applyLayout(const QJsonObject& answer, const QString& text, BrandGuide guide);

} // namespace tarnwick::BrandAnalyzer
