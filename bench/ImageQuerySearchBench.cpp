// Search by picture over 20,000 indexed pictures, each with a 768-value
// vector and its 14 part codes, with the query's embedding made beforehand
// (an encoder that answers it at once), beside its reference in the same
// run: one VectorSet::search of the same embedding plus a plain popcount
// scan of every part code against one query code. The goal is at most
// 1.5×. The index lies under $TARNWICK_BENCH_DIR (the system's temporary
// folder when unset), filled before any timing.
#include "TimesReporter.h"

#include "core/jobs/CancelFlag.h"
#include "search/index/VisualIndex.h"
#include "search/picture/ImageQuerySearch.h"
#include "search/semantic/PartSet.h"

#include <QDir>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 20'000;
constexpr int kDim = 768;
// Vectors are stored under this key, and both the query's encoder and the baseline's vector set
// use it again, so that all three mean the same rows.
const QString kModel = u"bench@1"_s;

// Draws each value from -0.5 up to 0.5, then divides by the root of the summed squares so that the
// vector has length 1. Two values 0.3 and 0.4 would sum to 0.25, and dividing by 0.5 gives 0.6 and
// 0.8.
std::vector<float> unitVector(QRandomGenerator& random)
{
    std::vector<float> made(kDim);
    double length = 0;
    for (float& value : made) {
        value = float(random.generateDouble() - 0.5);
        length += double(value) * value;
    }
    for (float& value : made)
        value = float(value / std::sqrt(length));
    return made;
}

// Holds the filled index and the one query that both benchmarks use, so they search the same rows
// for the same embedding.
class Fixture {
public:
    static Fixture& shared()
    {
        static Fixture made;
        return made;
    }
    VisualIndex& index() { return *index_; }
    const std::vector<float>& query() const { return query_; }

private:
    Fixture() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-picture-search-XXXXXX"_s)
    {
        index_ = std::make_unique<VisualIndex>(dir_.path() + u"/index.sqlite"_s);
        // The fixed seed gives the same vectors, codes and query in each run. The query is drawn
        // last from the same generator, so changing kPictures changes it too.
        QRandomGenerator random(5);
        for (int picture = 0; picture < kPictures; ++picture) {
            const QString path = u"/bench/pictures/%1.png"_s.arg(picture);
            // The path is just a key that ties a picture's vector to its part codes; no picture
            // file is written.
            index_->setVectors(path, {{std::nullopt, unitVector(random)}}, kModel);
            // One flat row holds the codes of all regions of a picture, one after another, which
            // is the layout the popcount scan steps through.
            QList<quint64> codes(PartSet::kRowWords);
            for (quint64& word : codes)
                word = random.generate64();
            index_->setParts(path, {{std::nullopt, codes, 512}}, PartSet::tag());
        }
        query_ = unitVector(random);
    }

    // Declared before the index so that it is destroyed after it: the database is let go before
    // its folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<VisualIndex> index_;
    std::vector<float> query_;
};

ImageQuerySearch::Embedder answering(const std::vector<float>& embedding, const QString& key)
{
    // The embedding is captured by value, so the encoder does not depend on the caller's vector.
    // The image is ignored, and any picture gets the same answer.
    return {key, [embedding](const QImage&) { return embedding; }};
}

void searchByPicture(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    QImage query(256, 256, QImage::Format_RGB32);
    query.fill(Qt::darkCyan);
    const ImageQuerySearch::Embedder encoder = answering(fixture.query(), kModel);
    const ImageQuerySearch::Embedder parts = answering(fixture.query(), u"parts"_s);
    const CancelFlag cancel;
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageQuerySearch::find(query, encoder, parts, fixture.index(), 0, cancel));
}

void vectorsAndPopcounts(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    // Both sets and the query's code are made before the loop, so the baseline times the search
    // and the scan but not the loading.
    const VectorSet vectors = fixture.index().vectorSet(kModel);
    const PartSet parts = fixture.index().partSet(PartSet::tag());
    const QList<quint64> code = PartSet::code(fixture.query());
    for (auto _ : state) {
        benchmark::DoNotOptimize(vectors.search(fixture.query(), 300, 0.3f));
        int closest = PartSet::kBits;
        // The number of rows comes from the flat array's length, so an empty set skips the scan
        // and leaves `closest` at its start value.
        for (qsizetype row = 0; row * PartSet::kRowWords < parts.codes.size(); ++row)
            for (int region = 0; region < PartSet::kRegions; ++region) {
                // XOR leaves a 1 wherever two codes differ, and the popcounts of the words add up
                // to the distance: 1010 against 0110 gives 1100, a distance of 2.
                int distance = 0;
                for (int word = 0; word < PartSet::kWords; ++word)
                    distance += std::popcount(parts.codes[row * PartSet::kRowWords + region * PartSet::kWords + word]
                                              ^ code[word]);
                closest = std::min(closest, distance);
            }
        benchmark::DoNotOptimize(closest);
    }
}

BENCHMARK(vectorsAndPopcounts)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(searchByPicture)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    Fixture::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("vectorsAndPopcounts/repeats:5");
    const double measured = reporter.time("searchByPicture/repeats:5");
    // The baseline is the divisor, so nothing is printed unless its time is above zero.
    if (baseline > 0)
        std::printf("search by picture over 20,000 pictures beside one vector search and a popcount scan: "
                    "%.1f ms / %.1f ms = %.2fx (median)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
