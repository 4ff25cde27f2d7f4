// Two hot paths of the visual index over 20,000 stored assets:
// - the full-text search of three terms (VisualIndex::matchingPaths) beside
//   the same FTS5 statement prepared, bound and stepped directly through
//   the SQLite C API;
// - the part set's search over 20,000 rows of 14 codes beside a plain loop
//   of XOR and popcount over the same words.
// Goal for both: at most 1.2 times the baseline.
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <bit>
#include <cstdio>

using namespace tarnwick;

namespace {

constexpr int kAssets = 20000;
// These terms and kExpression state the same search twice, once for the index and once for the
// bare statement, and must be changed together. The star makes each term a prefix, so "beach" also
// finds "beaches".
const QStringList kTerms{QStringLiteral("beach"), QStringLiteral("sunset"), QStringLiteral("rome")};
constexpr const char* kExpression = "\"beach\"* OR \"sunset\"* OR \"rome\"*";

// The lists in parts run in parallel: row n has one entry each in paths, times and sides, and
// PartSet::kRowWords consecutive words in codes.
struct Corpus {
    QTemporaryDir folder;
    QString database;
    PartSet parts;
};

// The rows written straight into the index's tables in one transaction:
// storing 20,000 assets one statement at a time would only time the setup.
Corpus& corpus()
{
    static Corpus made;
    // A static initialised by a lambda runs its body once, on the first call. It stands after made
    // because the body fills that object.
    static const bool ready = [] {
        // The index object in the braces below exists only to give the file its tables. Its scope
        // closes before the file is opened again through the C API, whose INSERT statements need
        // those tables.
        made.database = made.folder.path() + QStringLiteral("/visual-index.sqlite");
        { VisualIndex schema(made.database); }
        // A fixed seed gives the same rows on every run, so times from different runs can be
        // compared.
        QRandomGenerator random(163);
        static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "de", "po"};
        QList<QByteArray> words;
        for (int number = 0; number < 2000; ++number) {
            QByteArray word;
            // Turns the digits of the number into syllables, last digit first: 0 becomes 1000 and
            // gives "kakakalo", 1999 becomes 2999 and gives "popopomi". Every word has four
            // syllables, no two are alike, and none can be one of the searched terms.
            for (int value = number + 1000; value > 0; value /= 10)
                word += syllables[value % 10];
            words.append(word);
        }
        sqlite3* db = nullptr;
        sqlite3_open(nativePath(made.database).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* assets = nullptr;
        sqlite3_stmt* search = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO assets(path, mtime, size, width, height) VALUES (?, 1.7e9, 1000, 800, 600)",
                           -1, &assets, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO search(path, name, ocr, labels) VALUES (?,?,?,?)", -1, &search, nullptr);
        for (int number = 0; number < kAssets; ++number) {
            // About one asset in ten has each searched word somewhere.
            QByteArray name = words[random.bounded(int(words.size()))] + ' ' + QByteArray::number(number);
            QByteArray ocr;
            for (int word = 0; word < 8; ++word)
                ocr += words[random.bounded(int(words.size()))] + ' ';
            QByteArray labels = words[random.bounded(int(words.size()))];
            // The three draws are independent, so a row has at least one of the words with a
            // chance of 1 - 0.9 * 0.9 * 0.9 = 0.271, about 5,400 rows of the 20,000.
            if (random.bounded(10) == 0)
                name += " beach";
            if (random.bounded(10) == 0)
                labels += " sunset";
            // No leading space is needed here, unlike above, because the loop that built ocr
            // leaves one after each word.
            if (random.bounded(10) == 0)
                ocr += "Rome";
            // QByteArray::replace changes name itself, so the name bound further down has the
            // underscores too: "kakakalo 5 beach" is stored as "kakakalo_5_beach". The number in
            // it keeps every path different.
            const QByteArray path = "/pictures/" + name.replace(' ', '_') + ".jpg";
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on
            // how long the byte array lives.
            sqlite3_bind_text(assets, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_step(assets);
            // A stepped statement has to be reset before it can be bound and run for the next row.
            sqlite3_reset(assets);
            sqlite3_bind_text(search, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(search, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(search, 3, ocr.constData(), int(ocr.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(search, 4, labels.constData(), int(labels.size()), SQLITE_TRANSIENT);
            sqlite3_step(search);
            sqlite3_reset(search);

            // Each pass adds one row to every list in parts; leaving one out would shift all later
            // rows against each other.
            made.parts.paths.append(QString::fromUtf8(path));
            made.parts.times.append(-1);
            // Every row gets 512, the same number as the one key in the map that BM_PartSetSearch
            // passes.
            made.parts.sides.append(512);
            for (int word = 0; word < PartSet::kRowWords; ++word)
                made.parts.codes.append(random.generate64());
        }
        // Both statements are finalized before the close, because sqlite3_close refuses a
        // connection that still has open statements. The commit has to come before it too, or the
        // rows would be rolled back.
        sqlite3_finalize(assets);
        sqlite3_finalize(search);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return true;
    }();
    Q_UNUSED(ready);
    return made;
}

void BM_FtsStatement(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(nativePath(corpus().database).constData(), &db);
    qint64 rows = 0;
    for (auto _ : state) {
        // Preparing and binding happen in every iteration, so the baseline is charged for a
        // complete query and not only for stepping through the rows.
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT path FROM search WHERE search MATCH ?", -1, &select, nullptr);
        // SQLITE_STATIC lets SQLite use the pointer without copying, which holds because
        // kExpression is a constant that lives as long as the program.
        sqlite3_bind_text(select, 1, kExpression, -1, SQLITE_STATIC);
        // Starting again from zero makes the counter show the rows of one query, not the sum over
        // all iterations.
        rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_blob(select, 0));
            benchmark::DoNotOptimize(sqlite3_column_bytes(select, 0));
            ++rows;
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FtsStatement)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_MatchingPaths(benchmark::State& state)
{
    // The index is opened outside the loop, as the bare connection is, so neither side pays for
    // opening.
    VisualIndex index(corpus().database);
    qsizetype found = 0;
    for (auto _ : state)
        found = index.matchingPaths(kTerms).size();
    // Reported beside the "rows" counter of BM_FtsStatement, so a reader can see whether both
    // sides found equally many.
    state.counters["found"] = double(found);
}
BENCHMARK(BM_MatchingPaths)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

PartSet::Query query()
{
    // The fixed seed makes every call return the same query, so the plain loop and PartSet::search
    // compare against the same codes.
    QRandomGenerator random(7);
    PartSet::Query made;
    for (int word = 0; word < PartSet::kWords; ++word) {
        made.whole.append(random.generate64());
        made.parts.append(random.generate64());
    }
    return made;
}

// The same comparisons by the plainest loop: each row's code 0 with the
// whole code, codes 1 to 13 with the parts code, the smallest distance kept.
void BM_PopcountLoop(benchmark::State& state)
{
    const PartSet& set = corpus().parts;
    const PartSet::Query q = query();
    const quint64* codes = set.codes.constData();
    const qsizetype rows = set.paths.size();
    for (auto _ : state) {
        qint64 kept = 0;
        for (qsizetype row = 0; row < rows; ++row) {
            // The words of all rows lie in one array. Row r starts at r * kRowWords, and within it
            // the code of region g starts at g * kWords.
            const quint64* words = codes + row * PartSet::kRowWords;
            int best = PartSet::kBits;
            for (int region = 0; region < PartSet::kRegions; ++region) {
                const quint64* against = region == 0 ? q.whole.constData() : q.parts.constData();
                int bits = 0;
                for (int word = 0; word < PartSet::kWords; ++word)
                    bits += std::popcount(words[region * PartSet::kWords + word] ^ against[word]);
                best = std::min(best, bits);
            }
            // Counting the rows within the limit gives the loop a result to pass on; without a
            // used result the compiler could drop the comparisons.
            kept += best <= 157 ? 1 : 0;
        }
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_PopcountLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void BM_PartSetSearch(benchmark::State& state)
{
    // The map is built before the loop, so only the search itself is timed.
    const std::map<int, PartSet::Query> queries{{512, query()}};
    for (auto _ : state)
        benchmark::DoNotOptimize(corpus().parts.search(queries, 0.8f));
}
BENCHMARK(BM_PartSetSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    corpus(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double fts = reporter.time("BM_FtsStatement/repeats:5");
    const double matching = reporter.time("BM_MatchingPaths/repeats:5");
    const double loop = reporter.time("BM_PopcountLoop/repeats:5");
    const double parts = reporter.time("BM_PartSetSearch/repeats:5");
    // Each pair prints on its own and only with a positive baseline, which keeps the division from
    // meeting a zero.
    if (fts > 0)
        std::printf("matchingPaths beside the bare FTS5 statement, 20,000 assets: %.3f ms / %.3f ms = %.2fx (median)\n",
                    matching, fts, matching / fts);
    if (loop > 0)
        std::printf("PartSet::search beside a plain popcount loop, 20,000 rows: %.3f ms / %.3f ms = %.2fx (median)\n",
                    parts, loop, parts / loop);
    benchmark::Shutdown();
    return 0;
}
