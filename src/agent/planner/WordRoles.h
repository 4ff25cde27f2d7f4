#pragma once

#include <QString>
#include <QStringList>

// Words whose letters look like a file type but whose place in the sentence
// gives them another role: a name prefix written in capitals before a kind
// word ("the IMG photos", "DSC pictures") and a mistyped verb at the start of
// a command ("mov the photos to Old"). Read so that kinds and extensions come
// only from words that name them. Pure; any thread.
namespace tarnwick::Agent {

// The capitalised words that stand right before a kind word of another kind
// than their extension's, as written: the start of the files' names.
QStringList namePrefixes(const QString& said);

// The masks of the names a command filters by: "named X" and "with X in
// the name" give "*X*", "starting with X" gives "X*", as written.
QStringList nameFilters(const QString& said);

// `lowered` (the command lower-cased) with the words that look like kinds
// but are none blanked: the name prefixes of `said`, the words of its name
// filters, a format the files are put into ("into a zip", "a zip of", "в
// zip", "do zipu"), a place they go to ("to Documents") and the word in a verb's place before "the", "all" and
// the like ("mov the photos", "zip the pdfs").
QString withoutMisreadKindWords(const QString& lowered, const QString& said);

} // namespace tarnwick::Agent
