/*
 * Finds sRGB, CMYK and Pantone values written in text and gathers neighbouring ones into brand
 * colours. specs runs one pattern after another and sorts the finds by place; colors depends on
 * that order, as it measures the gap from each value to the one before. In between, swatchSpecs
 * can drop values that stand in running prose, and named gives finished colours their role and
 * name. cleanOCR shifts positions, so it belongs before specs, and swatchSpecs needs the very text
 * that specs read.
 */
#include "checks/brand/ColourSpecs.h"

#include "checks/brand/LineOfText.h"
#include "media/images/ColourNames.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandImport {
namespace {

// A number the patterns took as one to three digits; -1 when it is none.
qint64 number(const QString& digits)
{
    bool read = false;
    const int value = digits.toInt(&read);
    return read ? value : -1;
}

// The numbers of groups 1 to `count`, when each is at most `most`.
std::optional<QList<qint64>> numbersUpTo(const IcuRegex::Match& match, int count, qint64 most)
{
    QList<qint64> numbers;
    for (int group = 1; group <= count; ++group) {
        const qint64 value = number(match.groups.value(group));
        // One number out of range drops the whole value, with no clamping: RGB 300, 0, 0 yields
        // nothing. An unreadable number arrives as -1 and is refused likewise.
        if (value < 0 || value > most)
            return std::nullopt;
        numbers.append(value);
    }
    return numbers;
}

Spec srgb(qsizetype location, const QString& hex)
{
    return {Spec::Kind::srgb, location, hex, std::nullopt, std::nullopt};
}

QString hexOf(const QList<qint64>& rgb)
{
    return QString::asprintf("#%02X%02X%02X", int(rgb[0]), int(rgb[1]), int(rgb[2]));
}

// What a colour group holds while the values are walked.
struct Group {
    std::optional<QString> hex;
    std::optional<QList<qint64>> cmyk;
    std::optional<QString> pantone;

    bool isEmpty() const { return !hex && !cmyk && !pantone; }
};

// Whether the group holds a value of the value's kind, and whether that is
// the same value.
bool holdsKind(const Group& group, const Spec& spec)
{
    switch (spec.kind) {
    case Spec::Kind::srgb: return group.hex.has_value();
    case Spec::Kind::cmyk: return group.cmyk.has_value();
    case Spec::Kind::pantone: return group.pantone.has_value();
    }
    return false;
}

bool repeats(const Group& group, const Spec& spec)
{
    switch (spec.kind) {
    case Spec::Kind::srgb: return group.hex == spec.hex;
    case Spec::Kind::cmyk: return group.cmyk == spec.cmyk;
    case Spec::Kind::pantone: return group.pantone == spec.pantone;
    }
    return false;
}

// Callers add a kind the group lacks or start from an empty group, so no value is overwritten.
void add(Group& group, const Spec& spec)
{
    switch (spec.kind) {
    case Spec::Kind::srgb: group.hex = spec.hex; break;
    case Spec::Kind::cmyk: group.cmyk = spec.cmyk; break;
    case Spec::Kind::pantone: group.pantone = spec.pantone; break;
    }
}

} // namespace

QList<Spec> specs(const QString& text)
{
    // Six digits count after a # or after the word hex, and land in group 1 or group 2
    // accordingly. The closing word boundary keeps eight digits from being read as six.
    static const IcuRegex hexValue(uR"(#\s?([0-9A-Fa-f]{6})\b|(?i)\bhex\s*[:#]?\s*([0-9A-Fa-f]{6})\b)"_s);
    static const IcuRegex rgbValue(
        uR"((?i)\bRGB\s*[:(]?\s*(\d{1,3})\s*[,/ \-–]\s*(\d{1,3})\s*[,/ \-–]\s*(\d{1,3}))"_s);
    static const IcuRegex cmykRow(uR"((?i)\bCMYK\s*[:(]?\s*(\d{1,3})\s*[,/ \-–]\s*(\d{1,3})\s*[,/ \-–]\s*(\d{1,3})\s*[,/ \-–]\s*(\d{1,3}))"_s);
    // Takes values with a letter before each number, such as C:0% M:100% Y:81% K:4%, in that ink
    // order only.
    static const IcuRegex cmykLetters(
        uR"((?i)\bC\s*[:=]?\s*(\d{1,3})\s*%?\s*[,/ ]?\s*M\s*[:=]?\s*(\d{1,3})\s*%?\s*[,/ ]?\s*Y\s*[:=]?\s*(\d{1,3})\s*%?\s*[,/ ]?\s*K\s*[:=]?\s*(\d{1,3})\s*%?)"_s);
    static const IcuRegex pantoneName(
        uR"((?i)\bpantone\s*®?\s*:?\s*(\d{2,4}\s?-?\s?(?:C|U|CP|XGC|TCX|TPX)?\b|(?:process\s+|warm\s+|cool\s+|reflex\s+)?(?:black|blue|red|yellow|green|orange|purple|violet|magenta|cyan|gray|grey)\s?\d*\s?-?\s?(?:C|U)\b))"_s);

    QList<Spec> found;
    for (const IcuRegex::Match& match : hexValue.allMatches(text)) {
        const QString digits = match.groups.value(1).isEmpty() ? match.groups.value(2) : match.groups.value(1);
        found.append(srgb(match.start, u'#' + digits.toUpper()));
    }
    for (const IcuRegex::Match& match : rgbValue.allMatches(text)) {
        if (const std::optional<QList<qint64>> rgb = numbersUpTo(match, 3, 255))
            found.append(srgb(match.start, hexOf(*rgb)));
    }
    for (const IcuRegex* pattern : {&cmykRow, &cmykLetters}) {
        for (const IcuRegex::Match& match : pattern->allMatches(text)) {
            if (std::optional<QList<qint64>> cmyk = numbersUpTo(match, 4, 100))
                found.append({Spec::Kind::cmyk, match.start, std::nullopt, std::move(cmyk), std::nullopt});
        }
    }
    for (const IcuRegex::Match& match : pantoneName.allMatches(text)) {
        // The pattern can take in a blank after the number, as in "Pantone 186 and", which must
        // not become part of the name. Upper case then makes "186 c" and "186 C" the same value
        // for repeats.
        const QString name = trimmedOfSpacesAndTabs(match.groups.value(1));
        if (!name.isEmpty())
            found.append({Spec::Kind::pantone, match.start, std::nullopt, std::nullopt, u"PANTONE "_s + name.toUpper()});
    }
    // Without this the list would be grouped by pattern, and the gaps in colors could be negative.
    std::ranges::stable_sort(found, {}, &Spec::location);
    return found;
}

QString cleanOCR(const QString& text)
{
    static const IcuRegex letterO(uR"((?i)\b([CMYK])\s*[:=]?\s*[O]\b)"_s);
    static const IcuRegex inkNumber(uR"((?i)\b([CMYK])\s*[:=]?\s*(\d{1,3})\s*%?)"_s);
    // The letter O must become 0 first, as the second pattern takes digits only: "C O M 100 Y 81 K
    // 4" ends as "C0 M100 Y81 K4 ".
    return inkNumber.replaceAll(letterO.replaceAll(text, u"$1 0"_s), u"$1$2 "_s);
}

// Counts the words left on the value's line once values and colour terms are blanked; eight or
// more mean prose. "Signal Red CMYK 0/100/81/4" leaves two and is a swatch line. Single letters do
// not count.
bool isSwatchLine(const Spec& spec, const QString& text)
{
    static const IcuRegex values(uR"(#?[0-9A-Fa-f]{6}\b|\d+(?:[/\-.,:]\d+)*\s*%?)"_s);
    static const IcuRegex colourWords(uR"((?i)\b(cmyk|rgb|html|hex|pantone|ral|[cmyk])\b)"_s);
    static const IcuRegex word(uR"(\p{L}+)"_s);
    const LineSpan line = lineAround(text, spec.location);
    const QString rest =
        colourWords.blankingMatches(values.blankingMatches(text.sliced(line.start, line.end - line.start)));
    qsizetype words = 0;
    for (const IcuRegex::Match& match : word.allMatches(rest))
        words += match.groups.value(0).size() >= 2 ? 1 : 0;
    return words < 8;
}

QList<Spec> swatchSpecs(const QList<Spec>& specs, const QString& text)
{
    QList<Spec> kept;
    for (const Spec& spec : specs) {
        if (isSwatchLine(spec, text))
            kept.append(spec);
    }
    return kept;
}

// Walks the values with one open group, which takes at most one value of each kind. Expects them
// ordered by location.
QList<BrandGuide::Color> colors(const QList<Spec>& specs, qsizetype window)
{
    QList<BrandGuide::Color> made;
    const auto close = [&](const Group& group) {
        // A Pantone name alone gives no hex to identify the colour by, so such a group is dropped.
        if (!group.hex && !group.cmyk)
            return;
        const QString hex = group.hex ? *group.hex : BrandGuide::hex(*group.cmyk);
        // The first colour with a given hex stays; a later one is dropped together with its CMYK
        // and Pantone values.
        if (std::ranges::any_of(made, [&](const BrandGuide::Color& color) { return color.hex == hex; }))
            return;
        BrandGuide::Color color;
        color.hex = hex;
        color.cmyk = group.cmyk;
        color.pantone = group.pantone;
        made.append(std::move(color));
    };
    // When the list opens with a Pantone name, a name is taken to begin a colour, not to end one.
    // For Pantone A, hex 1, hex 2, Pantone B, the name B starts its own group and does not join
    // hex 2.
    const bool pantoneFirst = !specs.isEmpty() && specs.front().kind == Spec::Kind::pantone;
    Group open;
    for (qsizetype index = 0; index < specs.size(); ++index) {
        const Spec& spec = specs[index];
        // Measured from the previous value, not from the group's start, so a group can stretch
        // further than the window as long as no single step does.
        const qsizetype gap = index == 0 ? 0 : spec.location - specs[index - 1].location;
        // The same value again is skipped at any distance and leaves the group open; a different
        // value of a kind already held starts the next colour.
        if (holdsKind(open, spec)) {
            if (repeats(open, spec))
                continue;
        } else if (gap <= window && (spec.kind != Spec::Kind::pantone || open.isEmpty() || !pantoneFirst)) {
            add(open, spec);
            continue;
        }
        close(open);
        open = {};
        add(open, spec);
    }
    // The last group has no following value to close it.
    close(open);
    return made;
}

// A Pantone name takes precedence over one derived from the hex. If the hex cannot be read, the
// name stays as it came.
BrandGuide::Color withRole(BrandGuide::Color color, const std::optional<QString>& role)
{
    color.role = role;
    if (color.pantone) {
        color.name = *color.pantone;
        return color;
    }
    bool read = false;
    // The bound keeps an empty hex from being sliced past its end. For #E4002B the shifts below
    // give 228, 0 and 43, each scaled to 0 to 1.
    const uint value = color.hex.sliced(std::min<qsizetype>(1, color.hex.size())).toUInt(&read, 16);
    if (read)
        color.name = u"Brand "_s + ColourNames::colorName(double((value >> 16) & 0xFF) / 255.0,
                                                         double((value >> 8) & 0xFF) / 255.0,
                                                         double(value & 0xFF) / 255.0);
    return color;
}

QList<BrandGuide::Color> named(const QList<BrandGuide::Color>& colors, const std::optional<QString>& role)
{
    QList<BrandGuide::Color> result;
    result.reserve(colors.size());
    for (const BrandGuide::Color& color : colors)
        result.append(withRole(color, role));
    return result;
}

} // namespace tarnwick::BrandImport
