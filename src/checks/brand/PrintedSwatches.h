#pragma once

#include "checks/brand/BookPages.h"
#include "checks/brand/BrandGuide.h"
#include "checks/brand/ColourSpecs.h"
#include "platform/text/IcuRegex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The colour swatches a brand-book page prints: each a label and one or
// more codes (hex, RGB, CMYK, Pantone) beside or under it. Pure functions
// of the page's text; any thread; nothing fails. Offsets and distances are
// UTF-16 units; label lengths user-perceived characters.
namespace tarnwick::BrandAnalyzer {

struct Swatch {
    QString name;  // the printed label; may be empty
    // `hex` always set, `name` the swatch's, `cmyk` and `pantone` when
    // printed, nothing else.
    BrandGuide::Color color;
    QString page;  // "<doc> p<number>"
    bool main = false;  // the line above the label calls it a main colour

    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// The page's swatches in the order their values stand. Values on swatch
// lines (BrandImport::swatchSpecs), with the slash and bare-hex values on a
// page that speaks of CMYK, RGB or hex codes, are grouped while each is of
// a notation (hex, rgb, cmyk, pantone) the group lacks, at most 160 units
// after the group's last value, and on its line or with nothing but values
// and colour words before it on its own. A group with a hex or CMYK is a
// swatch (its hex from the CMYK when none is printed), labelled by the text
// before it on its line (after the previous group), else by the nearest
// line above that is no value line (empty when longer than 40 characters
// or without a letter).
QList<Swatch> swatches(const Page& page);

// The values written with slashes (C/M/Y/K up to 100, R/G/B up to 255,
// never inside a longer chain of numbers, a date or a version) and lines of
// six hex digits holding a letter A-F, in that order of readers.
QList<BrandImport::Spec> extraSpecs(const QString& text);
// The two slash readers extraSpecs runs, each appending to `into`.
void collectCMYK(const IcuRegex& pattern, const QString& text, QList<BrandImport::Spec>& into);
void collectRGB(const IcuRegex& pattern, const QString& text, QList<BrandImport::Spec>& into);

// Whether a letter stands before the value on its line once values and
// colour words are taken out.
bool hasWordsBefore(const BrandImport::Spec& spec, const QString& text);
// The label before the group's first value on its line, starting no
// earlier than `from`: values, numbers and colour words taken out, blanks
// folded, " :–-|,;()" trimmed; 2 to 40 characters with a letter, else none.
std::optional<QString> labelBefore(const QList<BrandImport::Spec>& group, std::optional<qsizetype> from,
                                   const QString& text);
// The index of the line holding `offset`, the lines taken as joined by one
// separator each; the last line past the end, 0 without lines.
qsizetype lineIndex(qsizetype offset, const QStringList& lines);

} // namespace tarnwick::BrandAnalyzer
