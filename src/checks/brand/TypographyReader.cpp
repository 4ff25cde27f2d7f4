/*
 * Turns a model's JSON answer on typography into the typefaces and type rules of a guide, keeping
 * an entry where the fonts found or the text confirm its family. One list of faces is read from
 * the answer and then edited in place by a chain of steps: stated roles, forbidden faces, fallback
 * alternatives, plain usages, sorting. The order matters, because a face put in by a stated role
 * carries no usage and so can't be found forbidden in the next step. The type rules are read last,
 * and not at all when the list has run empty.
 */
#include "checks/brand/TypographyReader.h"
#include "checks/brand/AnswerValues.h"
#include "checks/brand/GuideText.h"
#include "checks/brand/TypefaceNames.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

using Typeface = BrandGuide::Typeface;

const QStringList& roleOrder()
{
    static const QStringList order{u"headline"_s, u"subhead"_s, u"body"_s,    u"caption"_s,
                                   u"ui"_s,       u"accent"_s,  u"fallback"_s};
    return order;
}

// A value without a string becomes empty text. The reader checks isString() for a family before
// calling this, while a missing weight may come through as empty and leaves the family as it is.
QString trimmedString(const QJsonValue& value)
{
    return trimmedOfBlanks(stringValue(value).value_or(QString())).toString();
}

std::optional<QString> nonEmptyString(const QJsonValue& value)
{
    const std::optional<QString> text = stringValue(value);
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Role and family are compared exactly, case included. The same family may therefore stand under
// two roles, but not twice under one.
bool holds(const QList<Typeface>& faces, const QString& role, const QString& family)
{
    return std::any_of(faces.cbegin(), faces.cend(),
                       [&](const Typeface& face) { return face.role == role && face.family == family; });
}

// The family with the weight attached when the guide writes the longer
// name, with or without the family's own "Font" word.
QString withWeight(const QString& family, const QString& weight, const QStringList& fontsFound,
                   const QString& lowered)
{
    // A weight the name already contains is not added again: "Acme Light" with "light" stays "Acme
    // Light".
    if (weight.isEmpty() || family.toLower().contains(weight.toLower()))
        return family;
    const QString joined = family + u' ' + weight;
    if (isConfirmedFamily(joined, fontsFound, lowered))
        return joined;
    // Second try, after the name with " Font" kept was not confirmed: "Acme Font" with "Light" is
    // tested as "Acme Font Light", then as "Acme Light". If neither is confirmed, the family goes
    // back without its weight.
    static const IcuRegex fontWord(u"(?i) Font"_s);
    const QString plain = fontWord.replaceAll(family, QString()) + u' ' + weight;
    return isConfirmedFamily(plain, fontsFound, lowered) ? plain : family;
}

QList<Typeface> answerTypefaces(const QJsonObject& answer, const QStringList& fontsFound, const QString& lowered)
{
    QList<Typeface> faces;
    for (const QJsonObject& entry : objectList(answer[u"typefaces"])) {
        const std::optional<QString> role = stringValue(entry[u"role"]);
        if (!entry[u"family"].isString() || !role)
            continue;
        const QString family =
            withWeight(trimmedString(entry[u"family"]), trimmedString(entry[u"weight"]), fontsFound, lowered);
        // Tested after the weight is attached, so "Acme Font" with "Light" and a plain "Acme
        // Light" in the same role can collapse into one face. The first entry wins and keeps its
        // priority and usage.
        if (!isConfirmedFamily(family, fontsFound, lowered) || holds(faces, *role, family))
            continue;
        const qint64 priority = std::max<qint64>(integerValue(entry[u"priority"]).value_or(1), 1);
        faces.append({family, *role, priority, nonEmptyString(entry[u"usage"])});
    }
    // Read after the typefaces, so a family already listed there with the role "fallback" keeps
    // its own priority and usage. The usage of an entry added here comes from "where".
    for (const QJsonObject& entry : objectList(answer[u"fallbacks"])) {
        if (!entry[u"family"].isString())
            continue;
        const QString family = trimmedString(entry[u"family"]);
        if (isConfirmedFamily(family, fontsFound, lowered) && !holds(faces, u"fallback"_s, family))
            faces.append({family, u"fallback"_s, 2, nonEmptyString(entry[u"where"])});
    }
    return faces;
}

// Each role the text ties to a family holds that family alone.
void applyStatedRoles(QList<Typeface>& faces, const QStringList& fontsFound, const QString& text)
{
    // Copied out of the faces before the loop, which removes some of them: a family that loses one
    // role can still be tied to another. Families of the answer come before the fonts found, and
    // duplicates keep their first place.
    QStringList candidates;
    for (const Typeface& face : faces)
        candidates.append(face.family);
    candidates += fontsFound;
    candidates.removeDuplicates();
    for (const RolePair& pair : typefaceRoles(text, candidates)) {
        // The replaced faces take their priority and usage with them, and the new one starts at
        // priority 1 without a usage. Should two pairs name the same role, the later one stands.
        faces.removeIf([&](const Typeface& face) { return face.role == pair.role; });
        faces.append({pair.family, pair.role, 1, std::nullopt});
    }
}

void moveForbidden(QList<Typeface>& faces, QList<QString>& forbiddenFonts)
{
    static const IcuRegex forbids(u"(?i)not allowed|forbidden|prohibit|banned|do not use|don't use|must not"_s);
    // Collected first and removed after the loop, since removing while iterating would invalidate
    // the iterators. The pair is listed, not the family alone, so the same family in another role
    // is not listed with it.
    QList<RolePair> forbidden;
    for (const Typeface& face : faces) {
        if (!face.usage || !forbids.matches(*face.usage))
            continue;
        forbidden.append({face.role, face.family});
        // The list arrives with the guide's own entries, so this check also keeps those from being
        // doubled.
        if (!forbiddenFonts.contains(face.family))
            forbiddenFonts.append(face.family);
    }
    removeListedPairs(faces, forbidden);
}

void dropFallbackAlternatives(QList<Typeface>& faces)
{
    // Gathered once the forbidden faces have gone, so that a forbidden fallback doesn't cost
    // another face its place.
    QSet<QString> fallbacks;
    for (const Typeface& face : faces) {
        if (face.role == u"fallback"_s)
            fallbacks.insert(BrandGuide::fontKey(face.family));
    }
    removeSecondaryDuplicates(faces, fallbacks);
}

void dropPlainUsages(QList<Typeface>& faces)
{
    // The whole usage must equal one of these words, in any case: "Primary" is cleared, "Primary
    // for print" is kept.
    static const QSet<QString> plain{u"primary"_s, u"secondary"_s,  u"fallback"_s, u"main"_s,
                                     u"alternative"_s, u"brand font"_s, u"default"_s};
    for (Typeface& face : faces) {
        if (face.usage && plain.contains(face.usage->toLower()))
            face.usage.reset();
    }
}

// The answer's word for a rule when it is not "unknown" and the text
// speaks of what the rule is about.
std::optional<QString> backedWord(const QJsonObject& answer, const QString& key, const IcuRegex& evidence,
                                  const QString& text)
{
    const std::optional<QString> word = stringValue(answer[key]);
    if (!word || *word == u"unknown"_s || !evidence.matches(text))
        return std::nullopt;
    return word;
}

// Starts from the rules passed in and overwrites a field only where the answer or the text gives a
// value, so the others keep what the guide had.
BrandGuide::TypeRules readTypeRules(const QJsonObject& answer, const QString& text, BrandGuide::TypeRules rules)
{
    // Stems in English, Czech and Russian, so that inflected forms match too: "capital" also finds
    // "capitals". They are static and built once.
    static const IcuRegex capitals(u"(?i)caps|uppercase|upper-case|capital|verzálk|velk\\w+ písm|прописн|заглавн"_s);
    static const IcuRegex italics(u"(?i)ital|oblique|kurzív|курсив"_s);
    static const IcuRegex cases(u"(?i)(sentence|title)[ -]case|lower[ -]?case|lowercase|zkrácen|регистр"_s);
    // Up to 60 characters without a full stop may lie between the two words, which keeps the match
    // within a sentence. "Headlines are set in all caps" matches, "Headlines are bold. Use all
    // caps for labels" does not.
    static const IcuRegex headlineCapitals(u"(?i)(headline|nadpis\\w*|titulk\\w*|заголов\\w*)[^.]{0,60}?"
                                           u"(verzálk\\w*|all caps|uppercase|capitals|прописн\\w*|заглавн\\w*)"_s);
    if (const auto ratio = percentRange(u"subhead_percent_of_headline"_s, answer, text))
        rules.subheadOfHeadline = QList<double>{ratio->first, ratio->second};
    if (const auto ratio = percentRange(u"body_percent_of_subhead"_s, answer, text))
        rules.bodyOfSubhead = QList<double>{ratio->first, ratio->second};
    if (const std::optional<QString> word = backedWord(answer, u"all_caps"_s, capitals, text))
        rules.allCaps = word;
    if (const std::optional<QString> word = backedWord(answer, u"italic"_s, italics, text))
        rules.italic = word;
    if (const std::optional<QString> word = backedWord(answer, u"case"_s, cases, text)) {
        const QString lowered = text.toLower();
        // Stricter than the evidence above: the text must name the same case as the answer. For
        // "title" it has to contain "title case" or "title-case"; "sentence case" alone is not
        // enough.
        const bool known = *word == u"sentence"_s || *word == u"title"_s;
        if (known && (lowered.contains(*word + u" case"_s) || lowered.contains(*word + u"-case"_s)))
            rules.textCase = word;
    }
    // Comes after the answer's own word on capitals because it overrides it.
    if (headlineCapitals.matches(singleSpaced(text)))
        rules.allCaps = u"headlines"_s;
    return rules;
}

} // namespace

BrandGuide applyTypography(const QJsonObject& answer, const QStringList& fontsFound, const QString& text,
                           BrandGuide guide)
{
    const QString lowered = text.toLower();
    QList<Typeface> faces = answerTypefaces(answer, fontsFound, lowered);
    applyStatedRoles(faces, fontsFound, text);
    moveForbidden(faces, guide.forbiddenFonts);
    dropFallbackAlternatives(faces);
    dropPlainUsages(faces);
    sortTypefaces(faces, roleOrder());
    if (faces.isEmpty())
        return guide;
    // Taken from the sorted faces, so a family used for headline and body appears once, at its
    // headline place.
    QStringList fonts;
    for (const Typeface& face : faces)
        fonts.append(face.family);
    fonts.removeDuplicates();
    guide.typography = faces;
    guide.fonts = fonts;
    guide.typeRules = readTypeRules(answer, text, guide.typeRules.value_or(BrandGuide::TypeRules()));
    return guide;
}

} // namespace tarnwick::BrandAnalyzer
