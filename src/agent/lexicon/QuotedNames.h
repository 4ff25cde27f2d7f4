#pragma once

#include <QString>

namespace tarnwick {
class IcuRegex;
}

// Quoted names in a command: «…», "…", “…” and „…“ (or „…”). Words inside
// them are the user's names and never trigger a rule. Pure; any thread.
namespace tarnwick::Agent {

// The quoted-name pattern, compiled once.
const IcuRegex& quotedNamePattern();

// The text every intent test runs on: the command lower-cased, each quoted
// name replaced by one blank.
QString intentText(const QString& command);

} // namespace tarnwick::Agent
