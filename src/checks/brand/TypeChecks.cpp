/*
 * Measures the text runs of one layout page against a brand guide and returns preflight items.
 * typeChecks sorts the runs once by size into headlines, subheads and body, then hands those
 * groups to the font, size, capitals and colour checks, which append their items in a fixed order.
 * Fonts are compared through BrandGuide::fontKey, colours through ΔE distances. A check adds no
 * item when the guide or the page gives it nothing to measure.
 */
#include "checks/brand/TypeChecks.h"

#include "checks/brand/BaseFamily.h"
#include "checks/brand/TextFunctions.h"
#include "checks/preflight/ComplianceEngine.h"
#include "platform/text/LocalizedFilled.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// The distance of a text colour beyond which it is another colour, not a
// shade of the guide's.
constexpr double kTextColorReach = 20;
// Near enough to black that only a guide colour this dark excuses it.
constexpr double kBlackReach = 8;
// A colour tolerance this wide takes even colours that cannot be read.
constexpr double kAnyColor = 99;
// Quoted texts longer than this are cut.
constexpr qsizetype kQuoteLength = 40;

// Ties a role's key in the guide to its title and to the TextRoles list that holds its runs, so
// that one loop in typeChecks serves the three roles.
struct Role {
    QString key;
    QString title;
    QList<TextRun> TextRoles::*runs;
};

const QList<Role>& roles()
{
    static const QList<Role> list{
        {u"headline"_s, u"Headline"_s, &TextRoles::headlines},
        {u"subhead"_s, u"Subheads"_s, &TextRoles::subheads},
        {u"body"_s, u"Body text"_s, &TextRoles::body},
    };
    return list;
}

QString letters(const QString& text)
{
    QString kept;
    for (const char32_t point : text.toUcs4()) {
        if (QChar::isLetter(point))
            kept.append(QString::fromUcs4(&point, 1));
    }
    return kept;
}

qsizetype letterCount(const QString& text)
{
    return std::ranges::count_if(text.toUcs4(), [](char32_t point) { return QChar::isLetter(point); });
}

double largestSize(const QList<TextRun>& runs)
{
    double largest = 0;
    for (const TextRun& run : runs)
        largest = std::max(largest, run.size);
    return largest;
}

QString quoted(const QString& text)
{
    // Counting code points keeps the cut from splitting a surrogate pair. A text of 40 stays
    // whole; one of 41 becomes its first 38 and the ellipsis.
    const QList<uint> points = text.toUcs4();
    const QString shortened = points.size() <= kQuoteLength
                                  ? text
                                  : QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kQuoteLength - 2) + u'…';
    return u'“' + shortened + u'”';
}

bool fontMatches(const QString& font, const QString& family)
{
    const QString fontKey = BrandGuide::fontKey(font);
    const QString familyKey = BrandGuide::fontKey(family);
    // Any string starts with an empty one, so an empty family key would match whatever font is
    // asked about.
    if (fontKey.isEmpty() || familyKey.isEmpty())
        return false;
    // A prefix is enough because font names carry a style after the family. In the second test
    // "acmefont" is cut to "acme"; the minimum of 7 leaves at least three characters to compare.
    if (fontKey.startsWith(familyKey))
        return true;
    // A family written "Acme Font" names fonts such as Acme-Bold.
    return familyKey.endsWith(u"font"_s) && familyKey.size() >= 7 && fontKey.startsWith(familyKey.chopped(4));
}

bool isFallback(const BrandGuide::Typeface& face)
{
    return face.role == u"fallback"_s;
}

// The first hit in list order wins. The result points into `faces`, so that list must outlive it
// unchanged.
const BrandGuide::Typeface* firstMatch(const QString& font, const QList<BrandGuide::Typeface>& faces, bool fallback)
{
    for (const BrandGuide::Typeface& face : faces) {
        if (isFallback(face) == fallback && fontMatches(font, face.family))
            return &face;
    }
    return nullptr;
}

QList<BrandGuide::Typeface> expectedFaces(const QString& role, const BrandGuide& guide)
{
    // Subheads without a face of their own are held against the headline faces. For other roles an
    // empty list means that no face is prescribed.
    QList<BrandGuide::Typeface> faces = guide.typefaces(role);
    if (faces.isEmpty() && role == u"subhead"_s)
        faces = guide.typefaces(u"headline"_s);
    return faces;
}

QString expectedText(const QList<BrandGuide::Typeface>& expected, const QList<BrandGuide::Typeface>& faces)
{
    QList<QString> families;
    for (const BrandGuide::Typeface& face : expected)
        families.append(face.family);
    // Without a face for the role, the text names the families that are no fallbacks, since
    // roleItem accepts those in this case.
    if (expected.isEmpty()) {
        for (const BrandGuide::Typeface& face : faces) {
            if (!isFallback(face) && !families.contains(face.family))
                families.append(face.family);
        }
    }
    return families.join(u" / "_s);
}

Preflight::Item brandItem(const QString& code, const QString& name, const QString& value, Preflight::Status status,
                          const QString& expected = {}, const QString& fix = {})
{
    return finding(Preflight::Section::brand, code, name, value, status, expected, fix);
}

Preflight::Item roleItem(const Role& role, const QList<TextRun>& runs, const BrandGuide& guide)
{
    // Dereferenced without a test, because typeChecks returns earlier for a guide without
    // typefaces.
    const QList<BrandGuide::Typeface>& faces = *guide.typography;
    const QList<BrandGuide::Typeface> expected = expectedFaces(role.key, guide);
    const QString expectedNames = expectedText(expected, faces);
    QList<QString> used;
    for (const TextRun& run : runs) {
        if (!used.contains(run.font))
            used.append(run.font);
    }
    QList<QString> foreign;
    QList<QString> wrongRole;
    QList<QString> fallback;
    for (const QString& font : used) {
        const QString display = BrandImport::baseFamily(font);
        // With no face set for the role, a match with one that is no fallback will do, so the
        // wrong-role case below arises only where faces are expected.
        const bool fine = expected.isEmpty() ? firstMatch(font, faces, false) != nullptr
                                             : std::ranges::any_of(expected, [&](const BrandGuide::Typeface& face) {
                                                   return fontMatches(font, face.family);
                                               });
        if (fine)
            continue;
        // Main faces are tried before fallbacks, so a font that matches both is reported as used
        // in the wrong role.
        if (const BrandGuide::Typeface* face = firstMatch(font, faces, false))
            wrongRole.append(display + u" (the guide's "_s + face->role + u" face)"_s);
        else if (const BrandGuide::Typeface* face = firstMatch(font, faces, true))
            fallback.append(display + (face->usage ? fallbackSuffix(*face->usage) : QString()));
        else
            foreign.append(display);
    }
    const QString code = u"BRAND_TYPE_"_s + role.key.toUpper();
    const QString lowerTitle = role.title.toLower();
    // One item per role, for the gravest group found: with one foreign font and one fallback, only
    // the foreign font is reported.
    if (!foreign.isEmpty()) {
        return brandItem(code, role.title, foreign.join(u", "_s) + u" — not a brand typeface"_s, Preflight::Status::fail,
                         expectedNames, u"Set the "_s + lowerTitle + u" in "_s + expectedNames);
    }
    if (!wrongRole.isEmpty()) {
        // Body text in a display face reads worst of all.
        const Preflight::Status status = role.key == u"body"_s ? Preflight::Status::fail : Preflight::Status::warn;
        return brandItem(code, role.title, wrongRole.join(u", "_s), status, expectedNames,
                         u"Use "_s + expectedNames + u" for the "_s + lowerTitle);
    }
    if (!fallback.isEmpty()) {
        return brandItem(code, role.title, fallback.join(u", "_s), Preflight::Status::warn, expectedNames,
                         u"Fine only where the brand font isn't available"_s);
    }
    QList<QString> names;
    for (const QString& font : used)
        names.append(BrandImport::baseFamily(font));
    return brandItem(code, role.title, names.join(u", "_s) + u" · "_s + QString::asprintf("%.0f pt", largestSize(runs)),
                     Preflight::Status::pass);
}

void checkScale(const QString& code, const QString& name, const QList<TextRun>& group, const QList<TextRun>& base,
                const std::optional<QList<double>>& range, QList<Preflight::Item>& items)
{
    if (!range || range->size() != 2)
        return;
    QList<double> sizes;
    for (const TextRun& run : group)
        sizes.append(run.size);
    const std::optional<double> median = medianSize(sizes);
    const double reference = largestSize(base);
    // The reference is the divisor below, and an empty base would make it 0. A page without
    // subheads therefore gets no body size item.
    if (!median || base.isEmpty() || !(reference > 0))
        return;
    const double least = range->at(0);
    const double most = range->at(1);
    // The group's median is set against the largest base size. A median of 18 pt under a 36 pt
    // headline gives 0.5; a range of 0.5 to 0.6 accepts 0.45 to 0.66, so it passes and shows "50%
    // (18 pt of 36 pt)".
    const double ratio = *median / reference;
    // Ten per cent of slack at both ends: sizes are rounded in layouts.
    const bool fine = ratio >= 0.9 * least && ratio <= 1.1 * most;
    items.append(brandItem(code, name, QString::asprintf("%.0f%% (%.0f pt of %.0f pt)", ratio * 100, *median, reference),
                           fine ? Preflight::Status::pass : Preflight::Status::warn,
                           QString::asprintf("%.0f", least * 100) + u'–' + QString::asprintf("%.0f%%", most * 100),
                           fine ? QString() : u"Adjust the size scale"_s));
}

bool isAllCaps(const QString& text)
{
    // Only letters are weighed: "SALE 2024" counts as capitals, "USA 2024" leaves three letters
    // and does not. The comparison with the lower-case form excludes scripts without case.
    const QString kept = letters(text);
    return kept.size() >= 4 && kept == kept.toUpper() && kept != kept.toLower();
}

void checkCapitals(const TextRoles& found, const BrandGuide::TypeRules& rules, QList<Preflight::Item>& items)
{
    QList<const QList<TextRun>*> checked;
    // "headlines" allows capitals in headlines, which leaves the subheads to check. With a value
    // other than these two the list stays empty and nothing is reported.
    if (rules.allCaps == u"headlines"_s)
        checked = {&found.subheads};
    else if (rules.allCaps == u"avoid"_s)
        checked = {&found.headlines, &found.subheads};
    for (const QList<TextRun>* runs : checked) {
        for (const TextRun& run : *runs) {
            if (!isAllCaps(run.text))
                continue;
            items.append(brandItem(u"BRAND_TYPE_CAPS"_s, u"Case"_s, quoted(run.text) + u" in ALL CAPS"_s,
                                   Preflight::Status::warn,
                                   rules.textCase ? *rules.textCase + u" case"_s : u"no all caps"_s, u"Use sentence case"_s));
            return;
        }
    }
}

void checkItalics(const QList<TextRun>& runs, const BrandGuide::TypeRules& rules, QList<Preflight::Item>& items)
{
    if (rules.italic != u"avoid"_s)
        return;
    // Looks through the page's unsorted runs, including those textRoles leaves out as too small or
    // too short.
    for (const TextRun& run : runs) {
        const QString font = run.font.toLower();
        if (font.contains(u"italic"_s) || font.contains(u"oblique"_s)) {
            items.append(brandItem(u"BRAND_TYPE_ITALIC"_s, u"Italic"_s,
                                   BrandImport::baseFamily(run.font) + u": "_s + quoted(run.text), Preflight::Status::warn,
                                   u"no italics"_s, u"Use the upright style"_s));
            return;
        }
    }
}

// Whether a guide colour matches within the tolerance; one that cannot be
// read matches only a tolerance that takes anything.
bool withinTolerance(const QString& color, const QString& target, double tolerance)
{
    const std::optional<double> distance = BrandGuide::deltaE(color, target);
    return distance ? *distance <= tolerance : tolerance >= kAnyColor;
}

void checkTextColor(const QList<TextRun>& body, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    const QList<BrandGuide::Color> textColors = guide.colorsWithRole(u"text"_s);
    QList<QString> bodyColors;
    for (const TextRun& run : body) {
        if (run.color)
            bodyColors.append(*run.color);
    }
    const std::optional<QString> dominant = mostCommon(bodyColors);
    if (textColors.isEmpty() || !dominant)
        return;
    const QString& color = *dominant;
    const QString expected = colorNames(textColors.first(std::min<qsizetype>(2, textColors.size()))).join(u" or "_s);
    const std::optional<double> fromBlack = BrandGuide::deltaE(color, u"#000000"_s);
    // Near-black is judged before isOffTextColor, which lets text stray up to ΔE 20. With a guide
    // text colour 12 away and a tolerance of 10, black body text gets its warning here, though
    // isOffTextColor would let it through.
    if (fromBlack && *fromBlack < kBlackReach &&
        std::ranges::none_of(textColors, [&](const BrandGuide::Color& text) {
            return withinTolerance(text.hex, color, guide.colorTolerance);
        })) {
        items.append(brandItem(u"BRAND_TEXT_COLOUR"_s, u"Text colour"_s, u"body text in "_s + color + u" (black)"_s,
                               Preflight::Status::warn, expected, u"Use the brand text colour"_s));
        return;
    }
    if (isOffTextColor(color, guide)) {
        items.append(brandItem(u"BRAND_TEXT_COLOUR"_s, u"Text colour"_s,
                               localizedFilled(u"body text in %@, the guide asks for %@"_s, {color, expected}),
                               Preflight::Status::warn, expected, u"Use the brand text colour"_s));
        return;
    }
    // isCloser is strict, so of two equally near colours the one listed first in the guide stays.
    const BrandGuide::Color* nearest = nullptr;
    for (const BrandGuide::Color& candidate : guide.colors) {
        const bool keyRole = candidate.role == u"text"_s || candidate.role == u"primary"_s || candidate.role == u"secondary"_s;
        if (keyRole && (!nearest || isCloser(candidate.hex, nearest->hex, color)))
            nearest = &candidate;
    }
    // A colour can be neither off nor a match: 15 away from the nearest key colour, a text colour,
    // with a tolerance of 10, it gets no item at all.
    if (nearest && withinTolerance(nearest->hex, color, guide.colorTolerance)) {
        items.append(brandItem(u"BRAND_TEXT_COLOUR"_s, u"Text colour"_s, nearest->name + u' ' + color,
                               Preflight::Status::pass));
    }
}

} // namespace

QList<Preflight::Item> typeChecks(const QList<TextRun>& runs, const BrandGuide& guide)
{
    QList<Preflight::Item> items;
    if (!guide.typography || guide.typography->isEmpty() || runs.isEmpty())
        return items;
    const TextRoles found = textRoles(runs);
    for (const Role& role : roles()) {
        if (!(found.*role.runs).isEmpty())
            items.append(roleItem(role, found.*role.runs, guide));
    }
    const std::optional<BrandGuide::TypeRules>& rules = guide.typeRules;
    checkScale(u"BRAND_TYPE_SCALE_SUB"_s, u"Subhead size"_s, found.subheads, found.headlines,
               rules ? rules->subheadOfHeadline : std::nullopt, items);
    checkScale(u"BRAND_TYPE_SCALE_BODY"_s, u"Body size"_s, found.body, found.subheads,
               rules ? rules->bodyOfSubhead : std::nullopt, items);
    if (rules) {
        checkCapitals(found, *rules, items);
        checkItalics(runs, *rules, items);
    }
    checkTextColor(found.body, guide, items);
    return items;
}

TextRoles textRoles(const QList<TextRun>& runs)
{
    TextRoles found;
    QList<TextRun> kept;
    // Page numbers and tiny print are dropped first, so they can neither set the largest size nor
    // add letters to the body size.
    for (const TextRun& run : runs) {
        if (letterCount(run.text) >= 2 && run.size >= 4)
            kept.append(run);
    }
    if (kept.isEmpty())
        return found;
    const double largest = largestSize(kept);
    QMap<double, qsizetype> totals;
    // Sizes are pooled to the half point, so 9.8 and 10.2 pt both count towards 10. Letters are
    // counted rather than runs, so one long paragraph can outweigh many short labels.
    for (const TextRun& run : kept) {
        if (run.size <= 0.6 * largest)
            totals[std::round(2 * run.size) / 2] += letterCount(run.text);
    }
    std::optional<double> bodySize;
    qsizetype mostLetters = 0;
    // Ascending sizes: of equal totals the smaller stays.
    const QMap<double, qsizetype> frequent = frequentEntries(totals);
    for (auto entry = frequent.cbegin(); entry != frequent.cend(); ++entry) {
        if (entry.value() > mostLetters) {
            bodySize = entry.key();
            mostLetters = entry.value();
        }
    }
    // With a largest size of 40 pt this takes runs from 34 pt up. The largest run itself
    // qualifies, so there is at least one headline.
    for (const TextRun& run : kept) {
        if (run.size >= 0.85 * largest)
            found.headlines.append(run);
    }
    // With a body size of 10 pt, body runs lie between 8.5 and 11.5 pt, larger runs that are no
    // headlines become subheads, and smaller ones land in no list. Without a body size the body
    // list stays empty, so the page gets no body font, body size or text colour item.
    for (const TextRun& run : kept) {
        if (bodySize) {
            if (run.size > 1.15 * *bodySize && !found.headlines.contains(run))
                found.subheads.append(run);
            if (std::abs(run.size - *bodySize) <= 0.15 * *bodySize)
                found.body.append(run);
        } else if (run.size >= 0.4 * largest && run.size < 0.85 * largest) {
            found.subheads.append(run);
        }
    }
    return found;
}

std::optional<double> medianSize(QList<double> sizes)
{
    if (sizes.isEmpty())
        return std::nullopt;
    // Sorts the by-value copy, so the caller's order is untouched. For 9, 10, 12 and 14 pt, index
    // 2 gives 12: a size that occurs, not an average.
    std::ranges::sort(sizes);
    return sizes[sizes.size() / 2];
}

bool isOffTextColor(const QString& hex, const BrandGuide& guide)
{
    const QList<BrandGuide::Color> textColors = guide.colorsWithRole(u"text"_s);
    if (textColors.isEmpty())
        return false;
    // One text colour within reach, or one that cannot be compared, settles the answer. A distance
    // of exactly 20 still counts as within.
    for (const BrandGuide::Color& text : textColors) {
        const std::optional<double> distance = BrandGuide::deltaE(text.hex, hex);
        if (!distance || *distance <= kTextColorReach)
            return false;
    }
    // Primary and secondary colours are held to the guide's own tolerance, not to the fixed 20.
    // Colours of other roles excuse nothing.
    for (const BrandGuide::Color& color : guide.colors) {
        if (color.role != u"primary"_s && color.role != u"secondary"_s)
            continue;
        // A key colour that cannot be read is taken as the same colour.
        if (BrandGuide::deltaE(color.hex, hex).value_or(0) <= guide.colorTolerance)
            return false;
    }
    return true;
}

} // namespace tarnwick::BrandCheck
