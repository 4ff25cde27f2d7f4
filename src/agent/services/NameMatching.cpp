/*
 * Matches a request against a list of names in stages that go from strict to loose, stopping at
 * the first stage that gives a result. Both public functions try equality first. matchingNames
 * then wants every word to fit and falls back on bestMatchingName, which settles for some of them.
 */
#include "agent/services/NameMatching.h"

#include "platform/text/SplitWords.h"
#include "agent/services/FolderNames.h"

namespace tarnwick::Agent {
namespace {

// The request's words that take part in matching: shorter ones would be
// found inside almost any name.
QStringList matchingWords(const QString& lowered)
{
    QStringList kept = splitWords(lowered);
    kept.removeIf([](const QString& word) { return word.size() < 2; });
    return kept;
}

std::optional<QString> equalIgnoringCase(const QString& lowered, const QStringList& names)
{
    for (const QString& name : names) {
        if (name.toLower() == lowered)
            return name;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> bestMatchingName(const QString& request, const QStringList& names)
{
    const QString lowered = request.toLower();
    if (const auto equal = equalIgnoringCase(lowered, names))
        return equal;
    // An empty request gets this far and is contained in the first name, so that name is returned.
    // matchingNames returns before it could pass such a request on.
    for (const QString& name : names) {
        if (name.toLower().contains(lowered))
            return name;
    }
    const QStringList requestWords = matchingWords(lowered);
    std::optional<QString> best;
    qsizetype bestScore = 0;
    for (const QString& name : names) {
        const QString loweredName = name.toLower();
        const qsizetype score = std::count_if(requestWords.begin(), requestWords.end(), [&](const QString& word) {
            return VoiceCommand::looselyContains(loweredName, word);
        });
        // Strictly greater, so a score of 0 never sets a name and a later tie changes nothing:
        // scores 1, 2, 2 give the second name.
        if (score > bestScore) {
            bestScore = score;
            best = name;
        }
    }
    return best;
}

QStringList matchingNames(const QString& request, const QStringList& names)
{
    const QString lowered = request.toLower();
    if (const auto equal = equalIgnoringCase(lowered, names))
        return {*equal};
    const QStringList requestWords = matchingWords(lowered);
    if (requestWords.isEmpty())
        return {};
    QStringList matching;
    for (const QString& name : names) {
        QString spaced = name.toLower();
        // "brand-guide_2024" is compared as "brand guide 2024". The name appended below keeps its
        // own spelling.
        spaced.replace(u'_', u' ').replace(u'-', u' ');
        const bool fits = std::all_of(requestWords.begin(), requestWords.end(), [&](const QString& word) {
            return VoiceCommand::looselyContains(spaced, word);
        });
        if (fits)
            matching.append(name);
    }
    if (!matching.isEmpty())
        return matching;
    // No name fits all the words, so one that contains the whole request or matches some of its
    // words is still offered.
    const std::optional<QString> best = bestMatchingName(request, names);
    return best ? QStringList{*best} : QStringList{};
}

} // namespace tarnwick::Agent
