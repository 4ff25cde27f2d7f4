#pragma once

#include <QString>
#include <QStringList>

// Whether the user's own words ask to send files to the Trash. A language
// model sometimes plans a trash step for "clean up" or even "don't delete
// anything"; the plan is checked against this verdict before it is shown.
// Russian, English and Czech are read with fixed word lists, which the user
// may extend through "lexicon.json" in the application-data folder.
namespace tarnwick::Agent::IntentPolicy {

struct Verdict {
    enum class Kind { allowed, ambiguous, denied, none };
    Kind kind = Kind::none;
    // The word or phrase that decided; empty for `none`.
    QString evidence;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// Lower-case stems and phrases, each list in a fixed order.
struct Lexicon {
    QStringList trash;
    QStringList trashPhrases;
    QStringList ambiguous;
    QStringList ambiguousPhrases;
};

// The built-in lists.
Lexicon builtInLexicon();
// The built-in lists extended by the JSON object in the file at `path`: each
// of the keys "trash", "trashPhrases", "ambiguous" and "ambiguousPhrases"
// adds its array's texts, lower-cased and trimmed of spaces and tabs, after
// the built-in entries, leaving out empty texts and built-in duplicates. A
// file that is missing, unreadable, not JSON or not an object gives the
// built-in lists, silently. Only reads; any thread.
Lexicon loadedLexicon(const QString& path);
// The process's lexicon: "lexicon.json" in the application-data folder,
// read on first use and kept; edits take effect at the next start.
const Lexicon& lexicon();

// The text's pieces between "," "." ";" "!" and "?", empty pieces dropped.
QStringList clauses(const QString& text);
// Whether one of the two words before `index` is a negation word.
bool isNegated(const QStringList& words, qsizetype index);
// Whether the next word is "ли", or a modal word stands within the three
// words before `index` with no addressee ("you") between it and the index.
bool isHedged(const QStringList& words, qsizetype index);
// Whether one of the three words after `index` names a tag, label, comment
// or colour, so the verb is about that attribute, not about the files.
bool namesAttribute(const QStringList& words, qsizetype index);

// The verdict on a command. Callers pass it lower-cased with quoted names
// blanked (intentText); it lower-cases once more itself. Pure.
Verdict verdict(const QString& text, const Lexicon& lexicon = IntentPolicy::lexicon());
// The question shown instead of a plan for an ambiguous verdict, in the
// language of `text` as the user gave it (Russian, Czech or English).
QString confirmationQuestion(const QString& evidence, const QString& text);
// Short phrases (at most five words) naming what the command tells the
// agent not to touch: "… but don't touch the psd files" gives "the psd files".
QStringList protectedPhrases(const QString& text);

} // namespace tarnwick::Agent::IntentPolicy
