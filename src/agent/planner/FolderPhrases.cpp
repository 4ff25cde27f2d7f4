/*
 * Separates folders named as a place from folders to act on, using patterns over the command text.
 * Blanking removes the place phrases, and the kind correction then looks for folder and file words
 * only in what is left. Two further patterns read the text for folders as a destination: one
 * collects their names, the other answers yes or no. The patterns are function-local statics,
 * built on first use and only read afterwards.
 */
#include "agent/planner/FolderPhrases.h"

#include "agent/planner/KindLists.h"
#include "agent/planner/RuleCheckTexts.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/SplitWords.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The array order is the order of application, and each later pattern sees the text with the
// earlier matches already blanked.
const std::array<const IcuRegex*, 3>& folderPhrasePatterns()
{
    static const IcuRegex preposition(
        uR"(\b(в|во|из|из-под|внутри|внутрь|to|into|in|inside|from|do|ze|z|v|ve|uvnitř)\s+((эту|этой|этом|новую|новой|каждую|каждой|одну|одной|отдельную|общую|a|the|this|new|each|one|single|separate|novou|každé|jednu|této|téhle|tuto|tuhle|tomto|týhle)\s+){0,2}(папк\w*|folder\w*|složk\w*|slozk\w*|каталог\w*)(\s+((с|со|под|названием|named|called|s)\s+){0,2}[\p{L}\p{N}_\-]+)?)"_s,
        true);
    // Needed because the first pattern allows only listed modifiers before the folder word, so
    // "into the Refs folder" would get past it.
    static const IcuRegex nameBeforeFolder(uR"(\b(in|into|to|from|inside)\s+(the\s+|a\s+)?[\p{L}\p{N}_\-]+\s+folder\b)"_s,
                                           true);
    static const IcuRegex creation(
        uR"(\b(созда\w*|сдела\w*|заведи|make|create|vytvoř\w*|udělej)\s+(\S+\s+)?(папк\w*|folder\w*|složk\w*|slozk\w*|каталог\w*)(\s+\S+)?)"_s,
        true);
    static const std::array<const IcuRegex*, 3> patterns{&preposition, &nameBeforeFolder, &creation};
    return patterns;
}

bool containsFolderWord(const QString& text)
{
    // The genitive plural "папок" does not contain "папк", so it needs its own entry.
    static const QStringList words{u"папк"_s, u"папок"_s, u"folder"_s, u"slož"_s, u"sloz"_s, u"каталог"_s};
    return mentionsAny(words, text);
}

bool containsFileWord(const QString& text)
{
    static const QStringList words{u"файл"_s, u"file"_s, u"soubor"_s};
    return mentionsAny(words, text);
}

} // namespace

QString removingFolderPhrases(const QString& text)
{
    QString rest = text;
    for (const IcuRegex* pattern : folderPhrasePatterns())
        rest = pattern->blankingMatches(rest);
    return rest;
}

QStringList folderNames(const QString& text)
{
    // Group 1, the only capturing group, is the name, and it must be present. Prepositions of
    // origin such as "из" or "from" are not listed, so a source folder is not returned.
    static const IcuRegex target(
        uR"((?:в|во|into|to|do)\s+(?:эту\s+|новую\s+|the\s+|a\s+|new\s+|novou\s+)?(?:папк\w*|folder|složk\w*)\s+(?:с\s+|со\s+|под\s+названием\s+|с\s+названием\s+|named\s+|called\s+|s\s+)?([\p{L}\p{N}_\-]+))"_s,
        true);
    // In "в папку и на рабочий стол" the pattern takes "и" for the name; this set throws it out
    // again.
    static const QSet<QString> neverNames{u"и"_s, u"and"_s, u"a"_s, u"на"_s, u"в"_s};
    QStringList names;
    for (const IcuRegex::Match& match : target.allMatches(text)) {
        const QString& name = match.groups.at(1);
        if (!neverNames.contains(name.toLower()))
            names.append(name);
    }
    return names;
}

bool mentionsIntoFolder(const QString& lowered)
{
    // Only the accusative "папку" with no letter after it counts, which keeps "в папке" out.
    static const IcuRegex into(
        uR"((?:в|во)\s+(?:\p{L}+\s+)?папку(?!\p{L})|(?:into|to)\s+(?:(?:a|the|new|separate|one|its\s+own)\s+)*folder|do\s+(?:\p{L}+\s+)?slo[žz]k)"_s);
    return into.matches(lowered);
}

QString removingSubfolderWords(const QString& lowered)
{
    QString rest = lowered;
    // The words come from the unchanged input, so blanking one in the copy does not disturb the
    // loop.
    for (const QString& word : splitWords(lowered))
        if (startsWithAny(subfolderWords(), word))
            rest = RuleCheck::blankingWholeWord(rest, word);
    return rest;
}

Match fixingFolderKinds(Match match, const QString& lowered)
{
    QList<Kind>& kinds = match.kinds;
    const QList<Kind> onlyFiles{Kind::file};
    // Loose words settle the matter before any folder or file word is looked at. An emptied list
    // becomes files only, since an empty one would let folders back in.
    if (mentionsAny(looseWords(), lowered)) {
        removeFolderKind(kinds);
        if (kinds.isEmpty())
            kinds = onlyFiles;
        return match;
    }
    // Both kinds of phrase must be blanked before the two tests, or a destination folder would
    // read as a request for folders.
    const QString rest = removingSubfolderWords(removingFolderPhrases(lowered));
    const bool fileWord = containsFileWord(rest);
    const bool folderWord = containsFolderWord(rest);
    if (folderWord && !fileWord) {
        // A specific list without folder, such as {image}, is kept even though the command says
        // folders.
        if (kinds.isEmpty() || kinds.contains(Kind::folder) || kinds == onlyFiles)
            kinds = {Kind::folder};
    } else if (folderWord && fileWord) {
        kinds.removeAll(Kind::file);
        // Five kinds or more come to no restriction worth keeping.
        if (kinds.size() > 4)
            kinds.clear();
    } else if (fileWord) {
        removeFolderKind(kinds);
        if (kinds.isEmpty())
            kinds = onlyFiles;
    } else if (kinds == onlyFiles) {
        // Neither word was said, so a lone file kind has no backing and is dropped; a list such as
        // {image} stays.
        kinds.clear();
    }
    return match;
}

} // namespace tarnwick::Agent
