// A background pass over 2,000 unchanged indexed pictures through
// BackgroundIndexer::runPass, beside IndexingPass::indexFolder called
// directly on the same folder and index, in the same run. The goal is at
// most 1.1× the direct call: the pass adds its thread hop, the mount table
// read for the pace, one queued call per file in work and the summary.
// While the passes run, a 1-ms timer on the main thread records the
// longest gap between its ticks (goal: under 16 ms), so a pass that held
// the main thread would show. The pictures lie under $TARNWICK_BENCH_DIR
// (the system's temporary folder when unset) and are indexed once before
// any timing.
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "search/index/IndexingPass.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 2000;

class IndexedPictures {
public:
    static IndexedPictures& shared()
    {
        static IndexedPictures pictures;
        return pictures;
    }
    QUrl folder() const { return fileURL(dir_.path() + u"/Pictures"_s); }
    VisualIndex& index() { return index_; }
    const IndexingPass::Options& options() const { return options_; }
    QString settingsPath() const { return dir_.path() + u"/defaults.json"_s; }

private:
    IndexedPictures()
        : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-background-pass-XXXXXX"_s)
        , index_(dir_.path() + u"/index.sqlite"_s)
    {
        const QString pictures = dir_.path() + u"/Pictures"_s;
        QDir().mkpath(pictures);
        for (int picture = 0; picture < kPictures; ++picture) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(picture % 360, 90, 220));
            QPainter(&image).fillRect(8 + picture % 20, 8, 20, 20, Qt::black);
            if (!image.save(pictures + u"/shot%1.png"_s.arg(picture, 4, 10, QChar(u'0')), "PNG"))
                std::abort();
        }
        const IndexingPass::Counts counts = IndexingPass::indexFolder(folder(), index_, options_);
        if (counts.indexed != kPictures)
            std::abort();
    }

    QTemporaryDir dir_;
    VisualIndex index_;
    IndexingPass::Options options_;
};

// The longest gap between ticks of a 1-ms main-thread timer while it runs.
class TickGaps {
public:
    TickGaps()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
        });
    }
    void start()
    {
        since_.start();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    qint64 longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

TickGaps& gaps()
{
    static TickGaps shared;
    return shared;
}

void indexFolderDirectly(benchmark::State& state)
{
    IndexedPictures& pictures = IndexedPictures::shared();
    for (auto _ : state) {
        const IndexingPass::Counts counts =
            IndexingPass::indexFolder(pictures.folder(), pictures.index(), pictures.options());
        if (counts.skipped != kPictures)
            state.SkipWithError("the pictures were not all unchanged");
    }
}

QCoro::Task<> passThenQuit(BackgroundIndexer& indexer, QList<QUrl> folders, QEventLoop& loop)
{
    co_await indexer.runPass(std::move(folders));
    loop.quit();
}

void backgroundPass(benchmark::State& state)
{
    IndexedPictures& pictures = IndexedPictures::shared();
    Defaults settings(pictures.settingsPath());
    BackgroundIndexer::Services services;
    services.index = &pictures.index();
    services.encoders = [] { return IndexerEncoders::Pair(); };
    services.options = pictures.options();
    BackgroundIndexer indexer(settings, services);
    gaps().start();
    for (auto _ : state) {
        QEventLoop loop;
        auto passing = passThenQuit(indexer, {pictures.folder()}, loop);
        loop.exec();
        if (indexer.lastSummary() != u"0 new, 2000 unchanged · under a minute"_s)
            state.SkipWithError("the pass did not find the pictures unchanged");
    }
    gaps().stop();
}

BENCHMARK(indexFolderDirectly)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(backgroundPass)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    IndexedPictures::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("indexFolderDirectly/repeats:5");
    const double measured = reporter.time("backgroundPass/repeats:5");
    if (baseline > 0)
        std::printf("background pass beside indexFolder over %d unchanged pictures: %.1f ms / %.1f ms = %.2fx "
                    "(median); longest main-thread timer gap %lld ms\n",
                    kPictures, measured, baseline, measured / baseline, qlonglong(gaps().longest()));
    benchmark::Shutdown();
    return 0;
}
