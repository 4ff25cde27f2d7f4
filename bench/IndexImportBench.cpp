// Importing an exported index of 20,000 assets, each with a vector of 768
// half floats, into an empty index through VisualIndex::importIndex,
// beside the same ATTACH and INSERT … SELECT of the six merged tables, with
// the import's column lists, run directly through the SQLite C API on an
// empty index, in the same run.
// The goal is at most 1.5× the direct statements: the import adds the
// checks of the attached file, the roots, the table of paths to take and
// the deletes before each insert. Files lie under $TARNWICK_BENCH_DIR (the
// system's temporary folder when unset).
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kAssets = 20000;

// The tables and columns the import copies, as it names them: a plain
// "SELECT *" would let SQLite copy whole pages, a shortcut no merge of
// chosen rows can take.
const std::pair<QByteArray, QByteArray> kMerged[] = {
    {"assets", "path, mtime, size, width, height, created, year, aspect, labels, text, colors, indexed_at, embedding, "
               "duration, label_times, lowres, sampler"},
    {"search", "path, name, ocr, labels"},
    {"vectors", "path, t, model, v"},
    {"parts", "path, t, tag, codes, side"},
    {"captions", "path, lang, mtime, name, text, tags"},
    {"captions_fts", "path, lang, text, tags"},
};

void exec(sqlite3* db, const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.constData(), message ? message : "");
        std::abort();
    }
}

class ExportedIndex {
public:
    static ExportedIndex& shared()
    {
        static ExportedIndex exported;
        return exported;
    }
    QString source() const { return dir_.path() + u"/exported.vlindex"_s; }
    QString root() const { return dir_.path() + u"/Pictures"_s; }
    // A new empty index, its tables made by the index itself.
    QString emptyIndex()
    {
        const QString path = dir_.path() + u"/empty%1.sqlite"_s.arg(++made_);
        VisualIndex made(path);
        return path;
    }

private:
    ExportedIndex() : dir_(qEnvironmentVariable("TARNWICK_BENCH_DIR", QDir::tempPath()) + u"/tarnwick-index-import-XXXXXX"_s)
    {
        QDir().mkpath(root());
        { VisualIndex made(source()); }
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(source()).constData(), &db) != SQLITE_OK)
            std::abort();
        const QByteArray root = QFile::encodeName(this->root());
        exec(db, "BEGIN");
        exec(db, "INSERT INTO roots(path, added) VALUES ('" + root + "', 1)");
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     + QByteArray::number(kAssets - 1)
                     + ") INSERT INTO assets(path, mtime, size, width, height, year, aspect, labels, text, colors, "
                       "indexed_at, lowres, sampler) SELECT '"
                     + root
                     + "/shot' || i || '.png', 1000 + i, 50000, 4000, 3000, 2024, 'landscape', '[]', '[]', '[]', "
                       "2000, 0, 1 FROM n");
        exec(db, "INSERT INTO search(path, name, ocr, labels) SELECT path, 'shot', '', '' FROM assets");
        exec(db, "INSERT INTO vectors(path, t, model, v) SELECT path, -1, 'siglip2-base-patch16-256@1', "
                 "randomblob(1536) FROM assets");
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    QTemporaryDir dir_;
    int made_ = 0;
};

void directStatements(benchmark::State& state)
{
    ExportedIndex& exported = ExportedIndex::shared();
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = exported.emptyIndex();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(target).constData(), &db);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS imp", -1, &attach, nullptr);
        const QByteArray source = QFile::encodeName(exported.source());
        sqlite3_bind_text(attach, 1, source.constData(), int(source.size()), SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        exec(db, "BEGIN");
        for (const auto& [table, columns] : kMerged)
            exec(db, "INSERT INTO main." + table + "(" + columns + ") SELECT " + columns + " FROM imp." + table);
        exec(db, "COMMIT");
        exec(db, "DETACH DATABASE imp");
        sqlite3_close(db);
    }
}

void importIndex(benchmark::State& state)
{
    ExportedIndex& exported = ExportedIndex::shared();
    for (auto _ : state) {
        state.PauseTiming();
        VisualIndex target(exported.emptyIndex());
        state.ResumeTiming();
        const VisualIndex::ImportReport report = target.importIndex(fileURL(exported.source()));
        if (report.files != kAssets)
            state.SkipWithError("the import did not take every file");
    }
}

BENCHMARK(directStatements)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(importIndex)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ExportedIndex::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("directStatements/repeats:5");
    const double measured = reporter.time("importIndex/repeats:5");
    if (baseline > 0)
        std::printf("import of %d assets with vectors beside the direct statements: %.1f ms / %.1f ms = %.2fx "
                    "(median)\n",
                    kAssets, measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
