// A task list of 5,000 tasks in 1,000 groups (a task and four subtasks),
// put in tree order and arranged by due day, beside a std::stable_sort of
// the same tasks by their position key alone. Both copy the list once;
// the arrangement should take at most 3 times the sort.
#include "BesideBaseline.h"

#include "remote/google/GoogleTasksAPI.h"
#include "remote/google/TaskOrdering.h"

#include <QCoreApplication>
#include <QList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGroups = 1000;
constexpr int kPerGroup = 5;

// The tasks as a reply's pages hold them: subtasks anywhere, positions
// as the service writes them, a due day on most tasks.
const QList<GoogleTask>& tasks()
{
    static QList<GoogleTask> all;
    if (!all.isEmpty())
        return all;
    std::mt19937 random(7);
    for (int group = 0; group < kGroups; ++group) {
        for (int member = 0; member < kPerGroup; ++member) {
            GoogleTask task{.id = u"t%1-%2"_s.arg(group).arg(member), .title = u"Task %1.%2"_s.arg(group).arg(member)};
            if (member > 0)
                task.parent = u"t%1-0"_s.arg(group);
            task.position = QString::asprintf("%020u", unsigned(random()));
            if (random() % 5 != 0)
                task.due = DueDay{2024, qint64(1 + random() % 12), qint64(1 + random() % 28)};
            all.append(task);
        }
    }
    std::shuffle(all.begin(), all.end(), random);
    return all;
}

void sortByPosition(benchmark::State& state)
{
    for (auto _ : state) {
        QList<GoogleTask> sorted = tasks();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const GoogleTask& a, const GoogleTask& b) { return a.position < b.position; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

void arrangeByDate(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<GoogleTask> shown = GoogleTasksAPI::arranged(GoogleTasksAPI::treeOrdered(tasks()), TaskSort::date);
        if (shown.size() != kGroups * kPerGroup)
            state.SkipWithError("tasks were lost");
        benchmark::DoNotOptimize(shown.data());
    }
}

BENCHMARK(sortByPosition)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(arrangeByDate)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { tasks(); }, "arrangeByDate/iterations:20/repeats:5",
                             "sortByPosition/iterations:20/repeats:5", 3.0);
    return 0;
}
