// Reading a Google Fonts metadata answer of 1,700 families into the sorted
// catalogue, beside Qt's JSON reader parsing the same bytes alone, in the
// same run. The catalogue does that parse and then builds, sorts and checks
// its records: at most twice the bare parse, so the records and the natural
// sort of the names stay a small part of reading the answer.
#include "BesideBaseline.h"

#include "fonts/google/GoogleFonts.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

QByteArray body;

// Families shaped like the service's: names with numbers and mixed case,
// several designers, a handful of weights with italics, the fields the
// catalogue does not read beside them; in no particular order.
void makeBody()
{
    QRandomGenerator random(1700);
    const QList<QByteArray> words = {"Noto", "Sans", "Serif", "Mono", "Display", "Roboto", "Open", "Libre",
                                     "Baskerville", "Zen", "Kaku", "Gothic", "M PLUS", "Source", "Code", "Pro"};
    const QList<QByteArray> categories = {"Sans Serif", "Serif", "Display", "Handwriting", "Monospace"};
    QByteArray families;
    for (int index = 0; index < 1700; ++index) {
        QByteArray name = words[random.bounded(words.size())] + ' ' + words[random.bounded(words.size())];
        if (index % 3 == 0)
            name = name.toUpper();
        name += ' ' + QByteArray::number(index);
        QByteArray fonts;
        const int weights = 1 + random.bounded(9);
        for (int weight = 1; weight <= weights; ++weight) {
            const QByteArray key = QByteArray::number(weight * 100);
            fonts += (fonts.isEmpty() ? "" : ",") + ("\"" + key + "\":{\"thickness\":4,\"slant\":1,\"width\":6}");
            fonts += ",\"" + key + "i\":{\"thickness\":4,\"slant\":4,\"width\":6}";
        }
        if (!families.isEmpty())
            families += ',';
        families += "{\"family\":\"" + name + "\",\"displayName\":null,\"category\":\""
            + categories[random.bounded(categories.size())] + "\",\"size\":" + QByteArray::number(random.bounded(90000))
            + ",\"subsets\":[\"menu\",\"latin\",\"latin-ext\",\"cyrillic\"],\"fonts\":{" + fonts
            + "},\"axes\":[],\"designers\":[\"Designer " + QByteArray::number(index % 97) + "\",\"Studio "
            + QByteArray::number(index % 13) + "\"],\"lastModified\":\"2024-05-02\",\"dateAdded\":\"2011-06-29\","
            + "\"popularity\":" + QByteArray::number(index + 1) + ",\"trending\":" + QByteArray::number(1700 - index)
            + ",\"defaultSort\":" + QByteArray::number(index) + ",\"isNoto\":false,\"isBrandFont\":false}";
    }
    body = ")]}'\n{\"axisRegistry\":[],\"familyMetadataList\":[" + families + "],\"promotedScript\":null}";
}

void fromJson(benchmark::State& state)
{
    const QByteArray json = body.mid(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
}

void parseCatalog(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GoogleFonts::parseCatalog(body));
}

BENCHMARK(fromJson)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(parseCatalog)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, makeBody, "parseCatalog/iterations:10/repeats:5",
                             "fromJson/iterations:10/repeats:5", 2.0);
    return 0;
}
