#pragma once

#include "agent/planner/AgentMatch.h"

#include <QString>
#include <QStringList>

// Commands name folders in two roles: as what to act on ("удали пустые
// папки", "select all folders") and as a place ("перенеси в папку Raw",
// "create a folder Final", "into the Refs folder"). A folder named as a
// place must not make a step look for folders, nor its name pass for a
// file name. The patterns are Russian, English and Czech, compiled once.
// Pure; any thread.
namespace tarnwick::Agent {

// The text with every folder named as a place blanked: a preposition
// phrase with up to two modifiers and an optional name ("в новую папку
// Raw", "into a separate folder called Old"), an English name before
// "folder" ("into the Refs folder"), and a creation phrase with the new
// folder's name ("создай папку Финал"), in that order, each match one blank.
QString removingFolderPhrases(const QString& text);

// The names of the folders the text puts things into, in text order, as
// written in the text; a conjunction or preposition after the folder word
// ("в папку и на рабочий стол") names none.
QStringList folderNames(const QString& text);

// Whether the lower-case text sends things into a folder ("в новую папку",
// "into a new folder", "do složky"); "в папке" only says where they lie.
bool mentionsIntoFolder(const QString& lowered);

// The text with the words that say to look in subfolders ("subfolders",
// "подпапках", "podsložkách") blanked: they say where to look, not what to
// take.
QString removingSubfolderWords(const QString& lowered);

// The match with its kinds corrected from the lower-case command's folder
// and file words: files outside any folder are never folders; folder words
// that only name a place or say to look in subfolders do not count; a command that never says "files"
// drops the model's "files only". Every other field stays.
Match fixingFolderKinds(Match match, const QString& lowered);

} // namespace tarnwick::Agent
