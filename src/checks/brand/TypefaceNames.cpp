/*
 * Gathers typeface names, role ties and size percentages from a brand book's text and fonts, and
 * prunes and orders lists of typefaces. typefaceNames makes three passes over the joined page text
 * and then one over the embedded fonts, while Candidates drops names whose font key is already
 * listed. typefaceRoles tries the families on each role and keeps the first that ties.
 * percentRange and isConfirmedFamily accept an answer only when the text or the fonts bear it out.
 */
#include "checks/brand/TypefaceNames.h"
#include "checks/brand/AnswerValues.h"
#include "checks/brand/BaseFamily.h"
#include "checks/brand/GuideText.h"
#include "checks/brand/NumberEvidence.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/QuotedPattern.h"
#include "platform/text/Trimming.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

constexpr qsizetype kMostNames = 30;

// Words a capitalised phrase before a weight or "Sans" starts with that
// name no typeface.
bool isStopWord(const QString& lowered)
{
    static const QSet<QString> words{u"our"_s,     u"the"_s,       u"this"_s,  u"use"_s,  u"using"_s,
                                     u"primary"_s, u"secondary"_s, u"brand"_s, u"a"_s,    u"an"_s,
                                     u"and"_s,     u"with"_s,      u"for"_s,   u"only"_s, u"all"_s,
                                     u"body"_s,    u"headline"_s,  u"font"_s,  u"new"_s,  u"use of"_s};
    return words.contains(lowered);
}

// The families a guide often names without a weight, each found as a
// whole word; a longer name first, so both it and the shorter one inside
// it are found.
const std::vector<std::pair<QString, std::unique_ptr<IcuRegex>>>& wellKnownFamilies()
{
    static const auto families = [] {
        std::vector<std::pair<QString, std::unique_ptr<IcuRegex>>> list;
        for (const QString& family :
             {u"Helvetica Neue"_s, u"Helvetica"_s, u"Arial"_s, u"Roboto"_s, u"San Francisco"_s, u"SF Pro"_s,
              u"Segoe UI"_s, u"Calibri"_s, u"Times New Roman"_s, u"Georgia"_s, u"Verdana"_s, u"Open Sans"_s,
              u"Inter"_s, u"Futura"_s, u"Gotham"_s, u"Montserrat"_s, u"Lato"_s, u"Noto Sans"_s, u"Avenir"_s,
              u"Frutiger"_s, u"Gill Sans"_s, u"Univers"_s})
            list.emplace_back(family, std::make_unique<IcuRegex>(u"\\b"_s + quotedPattern(family) + u"\\b"_s));
        return list;
    }();
    return families;
}

// `alternation` is expression source, not plain text. tiesRole wraps it in a group, so its bars
// stay confined to the role word.
struct RolePattern {
    QString role;
    QString alternation;
};

const QList<RolePattern>& rolePatterns()
{
    static const QList<RolePattern> patterns{
        {u"headline"_s, u"headlines?|headings?|nadpis\\w*|titulk\\w*"_s},
        {u"subhead"_s, u"sub-?heads?|sub-?headings?|subtitles?|podnadpis\\w*|perex\\w*"_s},
        {u"body"_s, u"body ?copy|body(?: text)?|základní text|tělo textu"_s},
        {u"caption"_s, u"captions?|popisk\\w*"_s},
        {u"ui"_s, u"buttons?|ui elements?|tlačítk\\w*"_s},
    };
    return patterns;
}

// Whether the text ties the family to the role in one of three phrasings:
// the role, a linking word and the family; "use" the family "for" the
// role; the role, a dash or colon and the family.
bool tiesRole(const QString& text, const QString& alternation, const QString& family)
{
    // The gaps are bounded and stop at . ; : and /, which keeps role and family in one clause. In
    // "Headlines are set in Brand Sans" the first phrasing links through "are", and " set in "
    // fills the second gap. The word boundary or lookbehind before the role keeps nadpis from
    // matching inside podnadpis.
    const QString name = quotedPattern(family);
    const QString roleWord = u"\\b(?:"_s + alternation + u")\\b"_s;
    const QStringList phrasings{
        u"(?i)"_s + roleWord + u"[^.;:/]{0,40}?\\b(?:use|uses|using|be|is|are|set in|in)\\b[^.;:/]{0,20}?\\b"_s + name +
            u"\\b"_s,
        u"(?i)\\b(?:use|using)\\s+"_s + name + u"\\b[^.;:/]{0,25}?\\bfor\\b[^.;:/]{0,15}?"_s + roleWord,
        u"(?i)(?<!\\p{L})(?:"_s + alternation + u")\\s*[–—:\\-]\\s*"_s + name + u"\\b"_s,
    };
    return std::any_of(phrasings.cbegin(), phrasings.cend(),
                       [&](const QString& pattern) { return IcuRegex(pattern).matches(text); });
}

// A list of candidate names with their font keys, so each name added is
// held against the keys once rather than every listed name again.
class Candidates {
public:
    explicit Candidates(const QStringList& names = {})
        : names_(names)
    {
        for (const QString& name : names)
            keys_.insert(BrandGuide::fontKey(name));
    }

    void add(const QString& name)
    {
        const QString trimmed = trimmedOfSpacesAndTabs(name);
        if (characterCount(trimmed) < 3)
            return;
        const QString key = BrandGuide::fontKey(trimmed);
        if (!keys_.contains(key)) {
            keys_.insert(key);
            names_.append(trimmed);
        }
    }
    // Names are only ever appended, so once the list is full nothing found
    // later can change what is returned.
    bool isFull() const { return names_.size() >= kMostNames; }
    const QStringList& names() const { return names_; }

private:
    QStringList names_;
    QSet<QString> keys_;
};

} // namespace

void addTypefaceName(const QString& name, QStringList& names)
{
    // Rebuilds the keys from the whole list on each call. The limit of 30 names is not applied
    // here.
    Candidates candidates(names);
    candidates.add(name);
    names = candidates.names();
}

QStringList typefaceNames(const QList<Page>& pages, const QStringList& documentFonts)
{
    // Group 1, one to three capitalised words, is what the stop words are tested on; the whole
    // match, weight included, becomes the name. The words are joined by plain spaces, so a name
    // cannot run across a line break.
    static const IcuRegex withWeight(
        u"\\b([A-Z][\\w&]*(?: [A-Z][\\w&]*){0,2}) (Heavy|Black|Extra ?Bold|Bold|Semi ?Bold|Demi ?Bold|Medium|Book|"
        u"Regular|Roman|Light|Extra ?Light|Thin|Hairline|Condensed)(?: (?:Alt|Italic|Oblique|Condensed|Narrow|"
        u"Display))?\\b"_s);
    static const IcuRegex withFamilyWord(u"\\b([A-Z][\\w&]*(?: [A-Z][\\w&]*){0,2}) (?:Font|Sans|Serif)\\b"_s);
    // Matches the empty spot between a lower-case and a capital letter, so BrandSans becomes Brand
    // Sans while a run of capitals stays together.
    static const IcuRegex camelCase(u"(?<=[a-z])(?=[A-Z])"_s);

    QStringList texts;
    for (const Page& page : pages)
        texts.append(page.text);
    const QString text = texts.join(u'\n');

    Candidates names;
    // This pass and the next do not stop at the limit; what they add beyond 30 is cut at the end.
    // "Use Acme Bold" is skipped whole, because its phrase starts with "use".
    for (const IcuRegex::Match& match : withWeight.allMatches(text)) {
        const QString words = match.groups[1].toLower();
        if (!isStopWord(words) && !words.startsWith(u"use"_s))
            names.add(match.groups[0]);
    }
    for (const IcuRegex::Match& match : withFamilyWord.allMatches(text)) {
        if (!isStopWord(match.groups[1].toLower()))
            names.add(match.groups[0]);
    }
    for (const auto& [family, pattern] : wellKnownFamilies()) {
        // The plain search rules out most families at a fraction of the
        // expression's cost.
        if (!names.isFull() && text.contains(family) && pattern->matches(text))
            names.add(family);
    }
    // Embedded fonts come last, so names written in the text take the limited places first.
    for (const QString& font : documentFonts) {
        if (!names.isFull())
            names.add(camelCase.replaceAll(BrandImport::baseFamily(font), u" "_s));
    }
    return names.names().mid(0, kMostNames);
}

bool isConfirmedFamily(const QString& family, const QStringList& fontsFound, const QString& loweredText)
{
    // A key of one or two characters could turn up by chance inside other words of the text.
    const QString key = BrandGuide::fontKey(family);
    if (characterCount(key) < 3)
        return false;
    // A found font must have the same key in full, while the text needs only to contain the name
    // somewhere.
    if (std::any_of(fontsFound.cbegin(), fontsFound.cend(),
                    [&](const QString& found) { return BrandGuide::fontKey(found) == key; }))
        return true;
    return loweredText.contains(family.toLower()) || lettersAndNumbers(loweredText).contains(key);
}

QList<RolePair> typefaceRoles(const QString& text, const QStringList& families)
{
    const QString spaced = singleSpaced(text);
    QStringList candidates;
    for (const QString& family : families) {
        if (characterCount(family) > 3)
            candidates.append(family);
    }
    // The first tie wins, so the order matters: in "Headlines: Brand Sans Display" both Brand Sans
    // and Brand Sans Display tie, and the longer must be met first. One family may serve several
    // roles.
    sortByLength(candidates);
    QList<RolePair> pairs;
    for (const RolePattern& role : rolePatterns()) {
        const auto tied = std::find_if(candidates.cbegin(), candidates.cend(),
                                       [&](const QString& family) { return tiesRole(spaced, role.alternation, family); });
        if (tied != candidates.cend())
            pairs.append({role.role, *tied});
    }
    return pairs;
}

void sortByLength(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& first, const QString& second) {
        return characterCount(first) > characterCount(second);
    });
}

void removeListedPairs(QList<BrandGuide::Typeface>& typefaces, const QList<RolePair>& pairs)
{
    // The string built here must follow the form of Typeface::identity(); a change to one alone
    // would stop pairs from matching.
    typefaces.removeIf([&](const BrandGuide::Typeface& face) {
        return std::any_of(pairs.cbegin(), pairs.cend(), [&](const RolePair& pair) {
            return face.identity() == pair.role + u"·"_s + pair.family;
        });
    });
}

void removeSecondaryDuplicates(QList<BrandGuide::Typeface>& typefaces, const QSet<QString>& keys)
{
    // A face with a priority below 2 is kept even when its key is listed, so the main face stays.
    typefaces.removeIf([&](const BrandGuide::Typeface& face) {
        return face.role != u"fallback"_s && face.priority >= 2 && keys.contains(BrandGuide::fontKey(face.family));
    });
}

void sortTypefaces(QList<BrandGuide::Typeface>& typefaces, const QStringList& order)
{
    // An unlisted role ranks 9, which puts it last as long as `order` has no more than nine
    // entries.
    const auto rank = [&](const BrandGuide::Typeface& face) {
        const qsizetype at = order.indexOf(face.role);
        return at < 0 ? qsizetype(9) : at;
    };
    std::stable_sort(typefaces.begin(), typefaces.end(),
                     [&](const BrandGuide::Typeface& first, const BrandGuide::Typeface& second) {
                         return std::pair(rank(first), first.priority) < std::pair(rank(second), second.priority);
                     });
}

std::optional<std::pair<double, double>> percentRange(const QString& key, const QJsonObject& answer,
                                                      const QString& text)
{
    const QJsonObject range = answer[key].toObject();
    std::optional<double> low = numberValue(range[u"min"]);
    std::optional<double> high = numberValue(range[u"max"]);
    if (!low || !high)
        return std::nullopt;
    // The maximum alone decides whether the answer is in fractions, and both numbers are scaled
    // together. {0.5, 0.6} becomes 50 and 60 for the search in the text and is returned as 0.5 and
    // 0.6.
    if (*high > 0 && *high <= 1) {
        *low *= 100;
        *high *= 100;
    }
    if (!(*low > 0 && *low <= *high && *high <= 100))
        return std::nullopt;
    // Only the minimum must stand near a heading word, since in "60–70 %" the maximum simply
    // follows it.
    if (!textMentions(*low, text) || !textMentions(*high, text) || !percentNearHeading(*low, text))
        return std::nullopt;
    return std::pair(*low / 100, *high / 100);
}

bool percentNearHeading(double percent, const QString& text)
{
    static const QString heading =
        u"(headline|heading|subhead|sub-head|nadpis|podnadpis|titulk|perex|заголов|подзаголов)"_s;
    // The lookbehind keeps 60 from matching inside 160 or 1.60. The optional second number lets 60
    // match in "60–70 %", where the sign follows the maximum.
    const QString number = u"(?<![\\d.,])"_s + quotedPattern(numberText(percent)) + u"\\s?(?:[–—-]\\s?\\d+\\s?)?%"_s;
    // After a heading word the gap may not hold a percent sign, so an earlier percentage blocks
    // the match; in the other direction only a full stop does.
    const IcuRegex near(u"(?i)"_s + heading + u"[^.%]{0,80}?"_s + number + u'|' + number + u"[^.]{0,60}?"_s + heading);
    return near.matches(singleSpaced(text));
}

} // namespace tarnwick::BrandAnalyzer
