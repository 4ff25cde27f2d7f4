/*
 * Settles which language call notes are written in and supplies the wording for it. A detected
 * code goes through `notesLanguage`, which lets an explicit choice win, and the resulting code
 * then selects prompt sentences, headings and speaker labels. Those draw on one constant table of
 * ten languages, which also limits what detection may return. Language names come from ICU
 * instead, so they work for codes outside the table. Such codes, and "auto" too, get English
 * headings and labels but no reminder in their own language.
 */
#include "capture/transcripts/CallNotesLanguage.h"

#include "platform/text/IcuStrings.h"
#include "platform/text/LanguageGuess.h"
#include "platform/text/Trimming.h"

#include <QStringList>

#include <unicode/locid.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

// One row of the table. `headings` is read by position when the `Headings` struct is filled, so
// the order of the six must match that struct's fields.
struct OwnWords {
    const char16_t* code;
    const char16_t* me;
    const char16_t* them;
    const char16_t* reminder;
    std::array<const char16_t*, 6> headings;  // summary, key points, decisions, action items, open questions, transcript
};

// English has to stay the first row, as `wordsOrEnglish` falls back to the front one. The array's
// size is written out and has to grow with a new row.
constexpr std::array<OwnWords, 10> kOwnWords{{
    {u"en", u"Me", u"Them", u"Write everything in English.",
     {u"Summary", u"Key points", u"Decisions", u"Action items", u"Open questions", u"Transcript"}},
    {u"ru", u"Я", u"Собеседник", u"Пиши всё по-русски.",
     {u"Кратко", u"Главное", u"Решения", u"Задачи", u"Открытые вопросы", u"Расшифровка"}},
    {u"cs", u"Já", u"Protistrana", u"Piš všechno česky.",
     {u"Shrnutí", u"Hlavní body", u"Rozhodnutí", u"Úkoly", u"Otevřené otázky", u"Přepis"}},
    {u"uk", u"Я", u"Співрозмовник", u"Пиши все українською.",
     {u"Коротко", u"Головне", u"Рішення", u"Завдання", u"Відкриті питання", u"Розшифровка"}},
    {u"sk", u"Ja", u"Protistrana", u"Píš všetko po slovensky.",
     {u"Zhrnutie", u"Hlavné body", u"Rozhodnutia", u"Úlohy", u"Otvorené otázky", u"Prepis"}},
    {u"de", u"Ich", u"Gegenüber", u"Schreibe alles auf Deutsch.",
     {u"Zusammenfassung", u"Kernpunkte", u"Entscheidungen", u"Aufgaben", u"Offene Fragen", u"Transkript"}},
    {u"fr", u"Moi", u"Interlocuteur", u"Écris tout en français.",
     {u"Résumé", u"Points clés", u"Décisions", u"Tâches", u"Questions ouvertes", u"Transcription"}},
    {u"es", u"Yo", u"Interlocutor", u"Escribe todo en español.",
     {u"Resumen", u"Puntos clave", u"Decisiones", u"Tareas", u"Preguntas abiertas", u"Transcripción"}},
    {u"it", u"Io", u"Interlocutore", u"Scrivi tutto in italiano.",
     {u"Sintesi", u"Punti chiave", u"Decisioni", u"Attività", u"Domande aperte", u"Trascrizione"}},
    {u"pl", u"Ja", u"Rozmówca", u"Pisz wszystko po polsku.",
     {u"Podsumowanie", u"Najważniejsze", u"Decyzje", u"Zadania", u"Otwarte pytania", u"Transkrypcja"}},
}};

// The match is exact, case included: "de" finds its row, "DE" and "de-AT" find none. The pointer
// leads into the constant table, so it stays valid.
const OwnWords* ownWords(const QString& code)
{
    const auto found = std::find_if(kOwnWords.begin(), kOwnWords.end(),
                                    [&](const OwnWords& row) { return code == QStringView(row.code); });
    return found == kOwnWords.end() ? nullptr : &*found;
}

// The row of the code, or the English one.
const OwnWords& wordsOrEnglish(const QString& code)
{
    const OwnWords* row = ownWords(code);
    return row ? *row : kOwnWords.front();
}

icu::Locale localeOf(const QString& code)
{
    return icu::Locale(code.toLatin1().constData());
}

constexpr qsizetype kLinesRead = 400;

} // namespace

bool hasOwnWords(const QString& code)
{
    return ownWords(code) != nullptr;
}

bool isAuto(const QString& code)
{
    return code.isEmpty() || code == u"auto";
}

std::optional<QString> detectLanguage(std::span<const Line> lines)
{
    QStringList texts;
    // The smaller of the two counts is taken because `first` must not be asked for more than the
    // span holds: 1000 lines give 400, 30 lines give 30.
    for (const Line& line : lines.first(std::min(lines.size(), size_t(kLinesRead))))
        texts.append(line.text);
    // A language without words of its own may narrowly beat one of the ten
    // it resembles (Rusyn and Ukrainian); the nearest of the ten is meant.
    for (const QString& code : languageGuesses(texts.join(u' '))) {
        // Guesses are tried in the order given, so with "rue" before "uk" the first is passed over
        // for want of a row and "uk" is returned.
        if (hasOwnWords(code))
            return code;
    }
    return std::nullopt;
}

QString notesLanguage(const QString& chosen, const std::optional<QString>& detected)
{
    // A chosen "fr" wins over a detected "cs"; an empty choice gives "cs", or "auto" if nothing
    // was detected.
    if (!isAuto(chosen))
        return chosen;
    return detected.value_or(u"auto"_s);
}

QString languageName(const QString& code)
{
    const icu::Locale locale = localeOf(code);
    icu::UnicodeString name;
    // The locale is passed twice: as the language to name and as the language to name it in.
    locale.getDisplayLanguage(locale, name);
    if (name.isEmpty())
        name = toIcu(code);
    // Many languages write their own names in lower case, so the first letter is raised by that
    // locale's rules. The null iterator makes ICU use its own word breaks.
    name.toTitle(nullptr, locale);
    return fromIcu(name);
}

QString englishLanguageName(const QString& code)
{
    icu::UnicodeString name;
    localeOf(code).getDisplayLanguage(icu::Locale("en", "US"), name);
    return name.isEmpty() ? code : fromIcu(name);
}

std::optional<QString> languageReminder(const QString& code)
{
    const OwnWords* row = ownWords(code);
    if (!row)
        return std::nullopt;
    return QString::fromUtf16(row->reminder);
}

QString languageInstruction(const QString& code)
{
    // Tested first because "auto" and an empty code name no language that could go into the
    // sentence below.
    if (isAuto(code))
        return u"Write in the language of the conversation."_s;
    return u"Write the notes in "_s + englishLanguageName(code)
        + u", even if the conversation is in another language; keep names and exact quotes as they were said."_s;
}

QString withLanguageReminder(const QString& text, const QString& code)
{
    if (isAuto(code))
        return text;
    QString reminded = text
        + u"\n\nWrite every text value of the JSON (summary, key_points, decisions, action items, open_questions) in "_s
        + englishLanguageName(code) + u'.';
    // For "de" the text ends "in German. Schreibe alles auf Deutsch."; for "pt", which has no row,
    // it ends after the English sentence.
    if (const std::optional<QString> own = languageReminder(code))
        reminded += u' ' + *own;
    return reminded;
}

Headings headings(const QString& code)
{
    const auto& words = wordsOrEnglish(code).headings;
    return {QString::fromUtf16(words[0]), QString::fromUtf16(words[1]), QString::fromUtf16(words[2]),
            QString::fromUtf16(words[3]), QString::fromUtf16(words[4]), QString::fromUtf16(words[5])};
}

QString speakerLabel(const QString& who, const QString& code)
{
    const OwnWords* row = &wordsOrEnglish(code);
    // Only the comparison uses the trimmed text; a name that matches neither key is returned with
    // its spaces as they were.
    const QString trimmed = trimmedOfSpacesAndTabs(who);
    for (const auto& [key, label] : {std::pair(meSpeaker(), row->me), std::pair(themSpeaker(), row->them)}) {
        if (trimmed.compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(label);
        // The length test keeps the index in range. The character after the key must be a
        // separator, so in German "them, Anna" becomes "Gegenüber, Anna", while "Megan" is not
        // taken for "Me".
        if (trimmed.size() > key.size() && trimmed.startsWith(key, Qt::CaseInsensitive)
            && QStringView(u", /").contains(trimmed[key.size()]))
            return QString::fromUtf16(label) + trimmed.sliced(key.size());
    }
    return who;
}

} // namespace tarnwick::CallNotes
