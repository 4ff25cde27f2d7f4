#pragma once

#include "checks/brand/BookPages.h"
#include "checks/brand/BrandGuide.h"
#include "checks/brand/PrintedSwatches.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The colour stage of a brand book's analysis around the model's answer:
// codes of known colours completed from the swatches, the page digest the
// model reads, and the answer's swatch names turned into the guide's
// palette. Pure; never fails (a malformed answer counts as empty lists).
namespace tarnwick::BrandAnalyzer {

// The colour with its own CMYK and Pantone, else those of the first swatch
// of the same hex (compared in upper case).
BrandGuide::Color fillCodes(const BrandGuide::Color& color, const QList<Swatch>& swatches);
QList<BrandGuide::Color> fillCodes(const QList<BrandGuide::Color>& colors, const QList<Swatch>& swatches);

// One block a page with swatches or colour words: "[doc pN] ", the first
// 400 characters of its compacted text without colour-code lines (900
// without swatches), its swatch names once each (over 16: six and "… N
// more") and those marked as main colours. Blocks ranked by colour words
// plus swatches, taken while the total stays below 16,000 characters (a
// block that does not fit is passed over), joined in page order.
QString colorPagesText(const QList<Page>& pages, const QList<Swatch>& swatches);

// The swatches the answer names under `key`, in its order, once each: a
// name's letter key (3 characters or more) equal to a swatch's (a main
// colour first), else the longest swatch key of more than 3 characters that
// ends it ("Pantone 286 Brand Blue" finds Brand Blue).
QList<Swatch> pickSwatches(const QString& key, const QJsonObject& answer, const QList<Swatch>& swatches);

// Appends the swatch's colour with `role`, named by the swatch when it has
// a name, unless the list holds its hex (exact text).
void addColor(const Swatch& swatch, const QString& role, QList<BrandGuide::Color>& colors);

// `guide` with the palette the answer picks: primaries, then secondaries
// not also picked as text (unless primary), then text colours, then every
// other swatch of the book as "tint" when its first word is a word of a
// picked name, else "other"; each hex once, the first role to reach it
// winning; nameless colours named by Pantone or "Brand " and the colour
// word. Without a primary or secondary pick the guide is returned as it
// was.
BrandGuide applyColors(const QJsonObject& answer, const QList<Swatch>& swatches, BrandGuide guide);

} // namespace tarnwick::BrandAnalyzer
