/*
 * Checks the path a dragged task takes from the pointer to the list. dropSlot turns a height over
 * the row rectangles into a slot, movePlan turns that slot and the shown list into a new parent
 * and previous sibling, and applyMove makes such a change in a local list. Lists are written as
 * short text and put through treeOrdered first, so the slot numbers count rows as shown. ids
 * writes a result back in the same notation for comparison.
 */
#include "remote/google/TaskMoves.h"

#include "remote/google/GoogleTasksAPI.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// A list as shown, written "A B>A C": B is a subtask of A.
QList<GoogleTask> shownList(const QString& text)
{
    QList<GoogleTask> list;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(u'>');
        GoogleTask task{.id = parts[0], .title = parts[0]};
        if (parts.size() > 1)
            task.parent = parts[1];
        list.append(task);
    }
    return GoogleTasksAPI::treeOrdered(list);
}

QString ids(const QList<GoogleTask>& list)
{
    QStringList words;
    for (const GoogleTask& task : list)
        words << (task.parent ? task.id + u'>' + *task.parent : task.id);
    return words.join(u' ');
}

TEST(TaskMoveTest, ARowsTopAndBottomThirdsDropBesideItItsMiddleIntoIt)
{
    // Rows of 20 high at 0, 20 and 40, with one not laid out between.
    const QList<QRectF> rows{QRectF(0, 0, 100, 20), QRectF(), QRectF(0, 20, 100, 20), QRectF(0, 40, 100, 20)};
    // A slot's number is the row it lies above, and true means nested into the task above it. At y
    // 6 the pointer is in the middle of row 0, so the slot is 1, nested. The middle runs from 6 to
    // 14, both included. At 20, where two rows meet, the upper one wins. The row without a
    // rectangle keeps its number, so 25 gives slot 2.
    const struct {
        qreal y;
        TaskDropSlot slot;
    } cases[] = {
        {-5, {0, false}},  {0, {0, false}},  {5.9, {0, false}}, {6, {1, true}},  {14, {1, true}},
        {14.1, {1, false}}, {20, {1, false}}, {25, {2, false}}, {30, {3, true}}, {59, {4, false}},
        {61, {4, false}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(GoogleTasksAPI::dropSlot(rows, each.y), each.slot) << each.y;
    EXPECT_EQ(GoogleTasksAPI::dropSlot({}, 10), (TaskDropSlot{0, false}));
}

TEST(TaskMoveTest, APlanNamesTheNewParentAndThePreviousSibling)
{
    // Shown as A, B and C under A, T, X, Y under X, Z: rows 0 to 6.
    const QList<GoogleTask> list = shownList(u"A B>A C>A T X Y>X Z"_s);
    // An empty plan means nothing moves, while a plan of two empty values means first at the top
    // level. Nesting stops at one level: Z dropped into Y goes under X after Y, and X, having a
    // subtask of its own, dropped into A lands after A instead. Slot 7 is the end of the seven
    // rows, and 8 gives no plan.
    const struct {
        const char* name;
        QString moving;
        TaskDropSlot slot;
        std::optional<TaskMovePlan> plan;
    } cases[] = {
        {"into the middle of a task without subtasks", u"Z"_s, {4, true}, TaskMovePlan{u"T"_s, std::nullopt}},
        {"top of the first row", u"T"_s, {0, false}, TaskMovePlan{std::nullopt, std::nullopt}},
        {"already first", u"A"_s, {0, false}, std::nullopt},
        {"onto its own place", u"T"_s, {3, false}, std::nullopt},
        {"just below itself", u"T"_s, {4, false}, std::nullopt},
        {"just above a subtask of X", u"Z"_s, {5, false}, TaskMovePlan{u"X"_s, std::nullopt}},
        {"between subtasks", u"T"_s, {2, false}, TaskMovePlan{u"A"_s, u"B"_s}},
        {"below a subtask, nested", u"Z"_s, {6, true}, TaskMovePlan{u"X"_s, u"Y"_s}},
        {"out of its parent to the end", u"B"_s, {7, false}, TaskMovePlan{std::nullopt, u"Z"_s}},
        {"a task with subtasks into another", u"X"_s, {1, true}, TaskMovePlan{std::nullopt, u"A"_s}},
        {"a task with subtasks above a subtask", u"A"_s, {5, false}, TaskMovePlan{std::nullopt, u"X"_s}},
        {"a task with subtasks to its own place", u"X"_s, {5, true}, std::nullopt},
        {"unknown task", u"Q"_s, {0, false}, std::nullopt},
        {"past the end", u"T"_s, {8, false}, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(GoogleTasksAPI::movePlan(list, each.moving, each.slot), each.plan) << each.name;
}

TEST(TaskMoveTest, AMoveAppliedLocallyGoesRightAfterItsPreviousOrFirst)
{
    const QList<GoogleTask> list = shownList(u"A B>A C T"_s);
    EXPECT_EQ(ids(GoogleTasksAPI::applyMove(list, u"T"_s, u"A"_s, u"B"_s)), u"A B>A T>A C"_s);
    EXPECT_EQ(ids(GoogleTasksAPI::applyMove(list, u"C"_s, std::nullopt, std::nullopt)), u"C A B>A T"_s);
    // An unknown previous sibling puts the task first, and an unknown task on the next line leaves
    // the list as it was.
    EXPECT_EQ(ids(GoogleTasksAPI::applyMove(list, u"B"_s, std::nullopt, u"gone"_s)), u"B A C T"_s);
    EXPECT_EQ(ids(GoogleTasksAPI::applyMove(list, u"gone"_s, u"A"_s, std::nullopt)), ids(list));
    // B now stands at index 2, after C, without a parent but still with its old depth; treeOrdered
    // has to run before depths are read.
    EXPECT_EQ(GoogleTasksAPI::applyMove(list, u"B"_s, std::nullopt, u"C"_s)[2].depth, 1) << "depth waits for the tree order";
    EXPECT_EQ(ids(GoogleTasksAPI::treeOrdered(GoogleTasksAPI::applyMove(list, u"T"_s, u"A"_s, u"B"_s))), u"A B>A T>A C"_s);
}

} // namespace
} // namespace tarnwick::test
