/*
 * Turns one JSON object of a Google Tasks reply into a task, refusing it without an id or a
 * visible title and letting the other fields fall back to their defaults.
 */
#include "remote/google/GoogleTask.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<GoogleTask> GoogleTask::fromJson(const QJsonObject& object)
{
    const auto text = [&object](const QString& key) {
        const QJsonValue value = object.value(key);
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    const std::optional<QString> id = text(u"id"_s);
    const QString title = text(u"title"_s).value_or(QString()).trimmed();
    if (!id || title.isEmpty())
        return std::nullopt;
    GoogleTask task{.id = *id, .title = title};
    // Blankness is tested on a trimmed copy; the notes themselves keep their spacing and line
    // breaks.
    if (const std::optional<QString> notes = text(u"notes"_s); notes && !notes->trimmed().isEmpty())
        task.notes = notes;
    if (const std::optional<QString> due = text(u"due"_s))
        task.due = DueDay::fromRfc3339(*due);
    if (const std::optional<QString> status = text(u"status"_s))
        task.status = *status;
    // An empty parent becomes none, so tree ordering takes the task as top level.
    if (const std::optional<QString> parent = text(u"parent"_s); parent && !parent->isEmpty())
        task.parent = parent;
    task.position = text(u"position"_s).value_or(QString());
    task.completed = text(u"completed"_s);
    return task;
}

} // namespace tarnwick
