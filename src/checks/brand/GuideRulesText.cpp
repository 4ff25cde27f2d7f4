/*
 * Condenses a brand guide into the text block that heads the model's prompt, and makes the reduced
 * picture. Each file-local helper turns one part of the guide into a line, or gives nothing when
 * the guide has no data for it; the prompt builder then joins what came back in a fixed order,
 * with the free-form rules last. Nothing is kept between calls and the guide is only read.
 */
#include "checks/brand/GuideRulesText.h"

#include "checks/brand/NumberEvidence.h"
#include "checks/brand/TextFunctions.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// The rules a prompt carries; a guide's full list would crowd out the
// measured results and the picture's context.
constexpr qsizetype kMostRules = 18;

std::optional<QString> typefacesLine(const BrandGuide& guide)
{
    if (!guide.typography || guide.typography->isEmpty())
        return std::nullopt;
    // Each face reads as role, family and, if given, its usage in brackets, such as "Headline Sans
    // (titles)".
    QList<QString> faces;
    for (const BrandGuide::Typeface& face : *guide.typography) {
        QString text = face.role + u' ' + face.family;
        if (face.usage)
            text += u" ("_s + *face.usage + u')';
        faces.append(text);
    }
    return u"Typefaces: "_s + faces.join(u"; "_s);
}

std::optional<QString> typeRulesLine(const BrandGuide& guide)
{
    if (!guide.typeRules)
        return std::nullopt;
    const BrandGuide::TypeRules& rules = *guide.typeRules;
    QList<QString> parts;
    if (rules.textCase)
        parts.append(*rules.textCase + u" case"_s);
    if (rules.allCaps == u"avoid"_s)
        parts.append(u"no ALL CAPS"_s);
    if (rules.italic == u"avoid"_s)
        parts.append(u"no italics"_s);
    // The range needs both bounds, so a list with fewer than two entries is left out and at(1)
    // stays within the list.
    if (rules.subheadOfHeadline && rules.subheadOfHeadline->size() >= 2)
        parts.append(u"subheads "_s + wholePercent(rules.subheadOfHeadline->at(0)) + u'–' +
                     wholePercent(rules.subheadOfHeadline->at(1)) + u"% of headline size"_s);
    if (parts.isEmpty())
        return std::nullopt;
    return u"Type rules: "_s + parts.join(u"; "_s);
}

std::optional<QString> logoLine(const BrandGuide& guide)
{
    if (!guide.layout)
        return std::nullopt;
    const BrandGuide::LayoutRules& layout = *guide.layout;
    QList<QString> parts;
    if (layout.logoClearSpace)
        parts.append(u"clear space "_s + wholePercent(*layout.logoClearSpace) + u"% of logo width"_s);
    if (layout.logoMinPx)
        parts.append(u"min "_s + QString::number(*layout.logoMinPx) + u" px"_s);
    // An empty list of positions counts as none; otherwise the line would carry a bare "positions:
    // ".
    if (layout.logoPositions && !layout.logoPositions->isEmpty())
        parts.append(u"positions: "_s + layout.logoPositions->join(u", "_s));
    // Just the limit of 1 has a wording here; a limit of 2, say, adds nothing to the prompt.
    if (layout.maxLogosPerView == 1)
        parts.append(u"one logo per view"_s);
    // A distance in grid squares means nothing without the number of columns, so both must be
    // present.
    if (layout.edgeGridSquares && layout.gridColumns)
        parts.append(BrandAnalyzer::numberText(*layout.edgeGridSquares) + u" grid square(s) from the edge (grid "_s +
                     QString::number(*layout.gridColumns) + u" columns)"_s);
    // Tested before the logo's name is added: a guide that gives the name alone yields no line.
    if (parts.isEmpty())
        return std::nullopt;
    QString line = u"Logo"_s;
    if (layout.logoName)
        line += u" ("_s + *layout.logoName + u')';
    return line + u": "_s + parts.join(u"; "_s);
}

std::optional<QString> rulesLine(const BrandGuide& guide)
{
    if (!guide.rules || guide.rules->isEmpty())
        return std::nullopt;
    // A copy, because the sort works in place and the guide is const. Sorting before the cut
    // matters: don'ts from the end of a long list would otherwise fall outside the first 18.
    QList<BrandGuide::Rule> rules = *guide.rules;
    sortRulesDontFirst(rules);
    QList<QString> lines;
    // QList::first needs a count within the list, hence the minimum: 25 rules give 18 lines, 5
    // rules give 5.
    for (const BrandGuide::Rule& rule : rules.first(std::min(kMostRules, rules.size())))
        lines.append(u"- "_s + rule.text);
    return u"Rules:\n"_s + lines.join(u'\n');
}

} // namespace

QString rulesText(const BrandGuide& guide)
{
    // The brand line is always there, so the text is never empty, even for a guide with a name
    // alone.
    QList<QString> lines{u"Brand: "_s + guide.name};
    const QList<std::pair<QString, QString>> roles{
        {u"primary"_s, u"Primary colours"_s},
        {u"secondary"_s, u"Secondary colours"_s},
        {u"text"_s, u"Text colours"_s},
    };
    for (const auto& [role, title] : roles) {
        // Checked first so that a role without colours leaves no title with nothing after it.
        if (!guide.colorsWithRole(role).isEmpty())
            lines.append(title + u": "_s + colorLines(role, guide));
    }
    for (const std::optional<QString>& line :
         {typefacesLine(guide), typeRulesLine(guide), logoLine(guide), rulesLine(guide)}) {
        if (line)
            lines.append(*line);
    }
    return lines.join(u'\n');
}

QImage scaled(const QImage& picture, double factor)
{
    if (picture.isNull())
        return {};
    // Truncation can reach 0, which would give an empty picture: 1000 × 3 at factor 0.25 comes to
    // 250 × 0.75, and the height is lifted from 0 to 1.
    const int width = std::max(1, int(picture.width() * factor));
    const int height = std::max(1, int(picture.height() * factor));
    // Smooth scaling averages neighbouring pixels; with premultiplied alpha the hidden colour of
    // transparent pixels does not bleed into the edges. The aspect ratio can be ignored as both
    // sides already come from one factor.
    return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tarnwick::BrandCheck
