#include "agent/planner/ExclusionClause.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"
#include "platform/text/SplitWords.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnwick::Agent {
namespace {

// At most this many words after the exclusion word belong to the clause.
constexpr qsizetype kClauseWords = 6;
// A family of this many extensions or more can be named in part.
constexpr qsizetype kPartialFamily = 4;
// A word shorter than this with a dot is an abbreviation, not a file name.
constexpr qsizetype kShortestName = 4;

const std::vector<std::pair<Kind, QStringList>>& kindWordTable()
{
    static const std::vector<std::pair<Kind, QStringList>> table{
        {Kind::folder, {"папк", "папок", "folder", "slož", "sloz", "каталог"}},
        {Kind::image, {"картин", "фото", "изображ", "image", "photo", "picture", "obráz", "fotk"}},
        {Kind::video, {"видео", "ролик", "video", "videa"}},
        {Kind::document, {"документ", "document", "dokument"}},
        {Kind::audio, {"аудио", "музык", "audio", "звук"}},
        {Kind::archive, {"архив", "archive"}},
    };
    return table;
}

// The clause ends where another action of the command begins.
const QStringList& clauseEnds()
{
    static const QStringList ends{" и перенес", " и скопир", " и удал", " и помет", " и выдел",
                                  " и разлож",  " and ",     " a přesu", " a smaž"};
    return ends;
}

const QStringList& destinationMarkers()
{
    static const QStringList markers{" в ", " во ", " to ", " into ", " do ", " na "};
    return markers;
}

const QStringList& excludedSelectionWords()
{
    static const QStringList words{"выделен", "отмечен", "selected", "highlighted",
                                   "označen", "vybran",  "этих",     "these"};
    return words;
}

// The rest of the command up to punctuation; a full stop counts only where a
// blank or the end follows, so "report.pdf" stays whole.
QString beforePunctuation(const QString& rest)
{
    static const IcuRegex end(QStringLiteral("[,;:!?]|\\.(?=\\s|$)"));
    const std::optional<IcuRegex::Match> found = end.firstMatch(rest);
    return found ? rest.left(found->start) : rest;
}

// The text up to the first following action. "и выделенных" and "and
// selected" go on naming what is left out, though " и выдел" and " and "
// begin an action ("и выдели видео").
QString beforeNextAction(const QString& text)
{
    qsizetype cut = text.size();
    for (const QString& marker : clauseEnds()) {
        for (qsizetype at = text.indexOf(marker); at >= 0 && at < cut; at = text.indexOf(marker, at + 1)) {
            const QString afterConjunction = text.mid(text.indexOf(u' ', at + 1) + 1);
            if (!startsWithAny(excludedSelectionWords(), afterConjunction)) {
                cut = at;
                break;
            }
        }
    }
    return text.left(cut);
}

QString clausePhrase(const QString& rest)
{
    QString clause = beforeNextAction(beforePunctuation(rest));
    for (const QString& marker : destinationMarkers()) {
        const QString spaced = u' ' + clause;
        const qsizetype at = spaced.indexOf(marker);
        if (at >= 0)
            clause = spaced.left(at).trimmed();
    }
    return clause.split(u' ', Qt::SkipEmptyParts).mid(0, kClauseWords).join(u' ');
}

// The extensions the phrase leaves out: each family named as a whole, but
// of a family written only as some of its extensions, just those.
QStringList excludedExtensions(const QString& phrase)
{
    QSet<QString> extensions = FileLexicon::extensions(phrase);
    const QStringList phraseWords = splitWords(phrase);
    const QSet<QString> written(phraseWords.cbegin(), phraseWords.cend());
    if (!written.isEmpty()) {
        for (const FileLexicon::Family& family : FileLexicon::families()) {
            if (family.extensions.size() < kPartialFamily)
                continue;
            const bool anyWritten = std::any_of(family.extensions.cbegin(), family.extensions.cend(),
                                                [&](const QString& extension) { return written.contains(extension); });
            if (!anyWritten || FileLexicon::namesFamily(phrase, family))
                continue;
            for (const QString& extension : family.extensions) {
                if (!written.contains(extension))
                    extensions.remove(extension);
            }
        }
    }
    QStringList sorted(extensions.cbegin(), extensions.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList masks;
    for (const QString& extension : sorted)
        masks << QStringLiteral("*.") + extension;
    return masks;
}

QStringList exactNames(const QString& phrase)
{
    QStringList names;
    for (const QString& word : phrase.split(u' ', Qt::SkipEmptyParts)) {
        if (word.contains(u'.') && !word.startsWith(u'.') && FileLexicon::characterCount(word) >= kShortestName)
            names << word;
    }
    return names;
}

} // namespace

QList<Kind> kindWords(const QString& lowered)
{
    static const IcuRegex archiving(QStringLiteral("(за|раз)архив\\w*|архивир\\w*"));
    const QString text = archiving.replaceAll(lowered, QStringLiteral(" "));
    QList<Kind> kinds;
    for (const auto& [kind, stems] : kindWordTable()) {
        if (mentionsAny(stems, text))
            kinds << kind;
    }
    return kinds;
}

std::optional<Exclusion> exclusionClause(const QString& command)
{
    const QString lowered = command.toLower();
    const std::optional<QString> word = firstMentioned(exceptWords(), lowered);
    if (!word)
        return std::nullopt;
    const QString phrase = clausePhrase(lowered.mid(lowered.indexOf(*word) + word->size()));

    Exclusion exclusion{excludedExtensions(phrase) + exactNames(phrase), kindWords(phrase),
                        mentionsAny(excludedSelectionWords(), phrase)};
    if (exclusion.names.isEmpty() && exclusion.kinds.isEmpty() && !exclusion.selection)
        return std::nullopt;
    return exclusion;
}

} // namespace tarnwick::Agent
