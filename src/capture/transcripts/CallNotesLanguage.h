#pragma once

#include "capture/transcripts/CallNotesLines.h"

#include <QString>

#include <optional>
#include <span>

// The languages of call notes: which one the call was held in, which one the
// notes are written in, and the sentences that ask the model for it. A code
// is two letters ("de"); "auto" or an empty code means the language of the
// conversation. Ten languages have their own words here: en, ru, cs, uk, sk,
// de, fr, es, it, pl. Pure and any thread, but for detectLanguage, whose
// first call reads the guesser's fingerprints from disk: not the main
// thread.
namespace tarnwick::CallNotes {

// Whether `code` is one of the ten languages with their own words.
bool hasOwnWords(const QString& code);

// "auto" or empty.
bool isAuto(const QString& code);

// The language the texts of the first 400 lines are in, when it is one of
// the ten: the first of them among the guesser's near-equal best; none when
// the guess lies outside them or there is none.
std::optional<QString> detectLanguage(std::span<const Line> lines);

// The chosen code unless it is "auto" or empty; else the detected one;
// else "auto".
QString notesLanguage(const QString& chosen, const std::optional<QString>& detected);

// The language's name for itself, capitalised by its own rules ("Русский",
// "Deutsch"); the code when it has no name.
QString languageName(const QString& code);

// The language's name in English ("Russian"); the code when it has none.
QString englishLanguageName(const QString& code);

// The sentence in the language itself that asks for everything in it
// ("Schreibe alles auf Deutsch."); none outside the ten.
std::optional<QString> languageReminder(const QString& code);

// The system prompt's sentence on the language of the notes.
QString languageInstruction(const QString& code);

// `text`, then a blank line and the request to write every JSON text value
// in the language, its own reminder after it when it has one; unchanged for
// "auto".
QString withLanguageReminder(const QString& text, const QString& code);

// The Markdown section headings in a language (English outside the ten).
struct Headings {
    QString summary;
    QString keyPoints;
    QString decisions;
    QString actionItems;
    QString openQuestions;
    QString transcript;
};
Headings headings(const QString& code);

// How a speaker or an action item's "who" is shown in a language: "Me" and
// "Them" (any case, alone or before ",", " " or "/") by their labels ("Ich",
// "Gegenüber"; English outside the ten), anything else unchanged.
QString speakerLabel(const QString& who, const QString& code);

} // namespace tarnwick::CallNotes
