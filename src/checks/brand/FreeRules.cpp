/*
 * Adds the model's dos and don'ts to a guide and sets the smallest and largest share of the layout
 * a colour may take. Shares come from two sources: sentences of the book, matched by patterns
 * built on the colour's name, and the answer's share rules, whose numbers the book must also
 * mention. applyRules reads the sentences first and the answer's share rules last, so the latter
 * overwrite. Percentages are checked on a scale to 100 and stored as fractions, 30 % as 0.3.
 */
#include "checks/brand/FreeRules.h"
#include "checks/brand/AnswerValues.h"
#include "checks/brand/GuideText.h"
#include "checks/brand/NumberEvidence.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/QuotedPattern.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

// The gap before the wording holds no full stop, percent sign or digit, so a match cannot run past
// another figure or into the next sentence: “Brand Blue should cover at least 30 %” matches,
// “Brand Blue. Use at least 30 %” does not.
const QString kAtLeastTail =
    u"[^.%\\d]{0,50}?(?:at least|minimum of|minimum|no less than|not less than)\\s*(\\d{1,2}(?:[.,]\\d)?)\\s?%"_s;
const QString kAtMostTail = u"[^.%\\d]{0,50}?(?:at most|maximum of|maximum|no more than|not more than|up to|"
                            u"not exceed\\w*|never more than)\\s*(\\d{1,2}(?:[.,]\\d)?)\\s?%"_s;

// Tints and other colours take no share from either source.
bool hasShareRole(const BrandGuide::Color& color)
{
    return color.role == u"primary"_s || color.role == u"secondary"_s || color.role == u"text"_s;
}

// The topic a rule's lower-cased text belongs to, `section` when it names
// none of the others.
QString topicOf(const QString& lowered, const QString& section)
{
    static const IcuRegex layout(u"margin|grid|corner radius|\\bcolumns?\\b"_s);
    static const IcuRegex imagery(u"photo|illustration|imagery"_s);
    // The first test that fits wins, so “Keep a margin around the logo” is a logo rule.
    if (lowered.contains(u"logo"_s))
        return u"logo"_s;
    if (layout.matches(lowered))
        return u"layout"_s;
    if (imagery.matches(lowered))
        return u"imagery"_s;
    return section;
}

QList<BrandGuide::Rule> withAnswerRules(const QJsonObject& answer, QList<BrandGuide::Rule> rules)
{
    static const QStringList topics{u"colour"_s, u"type"_s, u"logo"_s, u"layout"_s, u"imagery"_s};
    static const QList<std::pair<QString, QString>> kinds{{u"dos"_s, u"do"_s}, {u"donts"_s, u"dont"_s}};
    for (const QString& topic : topics) {
        // A missing or malformed section becomes an empty object and adds nothing.
        const QJsonObject section = answer[topic].toObject();
        for (const auto& [key, kind] : kinds) {
            for (const QString& entry : stringList(section[key])) {
                const QString text = entry.trimmed();
                if (characterCount(text) < 4)
                    continue;
                // Rules added in this run are compared too, so a text listed under both dos and
                // donts of a topic stays a do.
                const bool known = std::any_of(rules.cbegin(), rules.cend(), [&](const BrandGuide::Rule& rule) {
                    return rule.text.compare(text, Qt::CaseInsensitive) == 0;
                });
                if (!known)
                    rules.append({topicOf(text.toLower(), topic), kind, text});
            }
        }
    }
    return rules;
}

// The words of the other colours' names that a sentence about `index`
// must not hold.
QStringList otherColourWords(const QList<BrandGuide::Color>& colors, qsizetype index)
{
    const QStringList own = colors[index].name.toLower().split(u' ', Qt::SkipEmptyParts);
    QStringList words;
    for (qsizetype other = 0; other < colors.size(); ++other) {
        if (other == index)
            continue;
        for (const QString& word : colors[other].name.toLower().split(u' ', Qt::SkipEmptyParts)) {
            // Words of the colour's own name must be exempt, because percent searches the whole
            // match, name included. For Brand Blue beside Brand Green the list is just “green”.
            if (characterCount(word) >= 4 && !own.contains(word))
                words.append(word);
        }
    }
    return words;
}

// The share colour a share rule's colour names; none for a name without
// letters or numbers.
BrandGuide::Color* shareTarget(const QString& color, QList<BrandGuide::Color>& colors)
{
    const QString key = letterKey(color);
    // Every string ends with an empty one, so an empty key would match the first candidate below;
    // candidates with an empty key are left out for the same reason.
    if (key.isEmpty())
        return nullptr;
    QList<BrandGuide::Color*> candidates;
    for (BrandGuide::Color& candidate : colors) {
        if (hasShareRole(candidate) && !letterKey(candidate.name).isEmpty())
            candidates.append(&candidate);
    }
    // Equal keys get a full pass of their own, so an exact name late in the list beats a partial
    // one before it.
    for (BrandGuide::Color* candidate : candidates) {
        if (letterKey(candidate->name) == key)
            return candidate;
    }
    for (BrandGuide::Color* candidate : candidates) {
        const QString other = letterKey(candidate->name);
        // Works both ways: “blue” finds Brand Blue, and so does “our brand blue”.
        if (other.endsWith(key) || key.endsWith(other))
            return candidate;
    }
    return nullptr;
}

void applyShareRules(const QJsonObject& answer, const QString& text, QList<BrandGuide::Color>& colors)
{
    const QString lowered = text.toLower();
    for (const QJsonObject& rule : objectList(answer[u"share_rules"])) {
        const std::optional<QString> color = stringValue(rule[u"color"]);
        if (!color)
            continue;
        const QString name = color->toLower();
        const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
        if (!lowered.contains(words.isEmpty() ? name : words.back()))
            continue;
        BrandGuide::Color* target = shareTarget(*color, colors);
        if (!target)
            continue;
        // Zero stands for a missing percentage; the range checks below turn it away.
        double low = numberValue(rule[u"min_percent"]).value_or(0);
        double high = numberValue(rule[u"max_percent"]).value_or(0);
        // The larger number decides the scale of both: 0.1 and 0.3 become 10 and 30, while 0.5 and
        // 40 stay as they are.
        if (const double larger = std::max(low, high); larger > 0 && larger <= 1) {
            low *= 100;
            high *= 100;
        }
        if (low > 0 && low < 100 && textMentions(low, text))
            target->minShare = low / 100;
        // The minimum bounds the maximum even when the text does not mention it and it was not
        // stored. A percentage that fails its check leaves the earlier share in place.
        if (low < high && high > 0 && high <= 100 && textMentions(high, text))
            target->maxShare = high / 100;
    }
}

} // namespace

QString letterKey(const QString& text)
{
    // “Brand-Blue” and “brand blue” both give “brandblue”. A text of punctuation alone gives an
    // empty key, which has to be ruled out before ends are compared.
    return lettersAndNumbers(text.toLower());
}

std::optional<double> percent(const QString& pattern, const QString& text, const QStringList& excluding)
{
    // Anchored at the end, so digits in a colour's name are not taken for the share: “Pantone 286
    // at least 30 %” gives 30.
    static const IcuRegex trailing(u"\\d{1,2}(?:[.,]\\d)?\\s?%$"_s);
    const std::optional<IcuRegex::Match> match = IcuRegex(pattern).firstMatch(text);
    if (!match)
        return std::nullopt;
    const QString lowered = match->groups.front().toLower();
    // Just the first match is tried; when it holds an excluded word, later sentences are not
    // searched.
    if (std::any_of(excluding.cbegin(), excluding.cend(), [&](const QString& word) { return lowered.contains(word); }))
        return std::nullopt;
    const std::optional<IcuRegex::Match> number = trailing.firstMatch(match->groups.front());
    if (!number)
        return std::nullopt;
    QString digits = number->groups.front();
    // “12,5 %” loses its sign, then the space, and reads as 12.5.
    digits.chop(1);
    bool whole = false;
    const double value = digits.trimmed().replace(u',', u'.').toDouble(&whole);
    return whole ? std::optional(value) : std::nullopt;
}

BrandGuide applySharesFromText(const QString& text, BrandGuide guide)
{
    const QString spaced = singleSpaced(text);
    for (qsizetype index = 0; index < guide.colors.size(); ++index) {
        BrandGuide::Color& color = guide.colors[index];
        // Both limits are tested before either is read, so one call can still set both on the same
        // colour.
        if (!hasShareRole(color) || color.minShare || color.maxShare || characterCount(color.name) < 4)
            continue;
        const QStringList excluding = otherColourWords(guide.colors, index);
        // Quoting keeps signs in a name, such as “+” or brackets, from acting as pattern syntax.
        // The case flag covers the wording that follows as well.
        const QString named = u"(?i)"_s + quotedPattern(color.name);
        if (const std::optional<double> least = percent(named + kAtLeastTail, spaced, excluding);
            least && *least > 0 && *least < 100)
            color.minShare = *least / 100;
        if (const std::optional<double> most = percent(named + kAtMostTail, spaced, excluding);
            most && *most > 0 && *most <= 100)
            color.maxShare = *most / 100;
    }
    return guide;
}

BrandGuide applyRules(const QJsonObject& answer, const QString& text, BrandGuide guide)
{
    // From here on the guide has a rule list, even if an empty one.
    guide.rules = withAnswerRules(answer, guide.rules.value_or(QList<BrandGuide::Rule>()));
    // Has to run before the answer's share rules, as it skips colours that already have a share.
    guide = applySharesFromText(text, std::move(guide));
    applyShareRules(answer, text, guide.colors);
    return guide;
}

} // namespace tarnwick::BrandAnalyzer
