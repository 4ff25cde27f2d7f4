#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QString>

#include <optional>

// Colour values as brand books write them in text (hex codes, RGB triples,
// CMYK percentages, Pantone names), and their grouping into guide colours.
// Pure functions of their arguments, callable from any thread; none fails:
// a text without values gives empty results.
namespace tarnwick::BrandImport {

// One colour value found in a text. Exactly the member of its kind is set.
struct Spec {
    enum class Kind { srgb, cmyk, pantone };

    Kind kind = Kind::srgb;
    qsizetype location = 0;  // where the match starts, in UTF-16 units
    std::optional<QString> hex;          // srgb: "#" and six upper-case digits
    std::optional<QList<qint64>> cmyk;   // cmyk: C, M, Y, K, each 0-100
    std::optional<QString> pantone;      // pantone: "PANTONE " and the name upper-cased

    friend bool operator==(const Spec&, const Spec&) = default;
};

// Every hex, RGB, CMYK (in a row or lettered) and Pantone value of `text`,
// by location; at one location in that order of kinds. RGB numbers above
// 255 and CMYK ones above 100 are no value.
QList<Spec> specs(const QString& text);

// Recognised text mended where an ink letter is followed by the letter O
// read for a zero, and with each ink letter joined to its number:
// "C: 0 % M: 100 % Y: O K: 0" reads as "C0 M100 Y0 K0".
QString cleanOCR(const QString& text);

// Whether the line holding the value has fewer than 8 words of two letters
// or more once values and colour words are taken out: a swatch's line, not
// prose.
bool isSwatchLine(const Spec& spec, const QString& text);
// The values on swatch lines, in their order.
QList<Spec> swatchSpecs(const QList<Spec>& specs, const QString& text);

// Values ordered by location grouped into colours: a value joins the open
// group when it is of a kind the group lacks and stands at most `window`
// units after the value before it (in a text that lists Pantone names
// first, each Pantone name starts a colour); a repeated value changes
// nothing. A group without hex and CMYK gives nothing, nor one whose hex
// (or the hex of its CMYK) an earlier colour has. The colours have an empty
// name and no role.
QList<BrandGuide::Color> colors(const QList<Spec>& specs, qsizetype window);

// The colour with `role` set (none clears it) and named by its Pantone
// name, else "Brand " and the plain word of its hex ("Brand blue"); a hex
// that reads as no number keeps the name it had.
BrandGuide::Color withRole(BrandGuide::Color color, const std::optional<QString>& role);
QList<BrandGuide::Color> named(const QList<BrandGuide::Color>& colors, const std::optional<QString>& role);

} // namespace tarnwick::BrandImport
