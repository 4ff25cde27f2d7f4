/*
 * Turns the text of a brand-book page into swatches by finding colour values, grouping those that
 * describe one colour and looking for a label near each group. Values come from the general search
 * and, on pages that speak of colour codes, from extra readers for slashes and bare hex lines;
 * they are sorted by location because grouping compares each value only with the group before it.
 * Each group then becomes one swatch, or none when it gives no colour. Locations are offsets into
 * the same unmodified page text throughout, so that text must not be altered between the steps.
 */
#include "checks/brand/PrintedSwatches.h"

#include "checks/brand/LineOfText.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

using BrandImport::Spec;

enum class Notation { hex, rgb, cmyk, pantone };

// An srgb value may have been printed as hex or as RGB numbers, and the Spec does not say which.
// The four characters at its location decide: "#" or "hex" in either case means hex, anything else
// rgb.
Notation notationOf(const Spec& spec, const QString& text)
{
    switch (spec.kind) {
    case Spec::Kind::cmyk: return Notation::cmyk;
    case Spec::Kind::pantone: return Notation::pantone;
    case Spec::Kind::srgb: break;
    }
    const QString start = text.mid(spec.location, 4).toLower();
    return start.startsWith(u'#') || start.startsWith(u"hex"_s) ? Notation::hex : Notation::rgb;
}

bool holdsLetter(const QString& text)
{
    return std::ranges::any_of(text, [](QChar character) { return character.isLetter(); });
}

// The groups of the match that read as decimal integers.
QList<qint64> numbersOf(const IcuRegex::Match& match)
{
    QList<qint64> numbers;
    // Group 0 is the whole match, so the numbers start at group 1. A group that is no integer is
    // left out, which makes the callers' check for exactly three or four numbers reject the match.
    for (qsizetype group = 1; group < match.groups.size(); ++group) {
        bool read = false;
        const int value = match.groups[group].toInt(&read);
        if (read)
            numbers.append(value);
    }
    return numbers;
}

// The values of the page that stand on swatch lines, by location.
QList<Spec> swatchValues(const QString& text)
{
    // Slashed numbers and bare hex lines are too ambiguous to be read on every page, so they are
    // looked for only where a colour word, a "#" code or a "#" alone on its line appears.
    static const IcuRegex trigger(uR"((?i)\bcmyk\b|\brgb\b|#[0-9a-f]{6}|(?m)^\s*#\s*$)"_s);
    QList<Spec> values = BrandImport::specs(text);
    if (trigger.matches(text)) {
        // A copy, so that extras are compared with the general search's values only and not with
        // extras appended during the loop.
        const QList<Spec> found = values;
        for (const Spec& extra : extraSpecs(text)) {
            // A value the search found just before says the same.
            const bool repeated = std::ranges::any_of(found, [&](const Spec& spec) {
                // The general search may locate a value at its colour word and the extra reader at
                // its first digit. With a CMYK value found at 100, an extra one at 105 is dropped
                // as the same, while one at 113 is kept.
                return spec.kind == extra.kind && extra.location - spec.location >= 0 &&
                       extra.location - spec.location <= 12;
            });
            if (!repeated)
                values.append(extra);
        }
        // The extras stand at the end of the list by now. Grouping measures the distance from the
        // previous value, so the list has to be back in page order first.
        std::ranges::stable_sort(values, {}, &Spec::location);
    }
    return BrandImport::swatchSpecs(values, text);
}

// Walks the values once and either adds each to the latest group or opens a new one; earlier
// groups are never reopened. With a hex at 10, a CMYK at 40 and another hex at 60 on one line, the
// first two form a group and the second hex starts the next, since its notation is already taken.
QList<QList<Spec>> grouped(const QList<Spec>& values, const QString& text)
{
    QList<QList<Spec>> groups;
    for (const Spec& value : values) {
        if (!groups.isEmpty()) {
            QList<Spec>& group = groups.back();
            const Spec& last = group.back();
            const Notation notation = notationOf(value, text);
            const bool newNotation = std::ranges::none_of(
                group, [&](const Spec& member) { return notationOf(member, text) == notation; });
            const bool sameLine = BrandImport::lineAround(text, value.location).start ==
                                  BrandImport::lineAround(text, last.location).start;
            // On a later line the value may join only if no other words precede it there, because
            // such words are probably the label of the next swatch.
            if (newNotation && value.location - last.location <= 160 &&
                (sameLine || !hasWordsBefore(value, text))) {
                group.append(value);
                continue;
            }
        }
        groups.append({value});
    }
    return groups;
}

// The label from the lines above the group's first value, and whether the
// line above that label calls it a main colour.
std::pair<QString, bool> labelAbove(const QList<Spec>& group, const QString& text)
{
    // Tested against the lower-cased line, so the pattern needs lower-case letters only. The last
    // branch takes lines that open with three or more numbers, such as "255 0 51".
    static const IcuRegex valueLine(
        uR"(cmyk|rgb|hex|pantone|#[0-9a-f]{6}|^\s*[cmyk]\s*[:=]?\s*\d|^\s*\d+([-/ ,]\s*\d+){2,})"_s);
    const QStringList lines = text.split(u'\n');
    for (qsizetype index = lineIndex(group.front().location, lines) - 1; index >= 0; --index) {
        const QString line = trimmedOfSpacesAndTabs(lines[index]);
        // Blank lines and lines of other codes are passed over, so a label is still found above a
        // stack of values.
        if (line.isEmpty() || valueLine.matches(line.toLower()))
            continue;
        const QString above = index > 0 ? lines[index - 1].toLower() : QString();
        const bool main = index > 0 && (above.contains(u"main colour"_s) || above.contains(u"main color"_s) ||
                                        above.contains(u"основн"_s));
        // The first line that is neither blank nor a value line ends the search, even when it is
        // unfit as a label. A paragraph above the codes thus gives an empty name rather than a
        // label taken from further up.
        if (characterCount(line) > 40 || !holdsLetter(line))
            return {QString(), main};
        return {trimmedOf(line, u":–- "), main};
    }
    return {QString(), false};
}

} // namespace

QList<Swatch> swatches(const Page& page)
{
    const QString& text = page.text;
    QList<Swatch> found;
    std::optional<qsizetype> bound;
    for (const QList<Spec>& group : grouped(swatchValues(text), text)) {
        const std::optional<qsizetype> from = bound;
        // Moved on before the group can be skipped below, so a group without a colour still limits
        // how far back the next label may reach.
        bound = group.back().location + 1;
        std::optional<QString> hex;
        std::optional<QList<qint64>> cmyk;
        std::optional<QString> pantone;
        for (const Spec& value : group) {
            if (value.kind == Spec::Kind::srgb && notationOf(value, text) == Notation::hex && !hex)
                hex = value.hex;
            if (value.kind == Spec::Kind::cmyk && !cmyk)
                cmyk = value.cmyk;
            if (value.kind == Spec::Kind::pantone && !pantone)
                pantone = value.pantone;
        }
        // A printed hex takes precedence over one worked out from RGB numbers, whichever comes
        // first in the group.
        if (!hex) {
            const auto rgb = std::ranges::find(group, Spec::Kind::srgb, &Spec::kind);
            if (rgb != group.end())
                hex = rgb->hex;
        }
        // A Pantone name alone gives no colour to show, so such a group makes no swatch. This
        // check also guarantees that the CMYK is there when it is dereferenced below.
        if (!hex && !cmyk)
            continue;
        Swatch swatch;
        // Text on the value's own line wins over the lines above. Only the search above can mark a
        // main colour, so a swatch labelled on its line keeps false.
        if (const std::optional<QString> label = labelBefore(group, from, text))
            swatch.name = *label;
        else
            std::tie(swatch.name, swatch.main) = labelAbove(group, text);
        swatch.color.hex = hex ? *hex : BrandGuide::hex(*cmyk);
        swatch.color.name = swatch.name;
        swatch.color.cmyk = cmyk;
        swatch.color.pantone = pantone;
        swatch.page = page.doc + u" p"_s + QString::number(page.number);
        found.append(std::move(swatch));
    }
    return found;
}

void collectCMYK(const IcuRegex& pattern, const QString& text, QList<Spec>& into)
{
    for (const IcuRegex::Match& match : pattern.allMatches(text)) {
        const QList<qint64> numbers = numbersOf(match);
        // The patterns allow up to three digits, so the range is checked here: "0/100/100/0" is
        // taken, "0/100/120/0" is not.
        if (numbers.size() == 4 && std::ranges::all_of(numbers, [](qint64 value) { return value <= 100; }))
            into.append({Spec::Kind::cmyk, match.start, std::nullopt, numbers, std::nullopt});
    }
}

void collectRGB(const IcuRegex& pattern, const QString& text, QList<Spec>& into)
{
    for (const IcuRegex::Match& match : pattern.allMatches(text)) {
        const QList<qint64> numbers = numbersOf(match);
        // "255/0/51" becomes "#FF0033"; a part above 255 rejects the whole match, which also keeps
        // each part within two hex digits.
        if (numbers.size() == 3 && std::ranges::all_of(numbers, [](qint64 value) { return value <= 255; }))
            into.append({Spec::Kind::srgb, match.start,
                         QString::asprintf("#%02X%02X%02X", int(numbers[0]), int(numbers[1]), int(numbers[2])),
                         std::nullopt, std::nullopt});
    }
}

QList<Spec> extraSpecs(const QString& text)
{
    // The lookarounds keep each pattern from matching part of a longer chain. "10/20/30/40" is
    // read as CMYK but not as an RGB "10/20/30", and "12/05/2024" fails because a digit follows
    // the third group.
    static const IcuRegex cmykSlashes(uR"((?<![\d/.,])(\d{1,3})/(\d{1,3})/(\d{1,3})/(\d{1,3})(?![\d/]))"_s);
    static const IcuRegex rgbSlashes(uR"((?<![\d/.,])(\d{1,3})/(\d{1,3})/(\d{1,3})(?![\d/]))"_s);
    static const IcuRegex hexLine(uR"((?m)^\s*([0-9A-Fa-f]{6})\s*$)"_s);
    QList<Spec> found;
    collectCMYK(cmykSlashes, text, found);
    collectRGB(rgbSlashes, text, found);
    hexLine.visitMatches(text, [&](const QList<IcuRegex::Range>& ranges) {
        const QString digits = text.sliced(ranges[1].start, ranges[1].length);
        // Six decimal digits alone are a number, not a colour.
        if (std::ranges::any_of(digits, [](QChar digit) { return !digit.isDigit(); }))
            found.append({Spec::Kind::srgb, ranges[1].start, u'#' + digits.toUpper(), std::nullopt, std::nullopt});
    });
    return found;
}

bool hasWordsBefore(const Spec& spec, const QString& text)
{
    static const IcuRegex valuesAndWords(
        uR"((?i)#?[0-9a-f]{6}\b|\d+(?:[/\-.,:]\d+)*\s*%?|\b(cmyk|rgb|html|hex|pantone|ral|[cmyk])\b)"_s);
    const qsizetype start = BrandImport::lineAround(text, spec.location).start;
    // A value that opens its line has nothing before it, and the slice below needs a positive
    // length.
    if (start >= spec.location)
        return false;
    // What is left decides: "RGB 255/0/0 " leaves no letter, while "Sky RGB 255/0/0 " leaves
    // "Sky".
    return holdsLetter(valuesAndWords.blankingMatches(text.sliced(start, spec.location - start)));
}

std::optional<QString> labelBefore(const QList<Spec>& group, std::optional<qsizetype> from, const QString& text)
{
    static const IcuRegex values(uR"(#?[0-9A-Fa-f]{6}\b|\d+(?:[/\-.,:]\d+)*\s*%?)"_s);
    static const IcuRegex colourWords(uR"((?i)\b(cmyk|rgb|html|hex|pantone|ral|[cmyk])\b[:.]?)"_s);
    static const IcuRegex blanks(uR"(\s+)"_s);
    if (group.isEmpty())
        return std::nullopt;
    const qsizetype location = std::min(group.front().location, text.size());
    qsizetype start = BrandImport::lineAround(text, location).start;
    // Keeps the previous swatch on the same line out of this label. In "Red #E30613 Blue #0047BB"
    // the second group starts reading at 5, one past the first "#"; the "#" is optional in the
    // value pattern, so "E30613" is still removed and "Blue" remains.
    if (from && *from > start)
        start = *from;
    if (start >= location)
        return std::nullopt;
    // Values go first, then colour words, then runs of blanks are folded: "Sky Blue  CMYK: " ends
    // as "Sky Blue".
    const QString label = trimmedOf(
        blanks.replaceAll(colourWords.blankingMatches(values.blankingMatches(text.sliced(start, location - start))),
                          u" "_s),
        u" :–-|,;()");
    const qsizetype length = characterCount(label);
    if (length < 2 || length > 40 || !holdsLetter(label))
        return std::nullopt;
    return label;
}

qsizetype lineIndex(qsizetype offset, const QStringList& lines)
{
    qsizetype end = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        end += lines[index].size() + 1;
        if (end > offset)
            return index;
    }
    return std::max<qsizetype>(lines.size() - 1, 0);
}

} // namespace tarnwick::BrandAnalyzer
