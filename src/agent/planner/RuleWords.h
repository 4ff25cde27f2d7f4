#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The fixed Russian, English and Czech words the rule check looks for in a
// lower-cased command. Entries are lower-case stems, found by plain
// substring search (mentionsAny), so a trailing blank is part of an entry:
// "это " does not fire on "этот", "mark " not on "marker". Order counts
// where a caller takes the first entry found. Each list is built once on
// first use (thread-safe) and never changes.
namespace tarnwick::Agent {

const QStringList& moveWords();
const QStringList& copyWords();
const QStringList& extractWords();
const QStringList& duplicateWords();
// Also the words at which a command's exclusion clause begins; the first
// one, in list order, that the command holds is where it splits.
const QStringList& exceptWords();
const QStringList& timeWords();
const QStringList& subfolderWords();
const QStringList& inNameWords();
const QStringList& selectionWords();
const QStringList& looseWords();
const QStringList& markWords();
const QStringList& addToNameWords();
const QStringList& relatedWords();
const QStringList& indexWords();
const QStringList& brandWords();
const QStringList& mentionWords();

// The names of the colour tags, capitalised as the tags are.
const QSet<QString>& finderTagColors();

// Example picture descriptions (lower-cased) and the words a command must
// hold for such a description to stand.
const QHash<QString, QStringList>& searchSynonyms();

// Words that never count as a file name, a search subject or a known term:
// the raw names of the plan's kinds and common command words. Membership is
// exact; a stem in it ("недел") matches only itself.
const QSet<QString>& genericWords();

} // namespace tarnwick::Agent
