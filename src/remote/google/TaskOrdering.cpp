#include "remote/google/TaskOrdering.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedStandardCompare.h"
#include "remote/google/GoogleTasksAPI.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {

QString taskSortTitle(TaskSort sort)
{
    switch (sort) {
    case TaskSort::myOrder: return localized(u"My order"_s);
    case TaskSort::date: return localized(u"Date"_s);
    case TaskSort::title: return localized(u"Title"_s);
    }
    return QString();
}

namespace GoogleTasksAPI {

namespace {

// Days a task may be overdue before it counts as forgotten.
constexpr qint64 kStaleDays = 366;

struct Group {
    qsizetype number;
    qsizetype begin;
    qsizetype end;
};

} // namespace

QList<GoogleTask> visibleTasks(const QList<GoogleTask>& tasks, TaskSort sort, bool showCompleted)
{
    QList<GoogleTask> kept;
    if (showCompleted)
        kept = tasks;
    else
        std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(kept),
                     [](const GoogleTask& task) { return !task.isCompleted(); });
    return arranged(treeOrdered(kept), sort);
}

QList<GoogleTask> arranged(const QList<GoogleTask>& tasks, TaskSort sort)
{
    if (sort == TaskSort::myOrder)
        return tasks;
    std::vector<Group> groups;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks[i].depth == 0 || groups.empty())
            groups.push_back({qsizetype(groups.size()), i, i + 1});
        else
            groups.back().end = i + 1;
    }
    std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        return groupPrecedes(tasks[a.begin], a.number, tasks[b.begin], b.number, sort);
    });
    QList<GoogleTask> ordered;
    ordered.reserve(tasks.size());
    for (const Group& group : groups)
        ordered.append(tasks.sliced(group.begin, group.end - group.begin));
    return ordered;
}

bool groupPrecedes(const GoogleTask& a, qsizetype aNumber, const GoogleTask& b, qsizetype bNumber, TaskSort sort)
{
    switch (sort) {
    case TaskSort::myOrder: break;
    case TaskSort::date:
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        if (a.due && *a.due != *b.due)
            return *a.due < *b.due;
        break;
    case TaskSort::title:
        if (const std::weak_ordering order = localizedStandardCompare(a.title, b.title); order != 0)
            return order < 0;
        break;
    }
    return aNumber < bNumber;
}

QList<GoogleTask> completedTasks(const QList<GoogleTask>& tasks)
{
    QList<GoogleTask> completed;
    for (const GoogleTask& task : tasks) {
        if (!task.isCompleted())
            continue;
        completed.append(task);
        completed.last().depth = 0;
    }
    std::stable_sort(completed.begin(), completed.end(), [](const GoogleTask& a, const GoogleTask& b) {
        return a.completed.value_or(QString()) > b.completed.value_or(QString());
    });
    return completed;
}

QList<GoogleTask> staleTasks(const QList<GoogleTask>& tasks, const DueDay& today)
{
    QList<GoogleTask> stale;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(stale), [&today](const GoogleTask& task) {
        return !task.isCompleted() && task.due && DueDay::days(*task.due, today) >= kStaleDays;
    });
    return stale;
}

} // namespace GoogleTasksAPI

} // namespace tarnwick
