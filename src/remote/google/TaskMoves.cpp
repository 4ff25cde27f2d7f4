/*
 * Turns a drag in a task list into a move. `dropSlot` maps the pointer's height to a position
 * among the rows, `movePlan` turns that position into a parent and a preceding sibling, and
 * `applyMove` carries out such a move on a copy of the list. Rows and shown tasks must be in the
 * same order, since the slot's index is used for both.
 */
#include "remote/google/TaskMoves.h"

#include <algorithm>

namespace tarnwick::GoogleTasksAPI {

namespace {

// The share of a row's height at its top and bottom that drops beside it.
constexpr qreal kEdgeBand = 0.3;

} // namespace

TaskDropSlot dropSlot(const QList<QRectF>& rows, qreal y)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QRectF& row = rows[i];
        // A null rectangle is passed over but still counts in the index.
        if (row.isNull())
            continue;
        if (y < row.top())
            return {i, false};
        if (y > row.bottom())
            continue;
        // For a row from 100 to 140 the band is 12: above 112 drops before it, 112 to 128 nests,
        // and below 128 drops after it.
        const qreal band = kEdgeBand * row.height();
        if (y < row.top() + band)
            return {i, false};
        return {i + 1, y <= row.bottom() - band};
    }
    return {rows.size(), false};
}

std::optional<TaskMovePlan> movePlan(const QList<GoogleTask>& shown, const QString& moving, const TaskDropSlot& slot)
{
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const GoogleTask& task) { return task.id == moving; });
    if (found == shown.end() || slot.index < 0 || slot.index > shown.size())
        return std::nullopt;
    const GoogleTask& dragged = *found;
    const qsizetype draggedAt = found - shown.begin();
    const auto isDraggedOrChild = [&](const GoogleTask& task) { return task.id == moving || task.parent == moving; };
    const bool hasSubtasks = std::any_of(shown.begin(), shown.end(), [&](const GoogleTask& task) { return task.parent == moving; });

    // The dragged task and its subtasks are left out, but the split uses positions in the full
    // list, so the slot's index needs no correction.
    QList<const GoogleTask*> before;
    QList<const GoogleTask*> after;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!isDraggedOrChild(shown[i]))
            (i < slot.index ? before : after).append(&shown[i]);

    // A task with subtasks stays at the top level, so nesting never gets deeper. Otherwise a drop
    // just before a subtask joins that subtask's parent, even without `nest`; nesting onto a
    // subtask makes the two siblings.
    std::optional<QString> parent;
    if (hasSubtasks)
        parent = std::nullopt;
    else if (!after.isEmpty() && after.first()->depth == 1)
        parent = after.first()->parent;
    else if (slot.nest && !before.isEmpty())
        parent = before.last()->depth == 0 ? std::optional(before.last()->id) : before.last()->parent;

    // The nearest sibling above the slot; none means first under that parent.
    std::optional<QString> previous;
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        if ((*it)->parent == parent) {
            previous = (*it)->id;
            break;
        }

    // The same search from where the task stands now, so that a drop that changes nothing yields
    // no plan.
    std::optional<QString> current;
    for (qsizetype i = draggedAt - 1; i >= 0; --i)
        if (shown[i].parent == dragged.parent && !isDraggedOrChild(shown[i])) {
            current = shown[i].id;
            break;
        }

    if (parent == dragged.parent && previous == current)
        return std::nullopt;
    return TaskMovePlan{parent, previous};
}

QList<GoogleTask> applyMove(const QList<GoogleTask>& tasks, const QString& task, const std::optional<QString>& parent,
                            const std::optional<QString>& previous)
{
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const GoogleTask& each) { return each.id == task; });
    if (found == tasks.end())
        return tasks;
    GoogleTask moved = *found;
    moved.parent = parent;
    QList<GoogleTask> rest = tasks;
    rest.removeAt(found - tasks.begin());
    // Without a previous task, or with one not in the list, the task goes to the front. The search
    // runs after the removal, so the position found is already right.
    qsizetype at = 0;
    if (previous) {
        const auto after = std::find_if(rest.begin(), rest.end(), [&](const GoogleTask& each) { return each.id == *previous; });
        if (after != rest.end())
            at = after - rest.begin() + 1;
    }
    rest.insert(at, std::move(moved));
    return rest;
}

} // namespace tarnwick::GoogleTasksAPI
