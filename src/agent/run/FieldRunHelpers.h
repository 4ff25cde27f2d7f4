#pragma once

#include "agent/planner/AgentStepOptions.h"
#include "core/files/FieldSchema.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// How a set_field step finds its field and names a new one, and when an
// auto_tag step counts a file as tagged. Pure.
namespace tarnwick::Agent {

// The first field whose name equals the step's field name, letter case
// ignored (nothing trimmed); none when no name matches.
std::optional<FieldDefinition> fieldDefinition(const QList<FieldDefinition>& fields, const StepOptions& options);
// Eight lower-case hexadecimal digits from a new random UUID: a new
// field's id.
QString shortUUID();
// Some proposed tag is not among the file's tags (exact text); false for
// no proposed tags.
bool hasNewTag(const QStringList& proposed, const QSet<QString>& existing);

} // namespace tarnwick::Agent
