/*
 * Finds words that look like file types but play another part in the sentence, and blanks them out
 * of the lower-cased command. Name prefixes and name filters are read from the command as written,
 * because capitals carry meaning there and masks keep their case. The blanking then works in
 * stages on one copy of the text: prefixes, filter words, places, archive phrases, target formats
 * and finally a leading verb. Each stage searches what the earlier ones left.
 */
#include "agent/planner/WordRoles.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/RuleCheckTexts.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/VoiceCommandPlace.h"
#include "core/files/FileKind.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/SplitWords.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// In UTF-16 units: "IMG" can be a prefix, while "PHOTOS" with six is taken as an ordinary word in
// capitals.
constexpr qsizetype kLongestPrefix = 5;

bool isCapitalised(const QString& word)
{
    // Differing from its own lower case proves that the word holds a cased letter; a word of signs
    // alone equals both its forms. Digits rule out names such as "MP4".
    return word.size() >= 2 && word.size() <= kLongestPrefix && word == word.toUpper() && word != word.toLower()
           && std::none_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

// Whether a kind the word names covers none of the extensions `prefix` reads as.
bool namesAnotherKind(const QString& word, const QSet<QString>& extensions)
{
    const QList<Kind> kinds = kindWords(word);
    // Without this return, a word naming no kind would cover no extension, and so any following
    // word would turn capitals into a prefix.
    if (kinds.isEmpty())
        return false;
    return std::none_of(extensions.begin(), extensions.end(), [&](const QString& extension) {
        const FileKind fileKind = FileKind::fromExtension(extension);
        return std::any_of(kinds.begin(), kinds.end(), [&](Kind kind) { return kind.matches(fileKind); });
    });
}

// Words after which a leading word is the verb of the sentence.
const QSet<QString>& determiners()
{
    static const QSet<QString> words{u"the"_s, u"all"_s, u"my"_s, u"these"_s, u"those"_s, u"this"_s,
                                     u"that"_s, u"every"_s, u"each"_s, u"some"_s, u"both"_s, u"everything"_s};
    return words;
}

// The word of a name filter, the mask it gives and how it wraps the word.
struct NamePattern {
    // Refers to a function-local static of namePatterns, which lives as long as the list that
    // points to it.
    const IcuRegex& pattern;
    bool leadingStar;
};

const QList<NamePattern>& namePatterns()
{
    static const IcuRegex inName(
        uR"((?:with|containing|contain|having|с|со|содержащ\w*|s|obsahující)\s+[«"“„']?([\p{L}\p{N}_\-]+)[»"”“']?\s+(?:in\s+(?:the|their|its)\s+names?|в\s+имени|в\s+названии|v\s+názvu|v\s+nazvu))"_s,
        true);
    // Each of the three language branches has its own group, so the name may sit in group 1, 2 or
    // 3.
    static const IcuRegex startingWith(
        uR"((?:starting|beginning|starts|begins)\s+with\s+[«"“„']?([\p{L}\p{N}_\-]+)|(?:начина\w*)\s+(?:с|со|на)\s+[«"“„']?([\p{L}\p{N}_\-]+)|(?:začínající|zacinajici)\s+(?:na\s+)?[«"“„']?([\p{L}\p{N}_\-]+))"_s,
        true);
    static const IcuRegex named(uR"((?:named|called)\s+[«"“„']?([\p{L}\p{N}_\-]+))"_s, true);
    static const QList<NamePattern> patterns{{inName, true}, {startingWith, false}, {named, true}};
    return patterns;
}

// The word a match names, the first group that took part.
QString matchedWord(const IcuRegex::Match& match)
{
    // Group 0 is the whole match, so the search starts at 1.
    for (qsizetype group = 1; group < match.groups.size(); ++group)
        if (!match.groups.at(group).isEmpty())
            return match.groups.at(group);
    return {};
}

} // namespace

QStringList nameFilters(const QString& said)
{
    QStringList masks;
    for (const NamePattern& name : namePatterns())
        for (const IcuRegex::Match& found : name.pattern.allMatches(said)) {
            const QString word = matchedWord(found);
            // Masks differing only in the leading star both stay: "named IMG" gives "*IMG*" and
            // "starting with IMG" gives "IMG*". They come out in pattern order, not in sentence
            // order.
            const QString mask = (name.leadingStar ? u"*"_s : QString()) + word + u'*';
            if (!word.isEmpty() && !masks.contains(mask))
                masks.append(mask);
        }
    return masks;
}

QStringList namePrefixes(const QString& said)
{
    const QStringList words = splitWords(said);
    QStringList prefixes;
    // Stops one word early, since a prefix needs a following word to be judged against.
    for (qsizetype index = 0; index + 1 < words.size(); ++index) {
        const QString& word = words[index];
        if (!isCapitalised(word) || prefixes.contains(word))
            continue;
        const QSet<QString> extensions = FileLexicon::extensions(word.toLower());
        if (!extensions.isEmpty() && namesAnotherKind(words[index + 1].toLower(), extensions))
            prefixes.append(word);
    }
    return prefixes;
}

QString withoutMisreadKindWords(const QString& lowered, const QString& said)
{
    QString text = lowered;
    for (const QString& prefix : namePrefixes(said))
        text = RuleCheck::blankingWholeWord(text, prefix.toLower());
    for (const NamePattern& name : namePatterns())
        for (const IcuRegex::Match& found : name.pattern.allMatches(said))
            text = RuleCheck::blankingWholeWord(text, matchedWord(found).toLower());
    // The format has two to five characters and must end there, and a following "file" or "files"
    // rules it out, so "to pdf files" keeps its kind.
    static const IcuRegex intoFormat(
        uR"((?<![\p{L}])(?:into|to|as|в|во|do|na|jako)\s+(?:a\s+|an\s+|one\s+)?(\p{L}[\p{L}\p{N}]{1,4})(?![\p{L}\p{N}])(?!\s+files?\b))"_s);
    // "to Documents", "в загрузки": a place, not a kind.
    static const IcuRegex intoPlace(
        uR"((?<![\p{L}])(?:into|to|в|во|do|na)\s+(?:the\s+|my\s+|мои\s+)?(\p{L}+))"_s);
    // Places go before formats, so a short place word is already gone when the format search runs.
    for (const IcuRegex::Match& found : intoPlace.allMatches(text)) {
        const QString& word = found.groups.at(1);
        // Only the beginning has to agree, so an inflected place word counts as well.
        for (const QStringList& words : VoiceCommand::placeWords())
            if (startsWithAny(words, word)) {
                // The word ends the match, so its position is counted back from there: "to
                // documents" starting at 10 is 12 long, the word 9, giving 10 + 12 - 9 = 13.
                // Writing equally many blanks keeps the positions of later matches valid.
                text.replace(found.start + found.groups.first().size() - word.size(), word.size(), QString(word.size(), u' '));
                break;
            }
    }
    static const IcuRegex archiveOf(uR"((?<![\p{L}])(?:a|an|one)\s+(zip|rar|7z|tar|tgz)\s+(?:of|with|from|archive|file))"_s);
    for (const IcuRegex::Match& found : archiveOf.allMatches(text)) {
        // Here more text follows the word, so it is searched for from the start of the match
        // instead of counted back from the end.
        const qsizetype at = text.indexOf(found.groups.at(1), found.start);
        text.replace(at, found.groups.at(1).size(), QString(found.groups.at(1).size(), u' '));
    }
    for (const IcuRegex::Match& found : intoFormat.allMatches(text)) {
        const QString& word = found.groups.at(1);
        static const IcuRegex zipForms(uR"(^(zip|zipu|zipa|zipem|rar|7z|tar)$)"_s);
        // A word that itself names a kind stays, even in the place of a format.
        if (zipForms.matches(word) || !FileLexicon::extensions(word).isEmpty())
            if (kindWords(word).isEmpty())
                text.replace(found.start + found.groups.first().size() - word.size(), word.size(), QString(word.size(), u' '));
    }
    // Splits the untouched command, because in the blanked text another word could have moved to
    // the front.
    const QStringList words = splitWords(lowered);
    if (words.size() >= 2 && determiners().contains(words[1]) && !FileLexicon::extensions(words[0]).isEmpty()) {
        const qsizetype at = text.indexOf(words[0]);
        text.replace(at, words[0].size(), QString(words[0].size(), u' '));
    }
    return text;
}

} // namespace tarnwick::Agent
