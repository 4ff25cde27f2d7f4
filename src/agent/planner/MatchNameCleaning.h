#pragma once

#include "agent/planner/AgentMatch.h"

#include <QList>
#include <QSet>
#include <QString>

// A model fills a match with names, descriptions and search words the user
// never said: a mask made from a kind word, a description that only repeats
// "images", a name from another language. These decide which of them the
// command backs; kind names, generic command words, folder words and
// version tags never count as evidence. Pure; any thread.
namespace tarnwick::Agent {

// Whether a lower-case word is filler: a known file extension, a generic
// word, a word beginning with a generic word of more than three characters
// or with a folder word, or a version tag ("v2", not "v2024").
bool isFillerWord(const QString& word, const QSet<QString>& generic);

// Whether the text says nothing beyond kinds and filler: its words of three
// or more characters are filler, or, when the text names an extension,
// each other word names one or holds a stem of a lexicon family. A text
// without such words gives `fallback`.
bool namesOnlyKindWords(const QString& text, bool fallback);

// Whether the command holds the base of a file name: a name without "*"
// whose extension (after the last dot) has at most five characters and
// whose base has more than five.
bool baseNameMentioned(const QString& name, const QString& command);

// Whether one name of a match stays: an extension mask when the command
// names its extension (or, for a match of any kind or of files, has it as a
// word); any other name when the command holds it, its words, its
// transliteration (four characters or more) or its base.
bool isNameSaid(const QString& name, const QSet<QString>& extensions, const QString& command,
                const QList<Kind>& kinds);

// The match with only the names the command backs, at most four kinds, no
// description or document words that only repeat kinds, and slides beside
// documents when the command speaks of presentations. Other fields stay.
Match cleaningNames(Match match, const QString& command);

} // namespace tarnwick::Agent
