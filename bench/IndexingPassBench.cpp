// Two paths of visual indexing, each beside what it cannot do without:
// - a second indexing pass over 2,000 unchanged, indexed pictures beside the
//   folder walk alone plus one stored-time look-up per file in a plain loop
//   (goal: at most 1.3 times);
// - the catch-up embedding of 200 indexed pictures beside bare encoder calls
//   on the same samples, prepared beforehand (goal: at most 1.2 times). The
//   encoder is the tiny model's writer at half the base model's width and
//   depth on 256-pixel pictures, so an embedding costs what a real one
//   costs in proportion to the decoding and the index writes around it.
//   build/bench/indexing_pass_bench
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/index/IndexingPass.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/visual/PictureAnalysis.h"
#include "support/TinySigLip.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tarnwick;

namespace {

constexpr int kPassPictures = 2000;
constexpr int kEmbedPictures = 200;

struct Fixture {
    QTemporaryDir home;
    QString passRoot;
    QString embedRoot;
    std::unique_ptr<VisualIndex> passIndex;
    std::unique_ptr<VisualIndex> embedIndex;
    std::shared_ptr<SemanticEncoder> encoder;
    QList<QImage> samples;
};

void writePictures(const QString& folder, int count, int side)
{
    QDir().mkpath(folder);
    for (int number = 0; number < count; ++number) {
        QImage picture(side, side * 3 / 4, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(number * 7 % 360, 160, 200));
        QPainter(&picture).fillRect(number % 20, number % 15, side / 3, side / 4, Qt::white);
        // Not in sub-folders of its own: one folder per 100 files.
        const QString sub = folder + QStringLiteral("/set%1").arg(number / 100);
        QDir().mkpath(sub);
        picture.save(sub + QStringLiteral("/picture%1.jpg").arg(number), "JPEG");
    }
}

Fixture& fixture()
{
    static Fixture made;
    static const bool ready = [] {
        const QString home = made.home.path();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(home + u'/' + QString::fromLatin1(name)));
        made.passRoot = home + QStringLiteral("/pass");
        made.embedRoot = home + QStringLiteral("/embed");
        writePictures(made.passRoot, kPassPictures, 64);
        writePictures(made.embedRoot, kEmbedPictures, 640);
        made.passIndex = std::make_unique<VisualIndex>(home + QStringLiteral("/pass.sqlite"));
        made.embedIndex = std::make_unique<VisualIndex>(home + QStringLiteral("/embed.sqlite"));
        // The records of the files stand in for a first pass: the second
        // one is timed, and the analyses are not what it is about.
        for (const QUrl& file : IndexingPass::indexableFiles(fileURL(made.passRoot), *CloudSync::CloudPlaceholders::system())) {
            made.passIndex->store(VisualAnalysis::fileRecord(file));
            made.passIndex->setSampler(1, VisualIndex::indexPath(file));
        }
        for (const QUrl& file : IndexingPass::indexableFiles(fileURL(made.embedRoot), *CloudSync::CloudPlaceholders::system())) {
            made.embedIndex->store(VisualAnalysis::fileRecord(file));
            made.samples.append(EmbeddingTasks::frames(file).value(0).picture);
        }
        test::TinySigLip::Shape shape;
        shape.imageSize = 256;
        shape.width = 384;
        shape.heads = 6;
        shape.layers = 6;
        shape.mlp = 1536;
        shape.embedding = 768;
        shape.context = 64;
        test::TinySigLip(shape, test::TinySigLip::DType::F16).install(SemanticModel::base());
        made.encoder = SemanticEncoder::create(SemanticModel::base());
        made.encoder->prepare();
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

void BM_WalkAndStoredTimes(benchmark::State& state)
{
    Fixture& made = fixture();
    qint64 known = 0;
    for (auto _ : state) {
        known = 0;
        for (const QUrl& file :
             IndexingPass::indexableFiles(fileURL(made.passRoot), *CloudSync::CloudPlaceholders::system()))
            known += made.passIndex->storedModificationTime(file) ? 1 : 0;
    }
    state.counters["known"] = double(known);
}
BENCHMARK(BM_WalkAndStoredTimes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_UnchangedPass(benchmark::State& state)
{
    Fixture& made = fixture();
    IndexingPass::Counts counts;
    for (auto _ : state)
        counts = IndexingPass::indexFolder(fileURL(made.passRoot), *made.passIndex, {});
    state.counters["skipped"] = double(counts.skipped);
    state.counters["indexed"] = double(counts.indexed);
}
BENCHMARK(BM_UnchangedPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_BareEmbeddings(benchmark::State& state)
{
    Fixture& made = fixture();
    for (auto _ : state) {
        for (const QImage& sample : made.samples)
            benchmark::DoNotOptimize(made.encoder->embedImage(sample));
    }
}
BENCHMARK(BM_BareEmbeddings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

void BM_EmbedMissing(benchmark::State& state)
{
    Fixture& made = fixture();
    const QString model = made.encoder->manifest().key();
    EmbeddingTasks::CatchUp counts;
    for (auto _ : state) {
        state.PauseTiming();
        made.embedIndex->removeVectors(model);
        state.ResumeTiming();
        counts = EmbeddingTasks::embedMissing(*made.embedIndex, *made.encoder, [](const QUrl&, double) {},
                                              [] { return false; });
    }
    state.counters["embedded"] = double(counts.embedded);
}
BENCHMARK(BM_EmbedMissing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    fixture(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double walk = reporter.time("BM_WalkAndStoredTimes/repeats:5");
    const double pass = reporter.time("BM_UnchangedPass/repeats:5");
    const double bare = reporter.runTime("BM_BareEmbeddings/iterations:1/repeats:3/real_time");
    const double missing = reporter.runTime("BM_EmbedMissing/iterations:1/repeats:3/real_time");
    if (walk > 0)
        std::printf("unchanged pass beside the walk and stored times, %d pictures: %.1f ms / %.1f ms = %.2fx (median)\n",
                    kPassPictures, pass, walk, pass / walk);
    if (bare > 0)
        std::printf("embedMissing beside bare embeddings, %d pictures: %.1f ms / %.1f ms = %.2fx (median)\n",
                    kEmbedPictures, missing, bare, missing / bare);
    return 0;
}
