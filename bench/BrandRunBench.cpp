// A check run over 50 small PDFs through the brand guardian's state (the
// run's task on the event loop, each file's check awaited before the
// next, the reports published after every file) beside calling the brand
// check on the same 50 files in a loop. The run adds only its bookkeeping
// to the checks, so it should take at most 1.2 times the loop.
#include "BesideBaseline.h"
#include "BrandBenchStore.h"

#include "checks/brand/LayoutCheck.h"
#include "platform/store/Defaults.h"
#include "support/PdfPages.h"
#include "support/RunTask.h"
#include "ui/brand/BrandGuardianState.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 50;

struct Fixture : BrandBenchStore {
    BrandGuide guide{u"G"_s, u"Acme"_s};
    QList<QUrl> files;
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void prepare()
{
    Fixture& made = fixture();
    made.guide.legalText = {u"© Acme Ltd"_s};
    made.guide.fonts = {u"DejaVu Sans"_s};
    made.store.save(made.guide);
    for (int index = 0; index < kFiles; ++index) {
        const QString path = brandBenchFolder().path() + u"/layout-%1.pdf"_s.arg(index);
        test::writePdf(path, {test::PdfPage{{u"Summer sale %1"_s.arg(index), u"© Acme Ltd"_s}}});
        made.files.append(QUrl::fromLocalFile(path));
    }
}

void throughTheState(benchmark::State& state)
{
    Fixture& made = fixture();
    BrandGuardianState guardian({}, made.defaults, made.store);
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&guardian, &BrandGuardianState::runningChanged, &loop, [&] {
            if (!guardian.running())
                loop.quit();
        });
        if (!guardian.checkLayouts(made.files))
            state.SkipWithError("the run did not start");
        loop.exec();
        if (guardian.reports().size() != kFiles)
            state.SkipWithError("reports are missing");
    }
}

void checkInALoop(benchmark::State& state)
{
    Fixture& made = fixture();
    const BrandCheck::VisualReaders readers = BrandGuardianState::defaultReaders();
    for (auto _ : state) {
        QList<Preflight::Report> reports;
        for (const QUrl& file : made.files)
            reports.append(test::runTask(BrandCheck::check(file, made.guide, made.store, readers)));
        benchmark::DoNotOptimize(reports);
    }
}

BENCHMARK(checkInALoop)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(throughTheState)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "throughTheState/iterations:1/repeats:5",
                             "checkInALoop/iterations:1/repeats:5", 1.2);
    return 0;
}
