/*
 * Decides which parts of a match the command's wording supports and removes the rest. Names are
 * judged one by one, by extension for masks and by text, transliteration or base name for others.
 * Descriptions and search words are split into words and dropped if these are only filler or kind
 * words. The cleaning runs in a fixed order: names first, against the kinds as they came in, then
 * the kinds, then the texts that depend on the shortened kinds.
 */
#include "agent/planner/MatchNameCleaning.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/NameMasks.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"
#include "platform/text/SplitWords.h"
#include "core/files/FileKind.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The stem may sit anywhere in the word, so inflected and prefixed forms count too.
bool containsLexiconStem(const QString& word)
{
    return std::ranges::any_of(FileLexicon::families(), [&](const FileLexicon::Family& family) {
        return std::ranges::any_of(family.stems, [&](const QString& stem) { return word.contains(stem); });
    });
}

bool onlyFiles(const QList<Kind>& kinds)
{
    return kinds.isEmpty() || kinds == QList<Kind>{Kind::file};
}

} // namespace

bool isFillerWord(const QString& word, const QSet<QString>& generic)
{
    static const QStringList folderWords{u"папк"_s, u"папок"_s, u"folder"_s, u"slož"_s, u"sloz"_s, u"каталог"_s};
    static const IcuRegex versionTag(u"^v\\d{1,3}$"_s);
    // A result other than the general file kind means the word is a known extension.
    if (FileKind::fromExtension(word) != FileKind::file || generic.contains(word))
        return true;
    // The length limit stops short entries from swallowing unrelated words: as a prefix, "all"
    // would make "alloy" filler.
    const bool beginsWithGeneric = std::ranges::any_of(
        generic, [&](const QString& entry) { return entry.size() > 3 && word.startsWith(entry); });
    return beginsWithGeneric || startsWithAny(folderWords, word) || versionTag.matches(word);
}

// Words of one or two letters are ignored, so a text made only of those returns `fallback`.
bool namesOnlyKindWords(const QString& text, bool fallback)
{
    QStringList words;
    for (const QString& word : splitWords(text.toLower()))
        if (word.size() >= 3)
            words.append(word);
    if (words.isEmpty())
        return fallback;
    const QSet<QString>& generic = genericWords();
    // Asked of the whole text once. Without an extension in it, the first word that is not filler
    // settles the answer as false.
    const bool textNamesExtensions = !FileLexicon::extensions(text.toLower()).isEmpty();
    for (const QString& word : words) {
        if (isFillerWord(word, generic))
            continue;
        if (!textNamesExtensions)
            return false;
        if (FileLexicon::extensions(word).isEmpty() && !containsLexiconStem(word))
            return false;
    }
    return true;
}

bool baseNameMentioned(const QString& name, const QString& command)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot's index is also the length of the base. "report.pdf" has its dot at 6 and is
    // searched as "report"; "photo.jpg" has it at 5 and is refused, as short bases turn up by
    // chance.
    if (name.contains(u'*') || dot < 0 || name.size() - dot - 1 > 5 || dot <= 5)
        return false;
    return command.contains(name.left(dot));
}

bool isNameSaid(const QString& name, const QSet<QString>& extensions, const QString& command,
                const QList<Kind>& kinds)
{
    const QString core = nameCore(name);
    // Any text contains the empty string, so without this test an empty core would always count as
    // said.
    if (core.isEmpty())
        return false;
    // A mask is decided here and never reaches the text tests. An extension unknown to the lexicon
    // needs to be a word of the command, and the kinds must not be specific: "*.xyz" beside
    // {image} goes even if "xyz" was said.
    if (const std::optional<QString> extension = maskExtension(name)) {
        if (extensions.contains(*extension))
            return true;
        return onlyFiles(kinds) && splitWords(command).contains(*extension);
    }
    // The second test lets "summer*trip" match the words "summer trip".
    if (command.contains(core) || command.contains(QString(core).replace(u'*', u' ')))
        return true;
    if (core.size() < 4)
        return false;
    if (FileLexicon::transliterated(command).contains(QString(core).remove(u'*')))
        return true;
    return baseNameMentioned(core, command);
}

Match cleaningNames(Match match, const QString& command)
{
    // A name is read from where its run of characters starts: tried from
    // every character of a long word, each read the word to its end and the
    // search ran out of its time limit.
    static const IcuRegex fileNameWithExtension(uR"((?<![\p{L}\p{N}_\-])[\p{L}\p{N}_\-]{2,}\.[A-Za-z0-9]{2,5}\b)"_s);
    static const IcuRegex presentationWords(uR"(презентац|presentation|prezentac|слайд|slides?\b)"_s);

    const QSet<QString> extensions = FileLexicon::extensions(command);
    QStringList names;
    for (const QString& name : std::as_const(match.names))
        if (isNameSaid(name, extensions, command, match.kinds))
            names.append(name);
    // The model may know an extension the lexicon does not.
    if (names.isEmpty() && match.names.size() == 1 && maskExtension(match.names.first()) && extensions.isEmpty()
        && (onlyFiles(match.kinds) || match.kinds.size() > 4))
        names = match.names;
    match.names = names;

    // Must follow the name checks, which read the full list. Five kinds or more become {file} if
    // file is among them, otherwise no restriction.
    if (match.kinds.size() > 4)
        match.kinds = match.kinds.contains(Kind::file) ? QList<Kind>{Kind::file} : QList<Kind>{};

    if (!match.description.isEmpty()) {
        const bool pictureKinds = std::ranges::any_of(match.kinds, [](Kind kind) {
            return kind == Kind::image || kind == Kind::video || kind == Kind::psd;
        });
        // A description survives only without kinds or with a picture kind, and only if the
        // command names no file outright. The fallback true also clears one made of very short
        // words.
        if ((!match.kinds.isEmpty() && !pictureKinds) || namesOnlyKindWords(match.description, true)
            || fileNameWithExtension.matches(command))
            match.description.clear();
    }
    // Here the fallback is false, so a short search text such as "id" is kept.
    if (!match.text.isEmpty() && namesOnlyKindWords(match.text, false))
        match.text.clear();
    if (match.kinds.contains(Kind::document) && !match.kinds.contains(Kind::slides) && presentationWords.matches(command))
        match.kinds.append(Kind::slides);
    return match;
}

} // namespace tarnwick::Agent
