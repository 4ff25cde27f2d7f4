/*
 * Filters and tests for lists of names, each checking entries against the command text, a set of
 * extensions or a fixed word list. The functions that return a list build a new one in the
 * original order, while the removing ones edit the caller's list in place. Extension masks are
 * mostly judged by their extension and other names by their text, so a rule for masks leaves plain
 * names alone. Nothing is shared between calls except constant tables.
 */
#include "agent/planner/NameListFilters.h"

#include "agent/formats/FormatTargets.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/MatchNameCleaning.h"
#include "agent/planner/NameMasks.h"
#include "agent/planner/PlatformProfiles.h"
#include "agent/services/FolderNames.h"
#include "platform/text/SplitWords.h"
#include "agent/services/TagColourNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Shared by the copying filters; duplicates that pass the test stay duplicates.
template <typename Keep>
QStringList kept(const QStringList& names, Keep keep)
{
    QStringList result;
    std::ranges::copy_if(names, std::back_inserter(result), keep);
    return result;
}

bool isMask(const QString& name)
{
    // A question mark makes a mask as well, not only a star.
    return name.contains(u'*') || name.contains(u'?');
}

} // namespace

QStringList plainNames(const QStringList& names)
{
    return kept(names, [](const QString& name) { return !isMask(name); });
}

QStringList visibleNames(const QStringList& names)
{
    // A leading dot marks a hidden file on Unix systems.
    return kept(names, [](const QString& name) { return !name.isEmpty() && !name.startsWith(u'.'); });
}

QStringList extensionPatterns(const QStringList& names)
{
    return kept(names, [](const QString& name) { return maskExtension(name).has_value(); });
}

QStringList namesSaid(const QStringList& names, const QString& text, const QSet<QString>& extensions)
{
    // A mask is compared with `extensions` alone: "*.png" is not kept just because "png" occurs in
    // the text.
    return kept(names, [&](const QString& name) {
        if (const std::optional<QString> extension = maskExtension(name))
            return extensions.contains(*extension);
        return text.contains(nameCore(name));
    });
}

bool nameSaid(const QString& name, const QString& lower)
{
    return VoiceCommand::looselyContains(lower, name) || FileLexicon::mentions(name, lower);
}

QStringList namesMentioned(const QStringList& names, const QString& text)
{
    // Names under three characters are skipped because they are too easily found by chance. The
    // one excluded word is refused in any case.
    return kept(names, [&](const QString& name) {
        return name.size() >= 3 && name.toLower() != u"brand"_s && VoiceCommand::looselyContains(text, name);
    });
}

QStringList wordsOutsideFolderPhrases(const QStringList& names, const QString& text)
{
    // A name that occurs only as a destination goes: for "перенеси в папку Raw" the name "Raw" is
    // no longer in the reduced text.
    const QString reduced = removingFolderPhrases(text);
    return kept(names, [&](const QString& name) { return VoiceCommand::looselyContains(reduced, name); });
}

QStringList droppingNamePlaceholders(const QStringList& names)
{
    // The comparison is exact, so "Name" with a capital stays.
    return kept(names, [](const QString& name) { return name != u"n"_s && name != u"name"_s; });
}

// Inside the body `names` is the parameter, which hides the function. Entries must equal one in
// `notIn` exactly, case included.
QStringList names(const QStringList& names, const QSet<QString>& notIn)
{
    return kept(names, [&](const QString& name) { return !notIn.contains(name); });
}

bool isEmptyWord(const QString& name)
{
    // These are stems compared with the start of the name's core, so "пустые" and "пустой" both
    // count, and Czech works with or without its accents.
    static const QStringList emptyWords{u"пуст"_s, u"empty"_s, u"prázdn"_s, u"prazdn"_s};
    const QString core = nameCore(name);
    return std::ranges::any_of(emptyWords, [&](const QString& word) { return core.startsWith(word); });
}

void removeEmptyWords(QStringList& names)
{
    names.removeIf(isEmptyWord);
}

// Only masks are affected: with png in the set "*.png" goes and "cover.png" stays.
void removeExtensionPatterns(QStringList& names, const QSet<QString>& extensions)
{
    names.removeIf([&](const QString& name) {
        const std::optional<QString> extension = maskExtension(name);
        return extension && extensions.contains(*extension);
    });
}

// Only the name is lowered here, so the set must already be lower-case. Masks are removed like any
// other name.
void removeNames(QStringList& names, const QSet<QString>& lowered)
{
    names.removeIf([&](const QString& name) { return lowered.contains(name.toLower()); });
}

// Unlike the QSet overload, this one spares names with a star. Changing the container type at a
// call therefore changes the result.
void removeNames(QStringList& names, const QStringList& lowered)
{
    names.removeIf([&](const QString& name) { return !name.contains(u'*') && lowered.contains(name.toLower()); });
}

// A size such as "10 MB" can end up in a match as the mask "*.mb". It goes unless the command
// really names that extension, which `named` tells.
void removeSizeUnitPatterns(QStringList& names, const QSet<QString>& named)
{
    static const QSet<QString> sizeUnits{u"mb"_s, u"ma"_s, u"gb"_s, u"kb"_s, u"tb"_s};
    names.removeIf([&](const QString& name) {
        const std::optional<QString> extension = maskExtension(name);
        return extension && sizeUnits.contains(*extension) && !named.contains(*extension);
    });
}

void removeTargetFormatPatterns(QStringList& names, const QString& format, const QSet<QString>& named)
{
    names.removeIf([&](const QString& name) {
        const std::optional<QString> extension = maskExtension(name);
        // An extension missing from the table stands for itself, so "*.png" goes for the target
        // "png". It stays if `named` holds png, since the command then also uses it to pick files.
        return extension && formatWords().value(*extension, *extension) == format && !named.contains(*extension);
    });
}

bool containsIgnoringCase(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// First means first in `words`, not the earliest in the text.
std::optional<QString> firstMentionedName(const QStringList& words, const QString& text)
{
    const auto found = std::ranges::find_if(
        words, [&](const QString& word) { return word.size() >= 3 && VoiceCommand::looselyContains(text, word); });
    return found == words.end() ? std::nullopt : std::optional<QString>(*found);
}

// An empty list gives true, so a caller that needs at least one name has to test for that itself.
bool namesOnlyFolderOrDiskImages(const QStringList& names, const QString& folder)
{
    static const QSet<QString> diskImages{u"*.dmg"_s, u"*.img"_s, u"*.iso"_s, u"*.sparseimage"_s};
    const QString folderKey = folder.toLower();
    return std::ranges::all_of(names, [&](const QString& name) {
        const QString lowered = name.toLower();
        qsizetype begin = 0;
        qsizetype end = lowered.size();
        // Trims slashes and spaces at both ends: "/Refs/" has begin 1 and end 5 and becomes
        // "refs". The `folder` argument is only lowered, so it must come without them.
        while (begin < end && (lowered.at(begin) == u'/' || lowered.at(begin) == u' '))
            ++begin;
        while (end > begin && (lowered.at(end - 1) == u'/' || lowered.at(end - 1) == u' '))
            --end;
        return lowered.mid(begin, end - begin) == folderKey || diskImages.contains(lowered);
    });
}

// No separator gives no value, but a separator that does not occur gives the whole text. For "jpg
// except raw" and "except" the result is "jpg ", with its trailing space.
std::optional<QString> textBefore(const QString& text, const std::optional<QString>& separator)
{
    if (!separator)
        return std::nullopt;
    const qsizetype at = text.indexOf(*separator);
    return at < 0 ? text : text.left(at);
}

bool allWordsKnown(const QString& text, const QSet<QString>& known)
{
    return std::ranges::all_of(splitWords(text.toLower()), [&](const QString& word) {
        // Words of up to two letters pass whatever they are, since the kind word test falls back
        // to true for them. An empty text passes too.
        if (word.size() <= 1 || namesOnlyKindWords(word, true))
            return true;
        return known.contains(word) || platformProfileName(word).has_value();
    });
}

QStringList finderTagNames(const QStringList& words)
{
    QStringList result;
    // One result for each word in the same order, so positions in both lists correspond.
    std::ranges::transform(words, std::back_inserter(result), finderTagName);
    return result;
}

// The fallback true means words of one or two letters are dropped along with the generic ones.
QSet<QString> droppingGenericNames(const QSet<QString>& words)
{
    QSet<QString> result;
    for (const QString& word : words)
        if (!namesOnlyKindWords(word, true))
            result.insert(word);
    return result;
}

QSet<QString> droppingContainerExtensions(const QSet<QString>& extensions)
{
    static const QSet<QString> containers{u"dmg"_s, u"img"_s, u"iso"_s, u"sparseimage"_s, u"zip"_s, u"7z"_s};
    // {zip, jpg} becomes {jpg}; the argument itself is not changed.
    return extensions - containers;
}

QList<Kind> kindsNamed(const QStringList& names)
{
    // Kinds are added name by name without merging, so two names with the same kind word list that
    // kind twice.
    QList<Kind> kinds;
    for (const QString& name : names)
        kinds.append(kindWords(name.toLower()));
    return kinds;
}

} // namespace tarnwick::Agent
