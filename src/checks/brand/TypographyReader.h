#pragma once

#include "checks/brand/BrandGuide.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The model's answer on a brand book's typography, taken into a guide
// where the book backs it. Pure; never fails.
namespace tarnwick::BrandAnalyzer {

// `guide` with the typefaces of the answer whose family the fonts found
// (typefaceNames) or the text confirm, a weight attached where the text
// confirms the longer name ("Acme Font" + "Light" as "Acme Light"); each
// role and family once, a priority below 2 (or absent, or beyond the
// integer range) as 1, fallbacks at 2. A role the text ties to a family
// (typefaceRoles) holds that family alone; a face whose usage forbids it
// goes to forbiddenFonts instead; an alternative that is also a fallback
// is dropped; plain usages ("Primary") are dropped; the faces sort by role
// (headline, subhead, body, caption, ui, accent, fallback, then the rest)
// and priority. When a face remains they become the typography and fonts,
// and the type rules take the size ratios (percentRange) and the answer's
// capitals, italic and case words the text speaks of; a text setting
// headlines in capitals makes allCaps "headlines". When none remains only
// forbiddenFonts may have grown.
BrandGuide applyTypography(const QJsonObject& answer, const QStringList& fontsFound, const QString& text,
                           BrandGuide guide);

} // namespace tarnwick::BrandAnalyzer
