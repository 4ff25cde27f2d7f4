// The document index's search for two prefix words over 20,000 indexed
// documents, answering which of them match, beside a plain
// "SELECT count(*)" of the same table through SQLite and beside a bare
// full-text MATCH of the same two prefix words on the same table, both in
// the same run. The count is no floor for a full-text query; the bare MATCH
// is. Goal: at most twice the bare MATCH. The candidates are native paths,
// as a folder's listing reads them and the agent hands them on.
#include "media/documents/DocumentIndex.h"
#include "platform/files/NativePath.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kDocuments = 20000;

struct Corpus {
    QTemporaryDir folder;
    QString database;
    QList<QByteArray> files;
};

// The documents' rows written straight into the index's tables in one
// transaction: reading 20,000 files one by one would only time the setup.
const Corpus& corpus()
{
    static Corpus made;
    static const bool ready = [] {
        made.database = made.folder.path() + QStringLiteral("/document-index.sqlite");
        { DocumentIndex schema(made.database); }
        // A vocabulary of 5,000 made-up words, of which the searched ones
        // are rare: "invoice" in about one document in twenty, "2024" in
        // one in ten.
        QRandomGenerator random(176);
        static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "de", "po"};
        QList<QByteArray> words;
        for (int number = 0; number < 5000; ++number) {
            QByteArray word;
            for (int value = number + 1000; value > 0; value /= 10)
                word += syllables[value % 10];
            words.append(word);
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(made.database).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* docs = nullptr;
        sqlite3_stmt* fts = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO docs(path, mtime, chars) VALUES (?,?,?)", -1, &docs, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO docs_fts(path, name, body) VALUES (?,?,?)", -1, &fts, nullptr);
        for (int number = 0; number < kDocuments; ++number) {
            const QString name = QStringLiteral("document-%1").arg(number, 5, 10, QLatin1Char('0'));
            const QByteArray path = nativePath(made.folder.path() + u'/' + name + QStringLiteral(".txt"));
            made.files.append(path);
            QByteArray body;
            for (int word = 0; word < 300; ++word)
                body += words[random.bounded(int(words.size()))] + ' ';
            if (random.bounded(20) == 0)
                body += "invoice ";
            if (random.bounded(10) == 0)
                body += "2024 ";
            const QByteArray title = name.toUtf8();
            sqlite3_bind_text(docs, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(docs, 2, 1.7e9);
            sqlite3_bind_int64(docs, 3, body.size());
            sqlite3_step(docs);
            sqlite3_reset(docs);
            sqlite3_bind_text(fts, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(fts, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(fts, 3, body.constData(), int(body.size()), SQLITE_TRANSIENT);
            sqlite3_step(fts);
            sqlite3_reset(fts);
        }
        sqlite3_finalize(docs);
        sqlite3_finalize(fts);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

void BM_CountRows(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(corpus().database).constData(), &db);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM docs", -1, &count, nullptr);
        if (sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CountRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The same words as the index asks for them, on the same table, with one
// statement prepared once and every matching path read out.
void BM_BareMatch(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(corpus().database).constData(), &db);
    sqlite3_stmt* match = nullptr;
    sqlite3_prepare_v2(db, "SELECT path FROM docs_fts WHERE docs_fts MATCH '\"inv\"* AND \"2024\"*'", -1, &match,
                       nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(match) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_blob(match, 0));
            ++rows;
        }
        sqlite3_reset(match);
    }
    sqlite3_finalize(match);
    sqlite3_close(db);
    state.counters["found"] = double(rows);
}
BENCHMARK(BM_BareMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_SearchTwoWords(benchmark::State& state)
{
    const DocumentIndex index(corpus().database);
    qsizetype found = 0;
    for (auto _ : state)
        found = index.search({QStringLiteral("inv"), QStringLiteral("2024")}, corpus().files).size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Every indexed document the words find, with no candidates to keep: what
// the agent asks before its one pass over its own candidates.
void BM_MatchingDocuments(benchmark::State& state)
{
    const DocumentIndex index(corpus().database);
    qsizetype found = 0;
    for (auto _ : state)
        found = index.matchingPaths({QStringLiteral("inv"), QStringLiteral("2024")}).size();
    state.counters["found"] = double(found);
}
BENCHMARK(BM_MatchingDocuments)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The query alone: asked about no file, the search ends after it.
void BM_SearchQueryOnly(benchmark::State& state)
{
    const DocumentIndex index(corpus().database);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.search({QStringLiteral("inv"), QStringLiteral("2024")}, {}));
}
BENCHMARK(BM_SearchQueryOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    corpus(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("BM_CountRows/repeats:5");
    const double measured = reporter.time("BM_SearchTwoWords/repeats:5");
    const double query = reporter.time("BM_SearchQueryOnly/repeats:5");
    const double bare = reporter.time("BM_BareMatch/repeats:5");
    if (baseline > 0) {
        std::printf("two-word search beside count(*) over 20,000 documents: %.2f ms / %.2f ms = %.1fx (median)\n",
                    measured, baseline, measured / baseline);
        std::printf("its query alone: %.2f ms = %.1fx\n", query, query / baseline);
    }
    const double matching = reporter.time("BM_MatchingDocuments/repeats:5");
    if (bare > 0) {
        std::printf("two-word search beside a bare MATCH of the same words: %.2f ms / %.2f ms = %.2fx (median, goal "
                    "<= 2x)\n",
                    measured, bare, measured / bare);
        std::printf("the matching documents alone beside the bare MATCH: %.2f ms / %.2f ms = %.2fx (median)\n",
                    matching, bare, matching / bare);
    }
    benchmark::Shutdown();
    return 0;
}
