#pragma once

#include "agent/planner/AgentGrouping.h"
#include "agent/planner/AgentRelation.h"
#include "files/relations/AgentVersion.h"
#include "search/visual/VisionLanguages.h"

#include <QString>

#include <optional>

// One-word answers about a command, each read from ordered Russian, English
// and Czech phrase lists as plain substrings: the first list that hits
// decides, and a longer phrase is always tried before a shorter word it
// holds ("все версии кроме последней" before "последн"). Pure; any thread.
namespace tarnwick::Agent {

// The languages the agent names things in and writes texts in: names in
// English unless the command asks for Russian or Czech ones (Czech wins);
// texts in the language the command is written in (Cyrillic, then Czech
// letters, else English). The command in any case.
VisionLM::Languages replyLanguages(const QString& command);

// Which versions of a versioned file the command means; none when it says
// nothing of versions. The command in any case.
std::optional<Version> versionFilter(const QString& command);

// By what an organize step groups files; none when the command does not
// say. The command lower-cased.
std::optional<Grouping> grouping(const QString& lowered);

// Which related files the command asks for; never `all`. The command
// lower-cased.
std::optional<Relation> relation(const QString& lowered);

// Whether the command speaks of empty files or folders: a word starting
// with "пуст", "empty", "prázdn" or "prazdn". The command lower-cased.
bool mentionsEmpty(const QString& lowered);

} // namespace tarnwick::Agent
