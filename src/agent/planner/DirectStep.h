#pragma once

#include "agent/planner/AgentStep.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::Agent {

// The one step the command alone asks for, when the model's answer leaves
// no step: a video download, a copy link (for the files the command names,
// else the selection), a share, best parts, a shot split, a resize, fonts
// turned off or a tool window, the first that the command's words ask for;
// none when nothing is. `command` is as typed. The step carries no options:
// the rule check that follows fills them. Pure; any thread.
std::optional<Step> directStep(const QString& command);

// The file names a text mentions, in order: quoted ones first (repeats
// kept), then bare words with a dot, a letter and one to four more letters
// or digits, trimmed of quotes and punctuation and not yet listed. E-mail
// addresses and paths are no file names.
QStringList fileNames(const QString& text);

} // namespace tarnwick::Agent
