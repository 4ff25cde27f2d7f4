// The font manager's family list over 5,000 families of four faces each:
// its model rebuilt (the section turned to the active families and back,
// two resets) and one 900 × 700 viewport painted with every row's switch,
// names, star and preview in the row's own face, beside a QStringListModel
// of the same family names in a plain QListView, rebuilt (half the names,
// then all) and painted alike, in the same run. Goal: at most 3×.
#include "SyntheticFontLibrary.h"
#include "TimesReporter.h"
#include "WidgetBenchMain.h"

#include "fonts/google/GoogleFonts.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FontFamilyList.h"
#include "ui/fonts/FontManagerState.h"

#include <QListView>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using Kind = FontLibrarySection::Kind;

constexpr QSize kViewport{900, 700};

struct Fixture {
    static inline std::unique_ptr<Fixture> instance;
    static Fixture& shared() { return *instance; }

    Fixture()
        : fonts(bench::SyntheticFontLibrary::shared().fonts())
        , defaults(home.filePath(u"defaults.json"_s))
        , app(Clock::system(), defaults)
        , google(home.filePath(u"google-fonts"_s), defaults)
        , state(fonts, google)
        , actions(state, app)
    {
        for (const FontFamily& family : fonts.families())
            names.append(family.name);
    }

    FontLibrary& fonts;
    QTemporaryDir home;
    Defaults defaults;
    AppState app;
    // Asked nothing here: the list shows the installed families.
    GoogleFonts google;
    FontManagerState state;
    FamilyActions actions;
    QStringList names;
};

void plainList(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.resize(kViewport);
    view.show();
    const QStringList half = fixture.names.mid(0, fixture.names.size() / 2);
    for (auto _ : state) {
        model.setStringList(half);
        model.setStringList(fixture.names);
        // Laid out at once rather than on the next turn of the event loop.
        view.doItemsLayout();
        benchmark::DoNotOptimize(view.viewport()->grab().cacheKey());
    }
}

void familyList(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    FontFamilyList view(fixture.actions);
    view.resize(kViewport);
    view.show();
    for (auto _ : state) {
        fixture.state.setSection(FontLibrarySection::of(Kind::active));
        fixture.state.setSection(FontLibrarySection::of(Kind::all));
        view.doItemsLayout();
        benchmark::DoNotOptimize(view.viewport()->grab().cacheKey());
    }
    if (view.model()->rowCount() != bench::kFamilies || view.indexAt(QPoint(10, 10)).row() != 0)
        state.SkipWithError("the list holds another number of families");
}

BENCHMARK(plainList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(familyList)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public TimesReporter {
public:
    void printRatios() const
    {
        const double plain = time("plainList/repeats:5");
        const double families = time("familyList/repeats:5");
        if (plain > 0 && families > 0)
            std::printf("family list %.2f ms beside the plain list %.2f ms (medians): %.2fx (goal: at most 3x)\n",
                        families, plain, families / plain);
    }
};

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks<Fixture, RatioReporter>(argc, argv); }
