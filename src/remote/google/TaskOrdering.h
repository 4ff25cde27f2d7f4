#pragma once

#include "remote/google/GoogleTask.h"

#include <QList>
#include <QString>

namespace tarnwick {

// The orders of a task list.
enum class TaskSort { myOrder, date, title };

// "My order", "Date", "Title", localised.
QString taskSortTitle(TaskSort sort);

// How the tasks card shows a list: which tasks, in which order, with which
// depth. Pure functions, any thread.
namespace GoogleTasksAPI {

// The tasks shown: completed ones dropped unless `showCompleted` (a subtask
// of a dropped parent then shows at the top level), tree ordered, arranged.
QList<GoogleTask> visibleTasks(const QList<GoogleTask>& tasks, TaskSort sort, bool showCompleted);

// Tree-ordered tasks with their groups (a top-level task and the subtasks
// after it) sorted; my order is the service's. Subtasks stay in their group
// and their order; a list starting at depth 1 opens its first group there.
QList<GoogleTask> arranged(const QList<GoogleTask>& tasks, TaskSort sort);

// Whether the group headed by `a`, number `aNumber`, goes before the one
// headed by `b`: by due day (groups with one first), or by title (case
// ignored, digit runs as numbers), else by number. A strict order.
bool groupPrecedes(const GoogleTask& a, qsizetype aNumber, const GoogleTask& b, qsizetype bNumber, TaskSort sort);

// The completed tasks at depth 0, latest completion first; those without a
// completion time last, ties in input order.
QList<GoogleTask> completedTasks(const QList<GoogleTask>& tasks);

// Open tasks due 366 days or more before `today`, in input order.
QList<GoogleTask> staleTasks(const QList<GoogleTask>& tasks, const DueDay& today);

} // namespace GoogleTasksAPI

} // namespace tarnwick
