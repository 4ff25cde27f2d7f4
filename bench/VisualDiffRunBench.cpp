// The visual diff's picture run on two 4000 × 3000 JPEG photos, from the
// start (the kind decided beside the main thread, both files read and
// compared at 1024 with text, the results written back in one hop) to the
// result, beside VisualDiff::compareImages called directly on the same
// decoded pair with the same settings, in the same run. The goal is at
// most 1.3×.
#include "TimesReporter.h"

#include "platform/threads/OnWorkPool.h"
#include "search/visual/VisualDiffRuns.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Soft shapes on a gradient, the second with some of them moved.
QImage photo(bool changed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(5);
    for (int shape = 0; shape < 60; ++shape) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        const QPointF at(random.bounded(kWidth), random.bounded(kHeight));
        painter.drawEllipse(changed && shape % 7 == 0 ? at + QPointF(180, 90) : at, 60 + random.bounded(300),
                            60 + random.bounded(300));
    }
    return image;
}

struct Photos {
    QTemporaryDir folder{QStringLiteral("/tmp/tarnwick-visual-diff-run-XXXXXX")};
    VisualDiff::FilePair pair;
    QImage first;
    QImage second;

    Photos()
    {
        const QString a = folder.filePath(QStringLiteral("a.jpg")), b = folder.filePath(QStringLiteral("b.jpg"));
        photo(false).save(a, "JPEG", 90);
        photo(true).save(b, "JPEG", 90);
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
