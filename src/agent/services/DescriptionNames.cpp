/*
 * Matches a description against file names by comparing shortened words. The description is cut to
 * stems once, then each file's name words must meet all of them; nullopt, not an empty list, tells
 * the caller that the names settle nothing.
 */
#include "agent/services/DescriptionNames.h"

#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/RuleWords.h"
#include "agent/services/AgentFolderItems.h"
#include "files/relations/NameStems.h"
#include "platform/text/SplitWords.h"

#include <QStringList>

#include <algorithm>

namespace tarnwick::Agent {
namespace {

// The generic words long enough to count as the beginning of another word.
const QStringList& longGenericWords()
{
    static const QStringList words = [] {
        QStringList kept;
        for (const QString& word : genericWords()) {
            if (word.size() >= 4)
                kept.append(word);
        }
        return kept;
    }();
    return words;
}

bool isSignificant(const QString& word)
{
    if (word.size() <= 3 || genericWords().contains(word))
        return false;
    // Shorter generic words reject only an equal word, through the test above; these also reject
    // longer words that begin with them.
    const QStringList& prefixes = longGenericWords();
    return std::none_of(prefixes.cbegin(), prefixes.cend(),
                        [&](const QString& prefix) { return word.startsWith(prefix); });
}

QString stemOf(const QString& word)
{
    const QString latin = FileLexicon::transliterated(word);
    const qsizetype length = latin.size();
    // "sunset" has 6 letters and keeps 4, "suns"; "mountain" has 8 and keeps 6, "mounta".
    const qsizetype kept = length - 2 < 5 ? 4 : length - 2;
    return latin.left(kept);
}

bool covers(const QStringList& nameWords, const QString& stem)
{
    return std::any_of(nameWords.cbegin(), nameWords.cend(), [&](const QString& word) {
        // Either side may be the longer one: the stem "mounta" is met by "mountains" and by
        // "mount".
        return word.size() >= 4 && (word.startsWith(stem) || stem.startsWith(word));
    });
}

} // namespace

std::optional<QList<QUrl>> filesNamed(const QString& description, const QList<QUrl>& files)
{
    QStringList stems;
    for (const QString& word : splitWords(description.toLower())) {
        if (isSignificant(word))
            stems.append(stemOf(word));
    }
    // Without this return, all_of over no stems would be true and every file would be kept.
    if (stems.isEmpty())
        return std::nullopt;
    QList<QUrl> kept;
    for (const QUrl& file : files) {
        const QStringList nameWords = Relations::stemTokens(itemName(file));
        if (std::all_of(stems.cbegin(), stems.cend(), [&](const QString& stem) { return covers(nameWords, stem); }))
            kept.append(file);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

} // namespace tarnwick::Agent
