// Thirty dropped PDFs of 12 pages sorted into guide parts and layouts
// through the brand guardian's state (the files tested side by side on the
// work pool, awaited on the event loop) beside asking
// BrandAnalyzer::looksLikeBrandGuide of the same files in a loop. A reading
// is under way in the state, so the parts are sorted and not read. Moving
// the test off the window's thread adds only the hops to the pool and
// back, so it should take at most 1.2 times the loop.
#include "BesideBaseline.h"
#include "BrandBenchStore.h"

#include "checks/brand/GuideFiles.h"
#include "platform/store/Defaults.h"
#include "support/PdfPages.h"
#include "support/RunTask.h"
#include "ui/brand/BrandGuardianState.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 30;
constexpr int kPages = 12;

struct Fixture : BrandBenchStore {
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
    made.store.save(BrandGuide(u"ACME"_s, u"Acme"_s));
    for (int index = 0; index < kFiles; ++index) {
        const QString path = brandBenchFolder().path() + u"/part %1.pdf"_s.arg(index);
        test::writePdf(path, test::numberedPages(kPages, u"Chapter %1 of the Acme book"_s.arg(index)));
        made.files.append(QUrl::fromLocalFile(path));
    }
}

void throughTheState(benchmark::State& state)
{
    Fixture& made = fixture();
    BrandGuardianState guardian({}, made.defaults, made.store);
    guardian.setAnalyzing(u"Reading brand.pdf…"_s);
    for (auto _ : state) {
        test::runTask(guardian.takeGuideFiles(made.files));
        if (guardian.running() || guardian.notice())
            state.SkipWithError("a part was taken for a layout");
    }
}

void testInALoop(benchmark::State& state)
{
    const Fixture& made = fixture();
    for (auto _ : state) {
        int parts = 0;
        for (const QUrl& file : made.files)
            parts += BrandAnalyzer::looksLikeBrandGuide(file) ? 1 : 0;
        if (parts != kFiles)
            state.SkipWithError("a part was taken for a layout");
    }
}

BENCHMARK(testInALoop)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(throughTheState)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "throughTheState/iterations:5/repeats:5",
                             "testInALoop/iterations:5/repeats:5", 1.2);
    return 0;
}
