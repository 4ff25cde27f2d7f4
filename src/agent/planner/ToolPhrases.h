#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick {
class IcuRegex;
}

// The six tools the command's wording decides rather than the language
// model: a video download, best parts, a shot split, a resize, turning
// fonts off and a tool window. Pure; any thread.
namespace tarnwick::Agent {

// Words asking to turn fonts off.
const IcuRegex& deactivateFontPattern();
// "all", "every", "все" …: the files of a whole folder rather than the
// selection.
const IcuRegex& everyPattern();

// Makes the steps agree with the command on the six tools: a tool the
// command does not ask for loses its steps; one it asks for takes the first
// step of a tool the model confuses it with, else a new step is appended
// (a tool window never beside a tool that changes files). Then the six
// tools' options are filled from the command: the link and quality, the
// clips' count and length, the size, the tool window's name; and their
// match loses its description and contained text, which were the tool's
// own words. `command` is lower-cased with its link and quoted spans
// blanked; `link` is webLink() of the command as typed.
void applyToolPhrases(QList<Step>& steps, const QString& command, const std::optional<QString>& link);

} // namespace tarnwick::Agent
