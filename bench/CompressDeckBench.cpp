// The compress deck's target slider dragged in one hundred steps over a
// group of 8 pictures, ending in the one estimate its debounce lets
// through, beside a single CompressPreview estimate of the same pictures,
// in the same run. Both start from a preview that holds no decoded
// picture. The goal is at most 1.2× the single estimate: the steps redraw
// the page and restart the wait, and only the last one asks the preview.
// The pictures lie under $TARNWICK_BENCH_DIR (the system's temporary folder
// when unset).
#include "TimesReporter.h"

#include "core/jobs/CancelFlag.h"
#include "core/panes/ToolTab.h"
#include "media/compressor/CompressPreview.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "ui/compress/CompressDeck.h"
#include "ui/compress/CompressTargetCard.h"
#include "ui/kit/ThemeSlider.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 8;
constexpr int kSteps = 100;
constexpr double kLastShare = 0.3;

class Pictures {
public:
    static const Pictures& shared()
    {
        static const Pictures pictures;
        return pictures;
    }
    const QList<QUrl>& urls() const { return urls_; }
    QString folder() const { return dir_.path(); }

private:
    Pictures() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-compress-deck-XXXXXX"_s)
    {
        for (int index = 0; index < kPictures; ++index) {
            QImage picture(1600, 1200, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb((x / 3 + index * 20) % 256, (y / 2) % 256, ((x ^ y) / 4) % 256));
            const QString path = dir_.path() + u"/photo %1.jpg"_s.arg(index + 1);
            if (!picture.save(path, "jpeg", 92))
                std::abort();
            urls_.append(fileURL(path));
        }
    }

    QTemporaryDir dir_;
    QList<QUrl> urls_;
};

// A clock whose waits all end when the bench opens its gate: the drag takes
// no time of its own, and the waits it restarted end together afterwards.
class GateClock : public Clock {
public:
    GateClock() { gate_.setSingleShot(true); }
    Duration now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }
    QCoro::Task<> sleep(Duration) override { co_await qCoro(&gate_, &QTimer::timeout); }
    void open() { gate_.start(0); }

private:
    QTimer gate_;
};

void oneEstimate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto preview = std::make_unique<Compressor::CompressPreview>();
        state.ResumeTiming();
        auto flag = std::make_shared<CancelFlag>();
        QFuture<std::optional<Compressor::CompressPreview::Estimate>> asked = preview->estimate(
            {Pictures::shared().urls(), true, Compressor::ImageMethod::compression, true, kLastShare}, flag);
        asked.waitForFinished();
        if (!asked.result())
            state.SkipWithError("the estimate gave nothing");
        state.PauseTiming();
        preview.reset();
        state.ResumeTiming();
    }
}

void sliderDrag(benchmark::State& state)
{
    Defaults defaults(Pictures::shared().folder() + u"/defaults.json"_s);
    for (auto _ : state) {
        state.PauseTiming();
        auto preview = std::make_unique<Compressor::CompressPreview>();
        auto clock = std::make_shared<GateClock>();
        CompressSheet::Host host{nullptr, [] { return Pictures::shared().urls(); }, {}, {}};
        CompressSheet::Services services;
        services.defaults = &defaults;
        services.clock = clock;
        services.preview = preview.get();
        auto page = std::make_unique<CompressDeck>(host, services, nullptr);
        CompressDeck& deck = *page;
        deck.resize(800, 1000);
        deck.show();
        if (!QTest::qWaitFor([&] { return deck.sheet().totalBytes() > 0; }, 10000))
            state.SkipWithError("the sizes never came");
        // The page's first paint and its file tile's thumbnail are not the
        // drag's work.
        QTest::qWait(500);
        ThemeSlider& slider = deck.targetCard().slider();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) {
            slider.commit(0.95 - 0.9 * step / (kSteps - 1.0));
            QCoreApplication::processEvents();
        }
        slider.commit(kLastShare);
        clock->open();
        if (!QTest::qWaitFor([&] { return !deck.sheet().estimating() && deck.sheet().estimate(); }, 60000))
            state.SkipWithError("the estimate never came");
        state.PauseTiming();
        page.reset();
        preview.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(oneEstimate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sliderDrag)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Pictures::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("oneEstimate/repeats:5");
    const double measured = reporter.time("sliderDrag/repeats:5");
    if (baseline > 0)
        std::printf("%d slider steps over %d pictures beside one estimate of them: %.1f ms / %.1f ms = %.2fx "
                    "(median)\n",
                    kSteps, kPictures, measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
