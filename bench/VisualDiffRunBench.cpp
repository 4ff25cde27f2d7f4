// The visual diff's picture run on two 4000 × 3000 JPEG photos, from the
// start (the kind decided beside the main thread, both files read and
// compared at 1024 with text, the results written back in one hop) to the
// result, beside VisualDiff::compareImages called directly on the same
// decoded pair with the same settings, in the same run. The goal is at
// most 1.3×.
#include "ComparedPhotos.h"
#include "TimesReporter.h"

#include "platform/threads/OnWorkPool.h"
#include "search/visual/VisualDiffRuns.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

struct Photos {
    QTemporaryDir folder{QStringLiteral("/tmp/tarnwick-visual-diff-run-XXXXXX")};
    VisualDiff::FilePair pair;
    QImage first;
    QImage second;

    Photos()
    {
        const QString a = folder.filePath(QStringLiteral("a.jpg")), b = folder.filePath(QStringLiteral("b.jpg"));
        bench::comparedPhoto(false).save(a, "JPEG", 90);
        bench::comparedPhoto(true).save(b, "JPEG", 90);
        pair = {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)};
        first = QImage(a);
        second = QImage(b);
    }
};

Photos& photos()
{
    static Photos made;
    return made;
}

QCoro::Task<> fromStart(std::shared_ptr<VisualDiff::SheetState> state, QObject* view, VisualDiff::FilePair pair,
                        QEventLoop* loop)
{
    const QUrl first = pair.first;
    auto decide = [&first] { return VisualDiff::kindOf(first); };
    state->kind = co_await onWorkPool(std::ref(decide));
    co_await VisualDiff::runPictures(state, view, pair);
    loop->quit();
}

void pictureRun(benchmark::State& state)
{
    QObject view;
    for (auto _ : state) {
        auto sheet = std::make_shared<VisualDiff::SheetState>();
        sheet->working = true;
        QEventLoop loop;
        auto running = fromStart(sheet, &view, photos().pair, &loop);
        if (sheet->working)
            loop.exec();
        if (!sheet->result)
            state.SkipWithError("no result");
    }
}

void compareDecoded(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            VisualDiff::compareImages(photos().first, photos().second, VisualDiff::kPictureSide, true));
}

BENCHMARK(compareDecoded)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pictureRun)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("compareDecoded/repeats:5");
    const double measured = reporter.time("pictureRun/repeats:5");
    if (baseline > 0)
        std::printf("The picture run from its start beside compareImages on the decoded pair: "
                    "%.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
