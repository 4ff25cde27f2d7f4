#pragma once

#include <QString>

#include <optional>

// The two readings of a name in a step's match that the name filters and
// the match name cleaning share. Pure; any thread.
namespace tarnwick::Agent {

// The lower-cased extension of an extension mask: a name that begins with
// "*." and holds no further "*" ("*.JPG" → "jpg", "*.tar.gz" → "tar.gz",
// "*." → ""); none for any other name ("*.*", "*.p*", "x.pdf").
std::optional<QString> maskExtension(const QString& name);

// The name lower-cased with every "*", "?", "." and blank trimmed from both
// ends: what a command must say for the name to count as said.
QString nameCore(const QString& name);

} // namespace tarnwick::Agent
