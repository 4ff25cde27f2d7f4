/*
 * Answers small questions for the field and tag steps from its arguments alone, apart from the
 * random id.
 */
#include "agent/run/FieldRunHelpers.h"

#include <QUuid>

#include <algorithm>

namespace tarnwick::Agent {

std::optional<FieldDefinition> fieldDefinition(const QList<FieldDefinition>& fields, const StepOptions& options)
{
    // Both sides are lowered, so "Size" finds "size"; if both are in the list, the earlier one
    // wins.
    const QString wanted = options.field.toLower();
    const auto found = std::find_if(fields.cbegin(), fields.cend(),
                                    [&wanted](const FieldDefinition& field) { return field.name.toLower() == wanted; });
    if (found == fields.cend())
        return std::nullopt;
    return *found;
}

// The first eight characters end just before the UUID's first hyphen.
QString shortUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower(); }

bool hasNewTag(const QStringList& proposed, const QSet<QString>& existing)
{
    return std::any_of(proposed.cbegin(), proposed.cend(),
                       [&existing](const QString& tag) { return !existing.contains(tag); });
}

} // namespace tarnwick::Agent
