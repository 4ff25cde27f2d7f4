/*
 * Checks which tasks a list shows and in what order. Tests build short lists with tasks, run them
 * through the filters and sorts of GoogleTasksAPI, and compare the ids and depths that shown
 * writes out. Sorting works on groups, a head with the subtasks after it, so a subtask travels
 * with its head and its own date or title does not move the group. Completed and stale tasks have
 * selections of their own.
 */
#include "remote/google/TaskOrdering.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Lists fill these fields by position, so their order matters: id, parent, due day, status,
// completion time, title. An empty pair of braces skips an optional one.
struct Made {
    QString id;
    std::optional<QString> parent{};
    std::optional<DueDay> due{};
    QString status = u"needsAction"_s;
    std::optional<QString> completed{};
    QString title{};
};

QList<GoogleTask> tasks(std::initializer_list<Made> made)
{
    QList<GoogleTask> list;
    for (const Made& each : made) {
        // Without a title the id stands in for it. The depth is not set here, so a test that needs
        // one sets it by hand.
        GoogleTask task{.id = each.id, .title = each.title.isEmpty() ? each.id : each.title};
        task.parent = each.parent;
        task.due = each.due;
        task.status = each.status;
        task.completed = each.completed;
        list.append(task);
    }
    return list;
}

// "id" and the depth of each task: "A0 B1".
QString shown(const QList<GoogleTask>& list)
{
    QStringList words;
    for (const GoogleTask& task : list)
        words << task.id + QString::number(task.depth);
    return words.join(u' ');
}

TEST(TaskOrdering, TheSortsHaveTheirTitles)
{
    EXPECT_EQ(taskSortTitle(TaskSort::myOrder), u"My order"_s);
    EXPECT_EQ(taskSortTitle(TaskSort::date), u"Date"_s);
    EXPECT_EQ(taskSortTitle(TaskSort::title), u"Title"_s);
}

TEST(TaskOrdering, MyOrderHidesCompletedTasksAndLiftsTheirSubtasks)
{
    const QList<GoogleTask> list = tasks({{u"A"_s}, {u"B"_s, u"A"_s}, {u"C"_s, {}, {}, u"completed"_s},
                                          {u"D"_s, u"C"_s}, {u"E"_s}});
    // D's parent C is completed and hidden, so D moves up to depth 0. With completed tasks shown
    // it is back under C at depth 1.
    EXPECT_EQ(shown(GoogleTasksAPI::visibleTasks(list, TaskSort::myOrder, false)), u"A0 B1 D0 E0"_s);
    EXPECT_EQ(shown(GoogleTasksAPI::visibleTasks(list, TaskSort::myOrder, true)), u"A0 B1 C0 D1 E0"_s);
}

TEST(TaskOrdering, DateOrderPutsGroupsByTheirHeadsDueDayThoseWithoutLastTiesKept)
{
    const QList<GoogleTask> list = tasks({{u"M"_s, {}, DueDay{2024, 3, 1}},
                                          {u"m"_s, u"M"_s, DueDay{2020, 1, 1}},
                                          {u"N"_s},
                                          {u"n"_s, u"N"_s, DueDay{2019, 1, 1}},
                                          {u"F"_s, {}, DueDay{2024, 2, 10}},
                                          {u"G"_s, {}, DueDay{2024, 2, 10}},
                                          {u"f"_s, u"F"_s}});
    // The subtasks' early days of 2019 and 2020 count for nothing: M sorts by March 1 and N,
    // undated, goes last. F and G share February 10 and keep their given order, and f joins F
    // although it was listed last.
    EXPECT_EQ(shown(GoogleTasksAPI::visibleTasks(list, TaskSort::date, false)), u"F0 f1 G0 M0 m1 N0 n1"_s);
}

TEST(TaskOrdering, TitleOrderComparesDigitRunsAsNumbersAndIgnoresCase)
{
    const QList<GoogleTask> list = tasks({{u"t10"_s, {}, {}, u"needsAction"_s, {}, u"Task 10"_s},
                                          {u"sub"_s, u"t10"_s, {}, u"needsAction"_s, {}, u"a subtask"_s},
                                          {u"t9"_s, {}, {}, u"needsAction"_s, {}, u"Task 9"_s},
                                          {u"low"_s, {}, {}, u"needsAction"_s, {}, u"task 9"_s},
                                          {u"b"_s, {}, {}, u"needsAction"_s, {}, u"Bread"_s}});
    // 9 comes before 10 as a number, where plain text order would put "10" first. "Task 9" and
    // "task 9" are equal without case and keep their order. "a subtask" stays behind its head
    // "Task 10".
    EXPECT_EQ(shown(GoogleTasksAPI::visibleTasks(list, TaskSort::title, false)), u"b0 t90 low0 t100 sub1"_s);
}

TEST(TaskOrdering, AnArrangementStartingAtASubtaskOpensItsFirstGroupThere)
{
    QList<GoogleTask> list = tasks({{u"x"_s, u"gone"_s}, {u"B"_s, {}, DueDay{2024, 1, 1}}, {u"A"_s, {}, DueDay{2023, 1, 1}}});
    // x has depth 1 but no head before it. arranged goes by the depth, so x opens a group of its
    // own, which counts as undated and goes last by date.
    list[0].depth = 1;
    EXPECT_EQ(shown(GoogleTasksAPI::arranged(list, TaskSort::date)), u"A0 B0 x1"_s);
    EXPECT_EQ(shown(GoogleTasksAPI::arranged(list, TaskSort::myOrder)), u"x1 B0 A0"_s);
}

TEST(TaskOrdering, GroupOrderFallsBackToTheGroupNumber)
{
    const GoogleTask a{.id = u"a"_s, .title = u"Same"_s};
    const GoogleTask b{.id = u"b"_s, .title = u"same"_s};
    for (const TaskSort sort : {TaskSort::myOrder, TaskSort::date, TaskSort::title}) {
        // The two tasks tie in each sort, having no due day and titles that differ in case alone,
        // so the group number decides. A comparison used for sorting must be strict, hence false
        // for a group against itself.
        EXPECT_TRUE(GoogleTasksAPI::groupPrecedes(a, 0, b, 1, sort));
        EXPECT_FALSE(GoogleTasksAPI::groupPrecedes(b, 1, a, 0, sort));
        EXPECT_FALSE(GoogleTasksAPI::groupPrecedes(a, 0, a, 0, sort)) << "strict";
    }
}

TEST(TaskOrdering, TheCompletedSectionIsFlatLatestFirstWithoutATimeLast)
{
    QList<GoogleTask> list = tasks({{u"early"_s, {}, {}, u"completed"_s, u"2024-05-02T10:00:00.000Z"_s},
                                    {u"untimed"_s, {}, {}, u"completed"_s},
                                    {u"open"_s},
                                    {u"late"_s, u"early"_s, {}, u"completed"_s, u"2024-05-03T09:00:00.000Z"_s},
                                    {u"untimed2"_s, {}, {}, u"completed"_s}});
    // late starts as a subtask at depth 1, and the flat section has to bring it to 0. The two
    // tasks without a time keep their given order; "untimed20" is the id untimed2 with depth 0.
    list[3].depth = 1;
    EXPECT_EQ(shown(GoogleTasksAPI::completedTasks(list)), u"late0 early0 untimed0 untimed20"_s);
}

TEST(TaskOrdering, OpenTasksDueMoreThanAYearAgoAreStale)
{
    const DueDay today{2024, 6, 1};
    // The span includes February 29, 2024, so June 1, 2023 lies 366 days before today and June 2
    // lies 365. The limit is counted in days: 365 is still fresh, 366 is stale. "3660" below is
    // the id 366 with depth 0.
    const QList<GoogleTask> list = tasks({{u"365"_s, {}, DueDay{2023, 6, 2}},
                                          {u"366"_s, {}, DueDay{2023, 6, 1}},
                                          {u"done"_s, {}, DueDay{2020, 1, 1}, u"completed"_s},
                                          {u"undated"_s},
                                          {u"old"_s, {}, DueDay{2019, 1, 1}}});
    EXPECT_EQ(shown(GoogleTasksAPI::staleTasks(list, today)), u"3660 old0"_s);
}

} // namespace
} // namespace tarnwick::test
