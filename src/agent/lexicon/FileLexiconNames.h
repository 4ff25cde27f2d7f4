#pragma once

#include <QString>
#include <QStringList>

// Whether a spoken name (often Cyrillic, often misheard) is the name of a
// file or folder. Characters are user-perceived ones: a Cyrillic letter with
// a combining mark counts once. Pure; any thread.
namespace tarnwick::FileLexicon {

// The number of user-perceived characters of the text.
qsizetype characterCount(const QString& text);

// The text lower-cased, each Russian letter written in Latin letters by the
// lexicon's own table ("щ" → "sch", "ь" → nothing); other characters stay.
QString transliterated(const QString& text);

// Whether the spoken name `spoken` means the file or folder name `name`:
// equal ignoring case and diacritics; or `spoken` names the application
// `name` is ("гудини" for a folder "Houdini"); or, transliterated and
// reduced to letters and digits, within a quarter of the shorter length in
// edit distance, trying the usual mishearings (г as х, х as ch, кс as x, ю
// as you, ou as u). Names under four characters must then be equal.
bool namesMatch(const QString& spoken, const QString& name);

// The maximal runs of letters, digits, "_" and "-", in order.
QStringList nameWords(const QString& text);

// Whether some run of consecutive command words, as many as the name has
// blank-separated words, matches the name (namesMatch).
bool mentions(const QString& name, const QString& command);

} // namespace tarnwick::FileLexicon
