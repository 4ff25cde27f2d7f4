// Splitting a 20 MB comma-separated text with quoted fields into rows,
// beside QString::split of the same text by line breaks and then by commas,
// which knows nothing of quotes: the least any reader of the text must do.
//   build/bench/csv_rows_bench
#include "TimesReporter.h"

#include "files/text/CsvText.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;

namespace {

const QString& table()
{
    static const QString text = [] {
        QString built;
        built.reserve(21 << 20);
        for (int row = 0; built.size() < (20 << 20); ++row)
            built += QStringLiteral("%1,\"Shot %1, take 2\",A001C%1.mov,\"said \"\"cut\"\"\",24.000,1920x1080\r\n").arg(row);
        return built;
    }();
    return text;
}

void splitByBreaksThenCommas(benchmark::State& state)
{
    for (auto _ : state) {
        QList<QStringList> rows;
        for (const QString& line : table().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            rows.append(line.split(u','));
        benchmark::DoNotOptimize(rows);
    }
}

void csvRowsOfTheText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(csvRows(table(), csvSeparator(table())));
}

BENCHMARK(splitByBreaksThenCommas)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(csvRowsOfTheText)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    table(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("splitByBreaksThenCommas/repeats:5");
    const double measured = reporter.time("csvRowsOfTheText/repeats:5");
    if (baseline > 0)
        std::printf("csvRows beside split of 20 MB: %.1f ms / %.1f ms = %.2fx (median)\n", measured, baseline,
                    measured / baseline);
    benchmark::Shutdown();
    return 0;
}
