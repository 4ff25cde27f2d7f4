// Writing 20,000 vector rows (one 768-long vector for each of 20,000
// files) into a fresh visual index, as an indexing pass does, through
// VisualIndex::setVectors inside a write batch, beside the same two
// statements per file (the path's old rows deleted, its row inserted) run
// straight through the SQLite C API in one transaction on a file set up
// alike. Goal: at most 1.5 times the baseline.
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QFloat16>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tarnwick;

namespace {

constexpr int kRows = 20000;
constexpr int kDim = 768;
const QString kModel = QStringLiteral("siglip2-base-patch16-256@1");

QString pathOf(int row)
{
    // Puts 500 files in each of 40 folders and pads the number to five digits: row 1234 gives
    // "Trip 2/IMG_01234.jpg". The full row number in the name keeps all paths different.
    return QStringLiteral("/home/user/Pictures/Trip %1/IMG_%2.jpg").arg(row / 500).arg(row, 5, 10, QLatin1Char('0'));
}

std::vector<float> vectorOf(int row)
{
    // The values depend only on row and position, so both sides store the same vectors. They run
    // from -0.5 to just under 0.5: row 1, position 2 gives 45 / 997 - 0.5, about -0.455. Both
    // benchmarks compute them inside the timed part, so the cost falls on each alike.
    std::vector<float> vector(kDim);
    for (int i = 0; i < kDim; ++i)
        vector[size_t(i)] = float((row * 31 + i * 7) % 997) / 997.0f - 0.5f;
    return vector;
}

// A fresh index file with the index's own tables and settings.
struct FreshIndex {
    // The order of the members matters: path is initialised from folder, so folder has to be
    // declared first. The directory goes when the object is destroyed.
    QTemporaryDir folder;
    QString path = folder.path() + QStringLiteral("/visual-index.sqlite");
    // The index lives only for the constructor's body, so the file is set up and closed again
    // before a benchmark opens it.
    FreshIndex() { VisualIndex made(path); }
};

void BM_OneTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating the folder and the tables is kept out of the time; opening the file comes after
        // the timer resumes, in both benchmarks.
        state.PauseTiming();
        auto fresh = std::make_unique<FreshIndex>();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(nativePath(fresh->path).constData(), &db);
        // SQLite keeps this setting per connection and not in the file, so what the index set on
        // its own connection does not carry over to this one.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // IMMEDIATE takes the write lock at once and not at the first change.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM vectors WHERE path = ?", -1, &remove, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO vectors(path, t, model, v) VALUES (?,?,?,?)", -1, &insert,
                           nullptr);
        const QByteArray model = kModel.toUtf8();
        // Holds the raw 16 bits of each half-precision number, so that they can be written out
        // byte by byte as integers below.
        std::vector<quint16> halves(kDim);
        // Two bytes for each of 768 numbers make 1536 bytes. They may start uninitialised because
        // every row overwrites all of them before the blob is bound.
        QByteArray blob(kDim * 2, Qt::Uninitialized);
        for (int row = 0; row < kRows; ++row) {
            const QByteArray path = nativePath(pathOf(row));
            const std::vector<float> vector = vectorOf(row);
            qFloatToFloat16(reinterpret_cast<qfloat16*>(halves.data()), vector.data(), kDim);
            // Stores the low byte first whatever the machine's own order: 0.5 has the bits 0x3800
            // and is written as 00 38.
            for (int i = 0; i < kDim; ++i)
                qToLittleEndian(halves[size_t(i)], blob.data() + 2 * i);
            // In a fresh file with different paths the delete finds no row, but its look-up is
            // part of the work being compared.
            sqlite3_bind_text(remove, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_step(remove);
            sqlite3_reset(remove);
            sqlite3_bind_text(insert, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, -1.0);
            sqlite3_bind_text(insert, 3, model.constData(), int(model.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 4, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(remove);
        sqlite3_finalize(insert);
        // The commit is timed on both sides, since it is where the whole batch is made permanent.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.PauseTiming();
        // The connection is already closed here, and removing the folder happens with the timer
        // paused.
        fresh.reset();
        state.ResumeTiming();
    }
}
// One iteration is a full pass over 20,000 rows into a new file. The iteration and repetition
// counts appear in the run name that main looks up, so both places have to agree.
BENCHMARK(BM_OneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_IndexWrites(benchmark::State& state)
{
    qint64 stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<FreshIndex>();
        state.ResumeTiming();
        {
            VisualIndex index(fresh->path);
            // Declared after the index and therefore destroyed before it, so the batch never
            // outlives the index it refers to.
            VisualIndex::WriteBatch batch(index);
            for (int row = 0; row < kRows; ++row)
                index.setVectors(pathOf(row), {{std::nullopt, vectorOf(row)}}, kModel);
            batch.commit();
            state.PauseTiming();
            // Reads back how many paths are stored, with the timer paused. The "stored" counter
            // should be compared with kRows: a smaller number means the time covers less work than
            // the baseline's.
            stored = index.vectorPaths(kModel).size();
            // The timer runs again before the scope ends, so closing the index is timed just as
            // sqlite3_close is in the baseline.
            state.ResumeTiming();
        }
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["stored"] = double(stored);
}
BENCHMARK(BM_IndexWrites)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.runTime("BM_OneTransaction/iterations:1/repeats:5/real_time");
    const double index = reporter.runTime("BM_IndexWrites/iterations:1/repeats:5/real_time");
    if (baseline > 0)
        std::printf("20,000 vector rows through the index beside the same inserts in one transaction: "
                    "%.1f ms / %.1f ms = %.2fx (median; goal at most 1.5x)\n",
                    index, baseline, index / baseline);
    return 0;
}
