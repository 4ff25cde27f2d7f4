#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Folder names that came from a model or a spoken command, made safe to
// create, and the loose word match the plan checks share. Pure text work:
// nothing touches the disk, everything may run on any thread.
namespace tarnwick::VoiceCommand {

// The name cleaned into one a folder can have: "/" and ":" become "-",
// white space and line breaks collapse into single blanks, NUL and every
// other control character go, blanks, dots, commas, semicolons, "!", "?",
// straight and curly quotes and guillemets go from both ends, and at most
// 120 characters stay, fewer where they would take more bytes than a name
// can hold. None when nothing usable is left (the one check of a new name,
// nameFault, has the last word).
std::optional<QString> safeFolderName(const QString& proposed);

// Each name cleaned, those that give nothing dropped, and each name whose
// lower-cased form came before dropped (the first spelling stays); at most
// 100 names.
QStringList safeFolderNames(const QStringList& proposed);

// Whether `text` (lower-cased by the caller) holds `word`, or, for a word of
// four characters or more, its stem: the first max(4, length - 2)
// characters, so word endings do not matter.
bool looselyContains(const QString& text, const QString& word);

} // namespace tarnwick::VoiceCommand
