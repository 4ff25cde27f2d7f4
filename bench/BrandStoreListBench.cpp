// Listing a brands folder of 500 guides of 40 colours each, beside reading
// and parsing the same brand.json files with QJsonDocument::fromJson alone.
// The listing reads each document once and only converts what it parsed,
// so it should take at most 1.5 times the bare parse. The same two steps on
// documents already in memory tell the parse from the conversion.
#include "BesideBaseline.h"

#include "checks/brand/BrandStore.h"
#include "platform/files/DirectoryContents.h"
#include "platform/store/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Times two ways of getting brand guides from disk and the same two from memory. makeGuides()
// saves the guides once through the store into a shared temporary folder; parseOnly() and list()
// then go back to the files on each pass, while parseInMemory() and readInMemory() work on the
// bytes texts() keeps, so the disk stays out of their times. main() prepares the folder and the
// bytes, then sets list() beside parseOnly().
constexpr int kGuides = 500;
constexpr int kColours = 40;

QTemporaryDir& folder()
{
    // Made on the first call and removed with its contents when the program ends, so the writer
    // and the readers get the same path.
    static QTemporaryDir temporary;
    return temporary;
}

QString brands()
{
    return folder().path() + u"/brands"_s;
}

// Guides as the import makes them: each colour with its CMYK, Pantone name,
// role and usage, a typography and layout rules.
void makeGuides()
{
    // The settings file lies beside the brands folder and not in it, so it never turns up among
    // the guide names read from there.
    Defaults defaults(folder().path() + u"/defaults.json"_s);
    const BrandStore store(brands(), defaults);
    for (int number = 0; number < kGuides; ++number) {
        BrandGuide guide(BrandGuide::newId(), u"Brand %1"_s.arg(number));
        for (int index = 0; index < kColours; ++index) {
            BrandGuide::Color color;
            // Each part must fit two hex digits: index * 6 reaches 234 at most and 255 - index
            // never falls below 216. Guide 300, colour 39 gives 234, 300 % 256 = 44 and 216, so
            // #EA2CD8.
            color.hex = QString::asprintf("#%02X%02X%02X", index * 6, number % 256, 255 - index);
            color.name = u"Colour %1"_s.arg(index);
            color.cmyk = QList<qint64>{index, 100 - index, number % 100, 10};
            color.pantone = u"PANTONE %1 C"_s.arg(100 + index);
            color.role = index < 3 ? u"primary"_s : u"accent"_s;
            color.usage = u"Backgrounds and large areas"_s;
            guide.colors.append(color);
        }
        guide.fonts = {u"Inter"_s, u"Source Serif"_s};
        guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, std::nullopt},
                                                        {u"Source Serif"_s, u"body"_s, 1, u"Copy"_s}};
        // The layout is empty until emplace() makes one; only then is there a column count to set.
        guide.layout.emplace().gridColumns = 12;
        guide.logoFiles = {u"logo.svg"_s};
        guide.markColors = {u"cmyk:0/100/100/0"_s};
        store.save(guide);
    }
}

void parseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype members = 0;
        // The folder is listed inside the timed loop, so the baseline pays for finding and opening
        // the files as well as for parsing them.
        for (const QString& name : directoryContents(brands()).names) {
            QFile file(brands() + u'/' + name + u"/brand.json"_s);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Text that fails to parse gives an empty object and adds 0. Summing the sizes gives
            // the loop a result that depends on each parse.
            members += QJsonDocument::fromJson(file.readAll()).object().size();
        }
        if (members == 0)
            state.SkipWithError("no guides were parsed");
        benchmark::DoNotOptimize(members);
    }
}

void list(benchmark::State& state)
{
    Defaults defaults(folder().path() + u"/defaults.json"_s);
    // Built before the loop, so only list() itself is timed.
    const BrandStore store(brands(), defaults);
    for (auto _ : state) {
        const QList<BrandGuide> guides = store.list();
        if (guides.size() != kGuides)
            state.SkipWithError("the listing lost guides");
        benchmark::DoNotOptimize(guides);
    }
}

// The documents' bytes, read once outside any timing.
const QList<QByteArray>& texts()
{
    // Filled by the first call that finds guides; later calls, the timed ones included, only test
    // that the list is not empty.
    static QList<QByteArray> all;
    if (all.isEmpty()) {
        for (const QString& name : directoryContents(brands()).names) {
            QFile file(brands() + u'/' + name + u"/brand.json"_s);
            if (file.open(QIODevice::ReadOnly))
                all.append(file.readAll());
        }
    }
    return all;
}

void parseInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype members = 0;
        for (const QByteArray& text : texts())
            members += QJsonDocument::fromJson(text).object().size();
        benchmark::DoNotOptimize(members);
    }
}

void readInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype colours = 0;
        for (const QByteArray& text : texts()) {
            if (const std::optional<BrandGuide> guide = BrandGuide::fromJson(text))
                colours += guide->colors.size();
        }
        // 500 guides of 40 colours make 20,000; one refused document already leaves the sum 40
        // short.
        if (colours != qsizetype(kGuides) * kColours)
            state.SkipWithError("guides did not read");
        benchmark::DoNotOptimize(colours);
    }
}

// The fixed counts become part of each benchmark's name, as in list/iterations:5/repeats:5. Change
// them here and the names in main() must change too.
BENCHMARK(parseInMemory)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readInMemory)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parseOnly)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(list)->Iterations(5)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The order matters: texts() reads what makeGuides() has saved. The other way round it would
    // find no guides and leave the reading to a timed pass.
    const auto prepare = [] {
        makeGuides();
        texts();
    };
    bench::runBesideBaseline(&argc, argv, prepare, "list/iterations:5/repeats:5", "parseOnly/iterations:5/repeats:5",
                             1.5);
    return 0;
}
