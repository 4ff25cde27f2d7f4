/*
 * Decides from word lists whether a command asks for the Trash, and extracts what it says to leave
 * alone. The verdict tries the strongest evidence first: a blanket refusal, then trash phrases,
 * trash words, and last the vague cleaning words that call for a question. The helpers for
 * negation, hedging and attributes look at a few words around an index into the split text, so
 * they expect lower-case words. The lexicon supplies the trash and cleaning words and can be
 * extended by the user; the guard lists here are fixed.
 */
#include "agent/services/IntentPolicy.h"

#include "agent/planner/WordMatching.h"
#include "agent/services/CommandLanguage.h"
#include "platform/text/SplitWords.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"
#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace tarnwick::Agent::IntentPolicy {
namespace {

// Any of these settles the verdict as denied before a single verb is looked at, even if the
// command also holds a plain "delete".
const QStringList kDenyPhrases{
    "ничего не трог", "ничего не удал", "ничего не стир", "пока не трогай", "ничего пока не трог",
    "don't touch anything", "do not touch anything", "dont touch anything", "don't delete anything",
    "do not delete anything", "without deleting", "без удаления", "nic nemaž", "nic nemaz", "na nic nesahej",
};
// With one of these, "remove" means taking items out of the selection, and vague cleaning words
// raise no question.
const QStringList kSelectionPhrases{
    "из выделен", "из выбран", "from selection", "from the selection", "z výběru", "z vyberu", "z označen",
};
// Words that begin like a trash stem without being one.
const QStringList kExceptionPrefixes{
    "стерео", "binary", "bind", "binder", "bingo", "binge", "removable", "trashy", "koši", "кошел",
};
// Trash stems that match only as the whole word ("bin" is no stem of "bins").
const QStringList kWholeWordStems{"bin", "koš"};
// Czech joins the negation to the verb, so isNegated, which looks for a separate word, cannot see
// it. These stems carry verb and negation together.
const QStringList kCzechNegatedVerbs{
    "nemaž", "nemaz", "neodstraň", "neodstran", "nevyhazuj", "nevyhoď", "nevyhod", "nesmaž", "nesmaz", "nezahazuj",
};
// Compared as whole words, so "no" does not match "note".
const QStringList kNegationWords{"не", "ни", "нельзя", "not", "never", "don", "dont", "no", "без", "without", "nikdy"};
const QStringList kModalWords{
    "можно", "могу", "можем", "стоит", "can", "could", "should", "might", "may", "lze", "můžu", "muzu", "můžeme",
};
// An addressee after the modal turns the question into a request: "can you delete these" asks for
// it, "can i delete these" only wonders.
const QStringList kAddresseeWords{"you", "ты", "вы"};
const QStringList kAttributePrefixes{
    "метк", "тег", "коммент", "цвет", "tag", "label", "comment", "color", "colour",
    "štítek", "stitek", "komentář", "komentar", "barv",
};
// Wider than the trash stems, since "touch" protects files without being a word for deleting. They
// count only when negated.
const QStringList kProtectVerbs{
    "удал", "трог", "тронь", "стир", "сотр", "выкид", "выбрас", "delete", "remove",
    "touch", "erase", "trash", "maž", "maz", "sahej", "odstraň", "odstran",
};
// Words that end a protected phrase where no punctuation does. "удали" is among them because it
// starts a new order.
const QStringList kClauseWords{"а", "но", "и", "зато", "удали", "but", "and", "then", "ale", "a"};

// The longest a protected phrase grows, in words.
constexpr qsizetype kProtectedWords = 5;

// The result starts with every built-in entry, so a user's file can add words but not take any
// away. A missing key or a value that is no array adds nothing, and an element that is no string
// reads as empty and is left out.
QStringList userEntries(const QJsonObject& object, const QString& key, const QStringList& builtIn)
{
    QStringList merged = builtIn;
    for (const QJsonValue& value : object.value(key).toArray()) {
        // Trimming spaces and tabs only: other blanks may belong to a phrase.
        QString entry = value.toString().toLower();
        const auto blank = [](QChar character) { return character == u' ' || character == u'\t'; };
        while (!entry.isEmpty() && blank(entry.front()))
            entry.remove(0, 1);
        while (!entry.isEmpty() && blank(entry.back()))
            entry.chop(1);
        // An empty entry must not get in: every word begins with an empty stem, so each command
        // would look like a trash request.
        if (!entry.isEmpty() && !builtIn.contains(entry))
            merged.append(entry);
    }
    return merged;
}

// Stems match as prefixes, so "удал" covers "удали" and "удалить"; the few listed as whole words
// need equality.
bool hasTrashStem(const QString& word, const QStringList& stems)
{
    return std::any_of(stems.cbegin(), stems.cend(), [&](const QString& stem) {
        return kWholeWordStems.contains(stem) ? word == stem : word.startsWith(stem);
    });
}

// The index of the first word that begins with the phrase's first word.
std::optional<qsizetype> phraseIndex(const QString& phrase, const QStringList& ws)
{
    const QStringList phraseWords = splitWords(phrase);
    const QString first = phraseWords.isEmpty() ? phrase : phraseWords.front();
    const auto found = std::find_if(ws.cbegin(), ws.cend(), [&](const QString& word) { return word.startsWith(first); });
    if (found == ws.cend())
        return std::nullopt;
    return found - ws.cbegin();
}

} // namespace

Lexicon builtInLexicon()
{
    // The trash lists lead straight to an allowed verdict, the ambiguous ones only to a question.
    // A word that often means mere tidying therefore belongs in the second pair.
    return {
        .trash = {"удал", "корзин", "выброс", "выбрас", "выкин", "выкид", "стере", "стёр", "стира", "сотр",
                  "грох", "снес", "уничтож", "delete", "trash", "erase", "remove", "bin", "smaž", "smaz",
                  "odstraň", "odstran", "vymaž", "vymaz", "zahoď", "zahod", "vyhoď", "vyhod", "koš"},
        .trashPhrases = {"в мусор", "на помойку", "do koše", "to the bin", "in the bin"},
        .ambiguous = {"убер", "убир", "почист", "вычист", "расчист", "избав", "clean", "clear", "tidy",
                      "uklid", "ukliď", "zbav", "vyčist", "vycist"},
        .ambiguousPhrases = {"get rid of", "clean up"},
    };
}

Lexicon loadedLexicon(const QString& path)
{
    const Lexicon builtIn = builtInLexicon();
    const JsonFile::Contents contents = JsonFile(path, QString()).read();
    if (contents.state != JsonFile::Contents::State::read)
        return builtIn;
    const QJsonDocument document = QJsonDocument::fromJson(contents.data);
    if (!document.isObject())
        return builtIn;
    const QJsonObject object = document.object();
    return {
        .trash = userEntries(object, QStringLiteral("trash"), builtIn.trash),
        .trashPhrases = userEntries(object, QStringLiteral("trashPhrases"), builtIn.trashPhrases),
        .ambiguous = userEntries(object, QStringLiteral("ambiguous"), builtIn.ambiguous),
        .ambiguousPhrases = userEntries(object, QStringLiteral("ambiguousPhrases"), builtIn.ambiguousPhrases),
    };
}

const Lexicon& lexicon()
{
    // The path only: reading must not create the application-data folder.
    static const Lexicon loaded = loadedLexicon(AppFolders::applicationDataPath() + QStringLiteral("/lexicon.json"));
    return loaded;
}

QStringList clauses(const QString& text)
{
    // Starts with one empty piece so that back() is valid from the first character. Adjacent marks
    // leave empty pieces, removed at the end; blanks around a piece stay.
    QStringList pieces{QString()};
    for (const QChar character : text) {
        if (QStringView(u",.;!?").contains(character))
            pieces.append(QString());
        else
            pieces.back().append(character);
    }
    pieces.removeAll(QString());
    return pieces;
}

bool isNegated(const QStringList& words, qsizetype index)
{
    // Two words back, so "не надо удалять" is still negated at index 2. The lower bound is clamped
    // to 0 for verbs at the start.
    for (qsizetype before = std::max<qsizetype>(0, index - 2); before < index; ++before) {
        if (kNegationWords.contains(words.at(before)))
            return true;
    }
    return false;
}

bool isHedged(const QStringList& words, qsizetype index)
{
    if (index + 1 < words.size() && words.at(index + 1) == u"ли")
        return true;
    // Walks backwards, so the modal nearest to the verb decides and one further away is not
    // consulted. In "can you delete" the verb is at 2 and the modal at 0; the slice between them
    // is "you", which makes it a request and not a hedge.
    for (qsizetype before = index - 1; before >= std::max<qsizetype>(0, index - 3); --before) {
        if (kModalWords.contains(words.at(before))) {
            const auto between = words.sliced(before + 1, index - before - 1);
            return std::none_of(between.cbegin(), between.cend(),
                                [](const QString& word) { return kAddresseeWords.contains(word); });
        }
    }
    return false;
}

bool namesAttribute(const QStringList& words, qsizetype index)
{
    // The bound is exclusive: index + 4 covers three following words, as in "remove the old red
    // label" it would not, while "remove the red label" is caught at index 3.
    const qsizetype end = std::min(words.size(), index + 4);
    for (qsizetype after = index + 1; after < end; ++after) {
        if (startsWithAny(kAttributePrefixes, words.at(after)))
            return true;
    }
    return false;
}

// A plain trash request wins over negated ones in the same command, so refusals are only
// remembered while the scan goes on, and are returned once nothing has allowed the Trash.
Verdict verdict(const QString& text, const Lexicon& lexicon)
{
    using Kind = Verdict::Kind;
    const QString t = text.toLower();
    if (const auto deny = firstMentioned(kDenyPhrases, t))
        return {Kind::denied, *deny};

    const QStringList ws = splitWords(t);
    const bool fromSelection = mentionsAny(kSelectionPhrases, t);
    // Holds the first refusal as evidence. In "не удаляй psd, удали jpg" the first verb is
    // remembered here, but the second is not negated and the verdict is allowed.
    std::optional<QString> denial;
    const auto remember = [&](const QString& evidence) {
        if (!denial)
            denial = evidence;
    };

    for (const QString& phrase : lexicon.trashPhrases) {
        if (!t.contains(phrase))
            continue;
        const auto index = phraseIndex(phrase, ws);
        // A phrase whose first word begins no word of the text has no place to test for negation
        // and counts as a request.
        if (!index || !isNegated(ws, *index))
            return {Kind::allowed, phrase};
        remember(phrase);
    }

    for (qsizetype i = 0; i < ws.size(); ++i) {
        const QString& w = ws.at(i);
        // Comes before the trash stems, so that a stem added by the user cannot turn a negated
        // Czech verb into a request.
        if (startsWithAny(kCzechNegatedVerbs, w)) {
            remember(w);
            continue;
        }
        if (startsWithAny(kExceptionPrefixes, w) || !hasTrashStem(w, lexicon.trash))
            continue;
        // Removing from the selection deselects; a tag or label after the
        // verb is what goes, not the files.
        if ((fromSelection && w.startsWith(u"remove")) || namesAttribute(ws, i))
            continue;
        // A hedged verb is treated like a negated one: asking whether something may be deleted is
        // no order to delete it.
        if (isNegated(ws, i) || isHedged(ws, i)) {
            remember(w);
            continue;
        }
        return {Kind::allowed, w};
    }
    // Tested before the vague words, so a command that says both "do not delete" and "clean up" is
    // refused without a question.
    if (denial)
        return {Kind::denied, *denial};
    if (fromSelection)
        return {};

    if (const auto phrase = firstMentioned(lexicon.ambiguousPhrases, t))
        return {Kind::ambiguous, *phrase};
    for (qsizetype i = 0; i < ws.size(); ++i) {
        const QString& w = ws.at(i);
        // Unlike a trash verb, a negated cleaning word is passed over without being remembered, so
        // it leads to no verdict of its own.
        if (startsWithAny(lexicon.ambiguous, w) && !isNegated(ws, i) && !namesAttribute(ws, i))
            return {Kind::ambiguous, w};
    }
    return {};
}

// The verb suggested in each language matches a built-in trash stem, so a command repeated with it
// can be allowed outright and not questioned again.
QString confirmationQuestion(const QString& evidence, const QString& text)
{
    switch (commandLanguage(text)) {
    case CommandLanguage::russian:
        return localized(QStringLiteral("«%1» — отправить в Корзину? Если да, скажите «удали…».")).arg(evidence);
    case CommandLanguage::czech:
        return localized(QStringLiteral("Má „%1“ znamenat přesunout do koše? Pokud ano, řekněte „smaž…“.")).arg(evidence);
    case CommandLanguage::english:
        break;
    }
    return localized(QStringLiteral("Should “%1” move files to the Trash? If so, say “delete …”.")).arg(evidence);
}

QStringList protectedPhrases(const QString& text)
{
    QStringList phrases;
    // Cutting at punctuation first keeps a phrase from running into the next clause, and a
    // negation from reaching across a comma.
    for (const QString& clause : clauses(text.toLower())) {
        const QStringList ws = splitWords(clause);
        for (qsizetype i = 0; i < ws.size(); ++i) {
            const QString& w = ws.at(i);
            if (!startsWithAny(kCzechNegatedVerbs, w) && !(startsWithAny(kProtectVerbs, w) && isNegated(ws, i)))
                continue;
            const auto clauseEnd = std::find_if(ws.cbegin() + i + 1, ws.cend(),
                                                [](const QString& word) { return kClauseWords.contains(word); });
            // The phrase ends at a clause word, at the end of the clause or after five words,
            // whichever comes first. In "do not touch the psd files and go" the verb is at 2 and
            // "and" at 6, so words 3 to 5 give "the psd files".
            const qsizetype end = std::min<qsizetype>(clauseEnd - ws.cbegin(), i + 1 + kProtectedWords);
            // A verb with nothing after it protects nothing nameable and adds no phrase.
            if (end > i + 1)
                phrases.append(ws.sliced(i + 1, end - i - 1).join(u' '));
        }
    }
    return phrases;
}

} // namespace tarnwick::Agent::IntentPolicy
