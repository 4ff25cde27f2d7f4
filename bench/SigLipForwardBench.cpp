// The image-text model's two towers at the base model's shapes (768 wide,
// 12 layers of 12 heads, MLP 3072; a 256-pixel picture in patches of 16, a
// phrase of 64 tokens), random binary16 weights written once, beside the
// same matrix products as bare Eigen calls of identical shapes: the patch
// embedding, four projections, the two MLP products and every head's two
// attention products per layer, and the pooling's or the head's products.
// Both sides use AVX2 and FMA and as many threads (the pass its own pool,
// Eigen its OpenMP team), so on a quiet machine the ratio is what the
// norms, softmaxes, GELUs, copies and thread hand-overs of the pass add to
// its products. On a busy machine Eigen's spinning threads stall and the
// bare side loses whole seconds; pin the run to one core to compare the
// arithmetic alone:
//   build/bench/siglip_forward_bench
//   taskset -c 3 build/bench/siglip_forward_bench
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "search/semantic/SigLipForward.h"
#include "support/TinySigLip.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

// This file's own copy of the matrix library, built for AVX2 like the pass,
// kept apart from the engine's.
#define Eigen tarnwick_bench_eigen
#include <Eigen/Core>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

using namespace tarnwick;

namespace {

using Matrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

test::TinySigLip::Shape baseShape()
{
    test::TinySigLip::Shape shape;
    shape.imageSize = 256;
    shape.patch = 16;
    shape.width = 768;
    shape.heads = 12;
    shape.layers = 12;
    shape.mlp = 3072;
    shape.embedding = 768;
    shape.context = 64;
    return shape;
}

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<SigLipForward> vision;
    std::unique_ptr<SigLipForward> text;
    QImage picture;
    EmbeddingBackend::MultiArray ids;
};

QUrl written(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
    return fileURL(folder.filePath(name));
}

const Fixture& fixture()
{
    static const std::unique_ptr<Fixture> made = [] {
        auto data = std::make_unique<Fixture>();
        const test::TinySigLip model(baseShape(), test::TinySigLip::DType::F16);
        data->vision = std::make_unique<SigLipForward>(written(data->folder, "ImageEncoder.safetensors", model.imageFile()),
                                                       EmbeddingBackend::Tower{EmbeddingBackend::Tower::Role::image, {}, {}});
        data->text = std::make_unique<SigLipForward>(written(data->folder, "TextEncoder.safetensors", model.textFile()),
                                                     EmbeddingBackend::Tower{EmbeddingBackend::Tower::Role::text, {}, {}});
        std::mt19937 random(5);
        data->picture = QImage(256, 256, QImage::Format_RGB888);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x)
                data->picture.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
        }
        std::vector<qint32> row(64, 0);
        for (int i = 0; i < 12; ++i)
            row[size_t(i)] = 259 + int(random() % 60);
        row[12] = 1;
        data->ids = EmbeddingBackend::MultiArray{{1, 64}, row};
        return data;
    }();
    return *made;
}

// The products of one tower of `tokens` tokens: per layer the four
// projections, the two MLP products and each head's scores and mix.
void towerProducts(qint64 tokens, qint64 width, qint64 mlp, qint64 heads, qint64 layers)
{
    const qint64 dim = width / heads;
    const auto filled = [](qint64 rows, qint64 cols) { return Matrix(Matrix::Random(rows, cols)); };
    static const Matrix square = filled(width, width);
    static const Matrix up = filled(mlp, width);
    static const Matrix down = filled(width, mlp);
    Matrix x = filled(tokens, width);
    Matrix q(tokens, width), k(tokens, width), v(tokens, width), ctx(tokens, width), h(tokens, mlp), y(tokens, width);
    for (qint64 layer = 0; layer < layers; ++layer) {
        q.noalias() = x * square.transpose();
        k.noalias() = x * square.transpose();
        v.noalias() = x * square.transpose();
#pragma omp parallel for num_threads(QThread::idealThreadCount())
        for (qint64 head = 0; head < heads; ++head) {
            const Matrix scores = q.middleCols(head * dim, dim) * k.middleCols(head * dim, dim).transpose();
            ctx.middleCols(head * dim, dim).noalias() = scores * v.middleCols(head * dim, dim);
        }
        y.noalias() = ctx * square.transpose();
        h.noalias() = y * up.transpose();
        x.noalias() = h * down.transpose();
    }
    benchmark::DoNotOptimize(x.data());
}

void visionProducts(benchmark::State& state)
{
    const Matrix patches = Matrix::Random(256, 768);
    const Matrix kernel = Matrix::Random(768, 768);
    const Matrix probeSide = Matrix::Random(768, 768);
    Matrix embedded(256, 768), keys(256, 768);
    for (auto _ : state) {
        embedded.noalias() = patches * kernel.transpose();
        towerProducts(256, 768, 3072, 12, 12);
        // The pooling's keys and values over every token.
        keys.noalias() = embedded * probeSide.transpose();
        keys.noalias() = embedded * probeSide.transpose();
        benchmark::DoNotOptimize(keys.data());
    }
}

void visionTower(benchmark::State& state)
{
    const Fixture& data = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.vision->predict({{"pixel_values", data.picture}}));
}

void textProducts(benchmark::State& state)
{
    for (auto _ : state)
        towerProducts(64, 768, 3072, 12, 12);
}

void textTower(benchmark::State& state)
{
    const Fixture& data = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.text->predict({{"input_ids", data.ids}}));
}

BENCHMARK(visionProducts)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(visionTower)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(textProducts)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(textTower)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Eigen::setNbThreads(QThread::idealThreadCount());
    fixture(); // the weights are drawn and written before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto line = [&](const char* what, const char* baselineName, const char* measuredName) {
        const double baseline = reporter.time(std::string(baselineName) + "/repeats:5");
        const double measured = reporter.time(std::string(measuredName) + "/repeats:5");
        if (baseline > 0 && measured > 0)
            std::printf("%s: %.1f ms beside %.1f ms of bare products = %.2fx (median)\n", what, measured, baseline,
                        measured / baseline);
    };
    line("Vision tower, one 256 x 256 picture", "visionProducts", "visionTower");
    line("Text tower, one phrase of 64 tokens", "textProducts", "textTower");
    benchmark::Shutdown();
    return 0;
}
