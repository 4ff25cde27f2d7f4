#pragma once

#include "agent/planner/AgentKind.h"
#include "agent/planner/AgentMatch.h"

#include <QSet>
#include <QString>

// A command names file types by extension or by an application's word
// ("все jpg и png", "хип-файлы"), and the model writes them into a match as
// kinds, as masks or as exclusions, often mixed up. The reconciliation
// brings the match in line with the extensions the command really names.
// Pure; any thread.
namespace tarnwick::Agent {

// The kinds that stand for one extension each (psd, pdf): a match holding
// only such kinds already says what a mask of their extension would.
const QSet<Kind>& singleExtensionKinds();

// The match reconciled with the extensions `command` names and the match
// does not exclude. `command` is lower-case with its folder phrases blanked
// (removingFolderPhrases); `soleMatchStep` says the plan has exactly one
// step that works on a match, so its kinds may be rewritten from the
// command. Missing "*.ext" masks are added in ascending order, the kinds
// become those the command's words name, and a mask that a named kind
// covers goes unless its extension was said as a word. A command that
// names no extension beyond the excluded ones leaves the match alone.
Match reconcilingExtensions(Match match, const QString& command, bool soleMatchStep);

} // namespace tarnwick::Agent
