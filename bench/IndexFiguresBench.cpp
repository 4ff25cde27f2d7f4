// The figures the visual search views show of an index of 50,000 assets,
// 49,000 of them with a vector of the base model and 30,000 with parts:
// IndexFigures::refreshRoots() and refreshSemantic() (each a read on the
// work pool, its answer applied on the main thread), beside the same counts
// asked directly through the SQLite C API on the same file, in the same
// run: the roots, the number of assets, the assets without a vector of the
// model and the distinct paths with parts. The goal is at most 1.2× the
// direct queries. Files lie under $TARNWICK_BENCH_DIR (the system's
// temporary folder when unset).
#include "TimesReporter.h"

#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "ui/visualsearch/IndexFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The three sizes fix what both benchmarks must find: 50000 - 49000 leaves 1000 assets pending,
// and 30000 have parts. A wrong count marks the run as an error.
constexpr int kAssets = 50000;
constexpr int kDescribed = 49000;
constexpr int kWithParts = 30000;

// Any SQL error ends the program, so a partly filled index is never timed.
void exec(sqlite3* db, const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.constData(), message ? message : "");
        std::abort();
    }
}

class FilledIndex {
public:
    static FilledIndex& shared()
    {
        // Built on the first call, which main() makes before the benchmarks run, so the filling
        // stays out of the measured times.
        static FilledIndex filled;
        return filled;
    }
    QString path() const { return dir_.path() + u"/visual-index.sqlite"_s; }
    VisualIndex& index() { return *index_; }

private:
    // Qt replaces the XXXXXX with random characters, so each run fills a folder of its own.
    FilledIndex() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-figures-XXXXXX"_s)
    {
        { VisualIndex made(path()); }
        // The VisualIndex in the block above has created the tables and is already destroyed here,
        // so the rows go in through a plain connection of their own.
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(path()).constData(), &db) != SQLITE_OK)
            std::abort();
        const QByteArray root = QFile::encodeName(dir_.path() + u"/Pictures"_s);
        const QByteArray model = SemanticModel::base().key().toUtf8();
        const QByteArray tag = PartSet::tag().toUtf8();
        exec(db, "BEGIN");
        // Gives Pictures0 to Pictures2 with added values 1 to 3. All the assets are put under
        // Pictures0; the other two roots stay empty.
        for (int folder = 0; folder < 3; ++folder)
            exec(db, "INSERT INTO roots(path, added) VALUES ('" + root + QByteArray::number(folder) + "', "
                         + QByteArray::number(folder + 1) + ")");
        // The recursive query counts i from 0 to 49999, one row per asset. No picture files are
        // written; only their records exist.
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     + QByteArray::number(kAssets - 1)
                     + ") INSERT INTO assets(path, mtime, size, width, height, year, aspect, labels, text, colors, "
                       "indexed_at, lowres, sampler) SELECT '"
                     + root + "0/shot' || i || '.png', 1000 + i, 50000, 4000, 3000, 2024, 'landscape', '[]', '[]', "
                              "'[]', 2000, 0, 1 FROM n");
        // Taking the first 49000 rows by rowid leaves the last 1000 assets without a vector.
        exec(db, "INSERT INTO vectors(path, t, model, v) SELECT path, -1, '" + model
                     + "', randomblob(1536) FROM assets ORDER BY rowid LIMIT " + QByteArray::number(kDescribed));
        // The same order makes the assets with parts a subset of those with vectors. Each gets a
        // single row, so the distinct paths equal the rows: 30000.
        exec(db, "INSERT INTO parts(path, t, tag, codes, side) SELECT path, -1, '" + tag
                     + "', randomblob(128), 512 FROM assets ORDER BY rowid LIMIT " + QByteArray::number(kWithParts));
        exec(db, "COMMIT");
        sqlite3_close(db);
        // Opened only after the commit and the close, so the index starts on the complete data.
        index_ = std::make_unique<VisualIndex>(path());
    }

    // Declared before index_ and so destroyed after it: the index is closed before its folder is
    // removed.
    QTemporaryDir dir_;
    std::unique_ptr<VisualIndex> index_;
};

// Runs a query to its end and adds up the first column. A COUNT row adds its number; a text row
// adds 1, as a path like /tmp/x converts to 0, so three roots give 3.
qint64 count(sqlite3* db, const char* sql, const QByteArray& bound = {})
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // The default argument is a null array, which marks a query without a parameter.
    if (!bound.isNull())
        sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    qint64 value = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        value += sqlite3_column_int64(statement, 0) + (sqlite3_column_type(statement, 0) == SQLITE_TEXT ? 1 : 0);
    sqlite3_finalize(statement);
    return value;
}

void directQueries(benchmark::State& state)
{
    FilledIndex& filled = FilledIndex::shared();
    const QByteArray model = SemanticModel::base().key().toUtf8();
    const QByteArray tag = PartSet::tag().toUtf8();
    sqlite3* db = nullptr;
    // Opened once outside the loop, so the timed part prepares and runs the queries but does not
    // open the file.
    sqlite3_open(QFile::encodeName(filled.path()).constData(), &db);
    for (auto _ : state) {
        benchmark::DoNotOptimize(count(db, "SELECT path FROM roots ORDER BY added"));
        benchmark::DoNotOptimize(count(db, "SELECT COUNT(*) FROM assets"));
        const qint64 pending = count(db,
                                     "SELECT COUNT(*) FROM assets WHERE path NOT IN (SELECT path FROM vectors WHERE "
                                     "model = ?1)",
                                     model);
        const qint64 parts = count(db, "SELECT COUNT(DISTINCT path) FROM parts WHERE tag = ?1", tag);
        if (pending != kAssets - kDescribed || parts != kWithParts)
            state.SkipWithError("the direct counts are wrong");
    }
    sqlite3_close(db);
}

void refreshFigures(benchmark::State& state)
{
    FilledIndex& filled = FilledIndex::shared();
    // Created once, and both services hand out this same encoder, so its creation is not timed.
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::create(SemanticModel::base());
    IndexFigures figures(IndexFigures::Services{&filled.index(), [encoder] { return encoder; },
                                                [encoder] { return encoder; }});
    for (auto _ : state) {
        // A new loop for each iteration is also the context of the connections below: its
        // destruction cuts them, so no later signal reaches this iteration's counter.
        QEventLoop loop;
        int answers = 0;
        // Either signal counts as one answer, and the second ends the wait. This relies on one
        // signal from each refresh.
        const auto answered = [&] {
            if (++answers == 2)
                loop.quit();
        };
        QObject::connect(&figures, &IndexFigures::rootsChanged, &loop, answered);
        QObject::connect(&figures, &IndexFigures::semanticChanged, &loop, answered);
        // The answers must arrive through the event loop, because a quit() before exec() would be
        // lost and the wait would not end.
        figures.refreshRoots();
        figures.refreshSemantic();
        loop.exec();
        if (figures.count() != kAssets || figures.semantic().pending != kAssets - kDescribed
            || figures.semantic().partsReady != kWithParts || figures.roots().size() != 3)
            state.SkipWithError("the figures are wrong");
    }
}

// Real time is needed because the refreshes work on pool threads, which the main thread's CPU time
// would miss. The repetition count is part of the names main() looks up, so change both together.
BENCHMARK(directQueries)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(refreshFigures)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    FilledIndex::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("directQueries/repeats:5");
    const double measured = reporter.time("refreshFigures/repeats:5");
    // The baseline is the divisor, so without a positive time no ratio is printed.
    if (baseline > 0)
        std::printf("figures of %d assets beside the direct counts: %.1f ms / %.1f ms = %.2fx (median)\n", kAssets,
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
