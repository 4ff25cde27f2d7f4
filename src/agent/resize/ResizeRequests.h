#pragma once

#include "agent/planner/AgentResizeSpec.h"

#include <QString>

#include <optional>

namespace tarnwick {
class IcuRegex;
}

// The size a resize command asks for, read from its words, and whether the
// command asks for a resize at all (rather than a compression or a size
// filter). All take the lower-cased command. Pure; any thread.
namespace tarnwick::Agent {

// The first run of two or more digits in the pattern's first match (the
// whole match, not a group: in "resize 20 photos to 1080" it is 20); none
// without a match or such a run.
std::optional<qint64> firstNumber(const IcuRegex& pattern, const QString& text);

// The size the command gives: a box ("1920x1080", with ×, Cyrillic х or *),
// a width ("1080 по ширине", "width 800"), a height ("высотой 500"), or a
// long side ("2000 px", "1200 по длинной стороне", "resize to 800").
// Numbers have two to five digits, so "5 px" is no size.
std::optional<ResizeSpec> resizeSpec(const QString& command);

// Whether the command asks to resize: it gives a size, and a resize verb
// acts on it, or it is no comparison ("wider than 1000") and does not begin
// with find, show or select.
bool asksToResize(const QString& command);

} // namespace tarnwick::Agent
