#pragma once

#include "agent/planner/AgentKind.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The filters the rule check cleans a match's name lists with, keeping what
// the command bears out. The text a filter tests against is lower-cased by
// the caller; the filters lower-case the names they test, never the text,
// and return names unchanged, in their order. A word is mentioned in a text
// as VoiceCommand::looselyContains decides (the word, or for four
// characters or more its first max(4, n − 2)). Pure; any thread.
namespace tarnwick::Agent {

// Names without "*" or "?".
QStringList plainNames(const QStringList& names);
// Names that are not empty and do not begin with ".".
QStringList visibleNames(const QStringList& names);
// The extension masks ("*.pdf", also "*.").
QStringList extensionPatterns(const QStringList& names);
// Extension masks whose extension is in `extensions`, and other names
// whose core (lower-cased, "*?. " trimmed) the text holds.
QStringList namesSaid(const QStringList& names, const QString& text, const QSet<QString>& extensions);
// Whether the lower-cased command says the name: holds it, or for four
// characters or more its stem (VoiceCommand::looselyContains: "клиенты"
// says "клиентов"), or mentions it as the file lexicon hears names.
bool nameSaid(const QString& name, const QString& lower);
// Names of three or more characters, other than "brand", mentioned in the text.
QStringList namesMentioned(const QStringList& names, const QString& text);
// Names mentioned in the text once its folder places are blanked
// (removingFolderPhrases): "фото" stays for "перенеси фото в папку Отпуск",
// "отпуск" goes.
QStringList wordsOutsideFolderPhrases(const QStringList& names, const QString& text);
// Names other than the placeholders "n" and "name" (exact).
QStringList droppingNamePlaceholders(const QStringList& names);
// Names the set does not hold (exact).
QStringList names(const QStringList& names, const QSet<QString>& notIn);
// Each word in its tag form (finderTagName): colour words become the colour
// tags ("красным" → "Red"), other words come back trimmed.
QStringList finderTagNames(const QStringList& words);

// Whether the name, as a core, begins with an empty word ("пуст", "empty",
// "prázdn", "prazdn"): "*пустые*" and "  *Empty folders " are.
bool isEmptyWord(const QString& name);
void removeEmptyWords(QStringList& names);
// Removes the extension masks whose extension the set holds.
void removeExtensionPatterns(QStringList& names, const QSet<QString>& extensions);
// Removes the names whose lower-cased form the set holds.
void removeNames(QStringList& names, const QSet<QString>& lowered);
// Removes the names without "*" whose lower-cased form the list holds.
void removeNames(QStringList& names, const QStringList& lowered);
// Removes the masks of size units ("*.mb", "*.gb" …) a size in the command
// turned into, unless the command names that extension (`named`).
void removeSizeUnitPatterns(QStringList& names, const QSet<QString>& named);
// Removes the masks of the conversion's target format, aliases too
// ("*.jpeg" for "jpg"), unless the command names that extension as a source.
void removeTargetFormatPatterns(QStringList& names, const QString& format, const QSet<QString>& named);

// Whether some entry equals the name ignoring case.
bool containsIgnoringCase(const QStringList& list, const QString& name);
// The first word of three or more characters mentioned in the text.
std::optional<QString> firstMentionedName(const QStringList& words, const QString& text);
// Whether every name is the folder itself ("/Backup/" for "backup") or a
// disk-image mask ("*.dmg", "*.img", "*.iso", "*.sparseimage"); true for none.
bool namesOnlyFolderOrDiskImages(const QStringList& names, const QString& folder);
// The text before the first occurrence of the separator (all of it when
// the separator does not occur); none without a separator.
std::optional<QString> textBefore(const QString& text, const std::optional<QString>& separator);
// Whether every significant word of the text (a word token of two or more
// characters that is not only kinds and filler) is in `known` or names a
// video platform; true for a text without such words.
bool allWordsKnown(const QString& text, const QSet<QString>& known);
// The words that are not only kinds and filler.
QSet<QString> droppingGenericNames(const QSet<QString>& words);
// The extensions without those of containers (disk images, zip, 7z).
QSet<QString> droppingContainerExtensions(const QSet<QString>& extensions);
// The kind words of each name in turn, duplicates kept.
QList<Kind> kindsNamed(const QStringList& names);

} // namespace tarnwick::Agent
