/*
 * Turns a guide's layout rules into the finished sentences of the card. layoutLines() calls one
 * helper per topic; each returns a line, or nothing when its values are absent or cannot be shown,
 * and the lines that exist are collected in a fixed order. The helpers share no state and read
 * just the rules passed to them, so each can be changed without touching the others.
 */
#include "ui/brand/BrandLayoutLines.h"

#include "checks/brand/NumberEvidence.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandCardPieces.h"

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCardPieces {
namespace {

using BrandAnalyzer::numberText;


// Collects phrases first and adds the name last, so a logo with a name but no rule to state gives
// no line.
std::optional<QString> logoLine(const BrandGuide::LayoutRules& layout)
{
    QStringList phrases;
    if (layout.logoClearSpace) {
        // wholePercent() may give no number, and then the phrase is skipped while the rest of the
        // line stays.
        if (const std::optional<qint64> percent = wholePercent(*layout.logoClearSpace, PercentRounding::truncated))
            phrases.append(localized(u"clear space %1% of its width"_s).arg(QString::number(*percent)));
    }
    if (layout.logoMinPx) {
        const QString pixels = QString::number(*layout.logoMinPx);
        phrases.append(layout.logoMinMM
                           ? localized(u"min %1 px / %2 mm"_s).arg(pixels, numberText(*layout.logoMinMM))
                           : localized(u"min %1 px"_s).arg(pixels));
    }
    if (layout.logoPositions && !layout.logoPositions->isEmpty())
        phrases.append(layout.logoPositions->join(u", "_s));
    // Comparing the optional itself covers the absent case: an empty optional is not equal to 1.
    if (layout.maxLogosPerView == 1)
        phrases.append(localized(u"one per view"_s));
    if (phrases.isEmpty())
        return std::nullopt;
    const QString name = layout.logoName.value_or(localized(u"Logo"_s));
    // Both values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls a "%2" inside the guide's own logo name would be taken for a marker.
    return pseudoMarked(localized(u"%1: %2"_s).arg(name, phrases.join(u" · "_s)));
}

std::optional<QString> marginLine(const BrandGuide::LayoutRules& layout)
{
    // Both values are needed here. Squares without a column count fall through to the edge ratio
    // below, and when both are there the ratio is not looked at.
    if (layout.edgeGridSquares && layout.gridColumns) {
        const QString columns = QString::number(*layout.gridColumns);
        const QString grid =
            layout.gridRows ? localized(u"%1×%2"_s).arg(columns, QString::number(*layout.gridRows)) : columns;
        const QString squares = numberText(*layout.edgeGridSquares);
        // The test is on the number itself, so 1 takes the singular and 0.5 or 2 the plural. The
        // text stays a template until the arg() call below fills it.
        const QString margin = *layout.edgeGridSquares == 1 ? localized(u"Margin: %1 grid square — grid %2"_s)
                                                            : localized(u"Margin: %1 grid squares — grid %2"_s);
        return pseudoMarked(margin.arg(squares, grid));
    }
    if (!layout.edgeRatio)
        return std::nullopt;
    const std::optional<qint64> percent = wholePercent(*layout.edgeRatio, PercentRounding::nearest);
    if (!percent)
        return std::nullopt;
    return pseudoMarked(localized(u"Margin: %1% of the width"_s).arg(QString::number(*percent)));
}

// An absent list and an empty one are treated alike, so the heading never stands without a grid
// behind it.
std::optional<QString> gridsLine(const BrandGuide::LayoutRules& layout)
{
    if (!layout.digitalColumns || layout.digitalColumns->isEmpty())
        return std::nullopt;
    QStringList grids;
    for (const qint64 columns : *layout.digitalColumns)
        grids.append(countPhrase(columns, u"column"_s, u"columns"_s));
    return pseudoMarked(localized(u"Digital grids: %1"_s).arg(grids.join(u", "_s)));
}

std::optional<QString> cornerLine(const BrandGuide::LayoutRules& layout)
{
    // The size check comes before at(0) and at(1), which need both elements to exist.
    if (!layout.cornerRadiusPx || layout.cornerRadiusPx->size() != 2)
        return std::nullopt;
    return pseudoMarked(localized(u"Corner radius %1–%2 px"_s)
                      .arg(numberText(layout.cornerRadiusPx->at(0)), numberText(layout.cornerRadiusPx->at(1))));
}

} // namespace

std::optional<QStringList> layoutLines(const BrandGuide& guide)
{
    if (!guide.layout)
        return std::nullopt;
    QStringList lines;
    // The order of this list is the order of the lines on the card. The four results are all built
    // before the loop starts.
    for (const auto& line : {logoLine(*guide.layout), marginLine(*guide.layout), gridsLine(*guide.layout),
                             cornerLine(*guide.layout)}) {
        if (line)
            lines.append(*line);
    }
    return lines;
}

} // namespace tarnwick::BrandCardPieces
