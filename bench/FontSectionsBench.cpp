// The font manager's visible list over 5,000 families of four faces each
// (20,000 faces): the families of the active section, then those of them
// the search text matches, beside one plain pass over the same faces that
// asks isAnyActive's two questions and QString::contains of the name and
// the style, in the same run: the section and the search should cost no
// more than twice that pass.
#include "SyntheticFontLibrary.h"
#include "TimesReporter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using bench::kFamilies;

const QString kQuery = u" bold "_s;

void BM_PlainPass(benchmark::State& state)
{
    FontLibrary& fonts = bench::SyntheticFontLibrary::shared().fonts();
    const QString query = kQuery.trimmed();
    for (auto _ : state) {
        int found = 0;
        for (const FontFace& face : fonts.faces()) {
            const bool active = fonts.activated().contains(localPath(face.file)) || fonts.isSystemFont(face.file);
            found += active && (face.family.contains(query, Qt::CaseInsensitive)
                                || face.style.contains(query, Qt::CaseInsensitive));
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * fonts.faces().size());
}

void BM_ActiveSearch(benchmark::State& state)
{
    FontLibrary& fonts = bench::SyntheticFontLibrary::shared().fonts();
    for (auto _ : state) {
        int found = 0;
        for (const FontFamily& family : fonts.families(FontLibrary::Section::of(FontLibrary::Section::Kind::active)))
            found += family.matches(kQuery);
        if (found != kFamilies / 2)
            state.SkipWithError("the search found another number of families");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * fonts.faces().size());
}

BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActiveSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::SyntheticFontLibrary::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double plain = reporter.time("BM_PlainPass/repeats:5"); plain > 0)
        std::printf("active section and search / plain pass: %.2f (goal: at most 2)\n",
                    reporter.time("BM_ActiveSearch/repeats:5") / plain);
    benchmark::Shutdown();
    return 0;
}
