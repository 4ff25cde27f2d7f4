// The duplicates tool taking in a result of 5,000 groups of 3 copies: the
// model storing it and marking every copy but the oldest, the list's rows
// made and laid out in a shown view (ready to paint), beside working out
// the same marks alone (DuplicateFinder::marks). Goal: at most 4 times the
// marks alone.
//   build/relwithdebinfo/bench/duplicates_list_bench
#include "core/panes/PaneSide.h"
#include "files/duplicates/DuplicateFinder.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/duplicates/DuplicateGroupList.h"
#include "ui/duplicates/DuplicateListModel.h"
#include "ui/duplicates/DuplicatesView.h"

#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kGroups = 5'000;
constexpr int kCopies = 3;

QList<DuplicateGroup> groups()
{
    QList<DuplicateGroup> made;
    made.reserve(kGroups);
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int g = 0; g < kGroups; ++g) {
        DuplicateGroup group{QString::number(g, 16).rightJustified(64, u'0'), 1'000'000 + g, {}};
        for (int c = 0; c < kCopies; ++c) {
            const QDateTime date = base.addSecs(qint64(g) * 60 + (kCopies - c) * 3600);
            group.files.append({QUrl::fromLocalFile(u"/srv/Photos/shoot %1/take %2/IMG_%1.jpg"_s.arg(g).arg(c)),
                                date, date});
        }
        made.append(std::move(group));
    }
    return made;
}

// The view of the run, over a result made once, shown at the size of a
// pane; each search answers that result at once.
class Fixture {
public:
    static std::unique_ptr<Fixture> instance;

    QTemporaryDir folder;
    const QList<DuplicateGroup> result = groups();
    Defaults defaults{folder.filePath(u"defaults.json"_s)};
    AppState app{Clock::system(), defaults};
    QWidget window;
    DuplicatesView* view;

    Fixture()
    {
        DuplicatesModel::Setup setup{
            .clock = Clock::system(),
            .scan = [found = result](const QList<QUrl>&, bool, qint64, const DuplicateFinder::ScanProgress&,
                                     const std::function<bool()>&) { return found; }};
        view = new DuplicatesView(app, {QUrl::fromLocalFile(u"/srv/Photos"_s)}, PaneSide::left, [] { return true; },
                                  std::move(setup), &window);
        view->resize(900, 700);
        window.resize(900, 700);
        window.show();
        settle();
    }

    void settle()
    {
        while (view->model().scanning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Fixture> Fixture::instance;

void loadIntoModelAndList(benchmark::State& state)
{
    Fixture& fixture = *Fixture::instance;
    DuplicatesView& view = *fixture.view;
    for (auto _ : state) {
        view.model().scan(view.roots(), false);
        fixture.settle();
        view.list().doItemsLayout();
        benchmark::DoNotOptimize(view.list().visualRect(view.list().rows().index(view.list().rows().rowCount() - 1)));
    }
    if (view.list().rows().rowCount() != kGroups * (kCopies + 1))
        state.SkipWithError("the list does not hold every row");
}
BENCHMARK(loadIntoModelAndList)->Unit(benchmark::kMillisecond)->UseRealTime();

void marksAlone(benchmark::State& state)
{
    const QList<DuplicateGroup>& result = Fixture::instance->result;
    for (auto _ : state)
        benchmark::DoNotOptimize(DuplicateFinder::marks(result, DuplicateFinder::KeepRule::oldest));
}
BENCHMARK(marksAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

class Reporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double load = time("loadIntoModelAndList");
        const double marks = time("marksAlone");
        if (load > 0 && marks > 0)
            std::printf("loading into the model and the list beside the marks alone: %.2fx (goal 4x at most)\n",
                        load / marks);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<Fixture, Reporter>(argc, argv);
}
