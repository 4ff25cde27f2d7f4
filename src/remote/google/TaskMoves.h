#pragma once

#include "remote/google/GoogleTask.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace tarnwick {

// Where a dragged task goes: under `parent` (none: the top level), right
// after the sibling `previous` (none: first among its siblings).
struct TaskMovePlan {
    std::optional<QString> parent;
    std::optional<QString> previous;

    bool operator==(const TaskMovePlan&) const = default;
};

// The row slot a drop lands in: before row `index` (the row count: after
// the last), and whether it nests under the row above.
struct TaskDropSlot {
    qsizetype index = 0;
    bool nest = false;

    bool operator==(const TaskDropSlot&) const = default;
};

// Dragging tasks in the tasks card: the hit test, the plan of the move the
// service is asked for, and the move applied locally until it answers.
// Pure functions, any thread.
namespace GoogleTasksAPI {

// `rows` are the shown rows' frames in list order (null frames are rows
// not laid out), `y` the drop's height in their space, growing downwards.
// A row's top 30 % is before it, its bottom 30 % after it, its middle 40 %
// after it and nested.
TaskDropSlot dropSlot(const QList<QRectF>& rows, qreal y);

// The move that dropping `moving` at `slot` of the shown tasks asks for; none
// when it would stay where it is or the input does not fit. A task with
// subtasks stays at the top level; one dropped just above a subtask joins
// that subtask's parent.
std::optional<TaskMovePlan> movePlan(const QList<GoogleTask>& shown, const QString& moving, const TaskDropSlot& slot);

// The tasks with `task` under `parent`, right after `previous` (first in
// the list when none is given or it is gone); its depth waits for the next
// tree ordering.
QList<GoogleTask> applyMove(const QList<GoogleTask>& tasks, const QString& task, const std::optional<QString>& parent,
                            const std::optional<QString>& previous);

} // namespace GoogleTasksAPI

} // namespace tarnwick
