// A delivery sheet check of 20 two-second 1080p clips whose rows ask for
// no frame scan, beside a plain loop that measures the same files and
// judges each against its row's profile, in the same run. The check adds
// listing, matching and the summaries; the goal is at most 1.1 times the
// loop.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "checks/preflight/ComplianceEngine.h"
#include "checks/specs/RowProfile.h"
#include "checks/specs/SpecCheckRun.h"
#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Sets the clips made, the rows of the table and the number specCheck expects delivered, so the
// three stay in step.
constexpr int kClips = 20;

// The folder of deliveries, made once.
QString folder()
{
    return QString::fromLocal8Bit(bench::madeOnce(u"delivery"_s, [](const QString& path) {
        QDir().mkpath(path);
        const QString first = path + u"/Spot_01.mp4"_s;
        // Two generated inputs, a test picture and a tone, both two seconds long. Frame size, rate
        // and length are the ones table() asks for, so a change here needs the same change there.
        bench::makeWithFfmpeg(bench::ffmpegProgram(),
                              {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1920x1080:rate=25:duration=2"_s, u"-f"_s,
                               u"lavfi"_s, u"-i"_s, u"sine=frequency=997:sample_rate=48000:duration=2"_s, u"-ac"_s,
                               u"2"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-c:a"_s, u"aac"_s,
                               first});
        // Only the first clip is encoded; 2 to 20 are copies of it, so every row costs the same to
        // measure. The number is padded to two digits, as in Spot_02, to match the row names.
        for (int i = 2; i <= kClips; ++i)
            QFile::copy(first, path + u"/Spot_%1.mp4"_s.arg(i, 2, 10, QChar(u'0')));
    }));
}

SpecSheet::Table table()
{
    SpecSheet::Table made;
    for (int i = 1; i <= kClips; ++i) {
        SpecSheet::Row row;
        row.sheet = row.group = u"Plan"_s;
        row.line = i + 1;
        row.name = u"Spot_%1"_s.arg(i, 2, 10, QChar(u'0'));
        row.width = 1920;
        row.height = 1080;
        row.fps = 25;
        // Both ends are 2, so the row asks for exactly two seconds and not a span.
        row.duration = SpecSheet::SecondsRange{2, 2};
        row.containers = {u"mp4"_s};
        made.rows.append(row);
    }
    made.groups = {u"Plan"_s};
    return made;
}

void specCheck(benchmark::State& state)
{
    const SpecSheet::Table rows = table();
    const QUrl delivery = QUrl::fromLocalFile(folder());
    for (auto _ : state) {
        const SpecCheck::Result result = SpecCheck::runNow(
            rows, delivery, false, std::nullopt, [](int, int, const QString&) {}, [] { return false; });
        // All 20 files must be found in the single group, or the time would be for less work than
        // the baseline does. The size is tested first, so groups[0] is not read from an empty
        // list.
        if (result.groups.size() != 1 || result.groups[0].delivered != kClips)
            state.SkipWithError("the check missed a file");
        benchmark::DoNotOptimize(result.seconds);
    }
}

// The baseline builds each path straight from the row's name, so it lists no folder and matches
// nothing. It measures every file anew and judges it by the profile SpecCheck makes from the row.
void measureAndJudge(benchmark::State& state)
{
    const SpecSheet::Table rows = table();
    const QString delivery = folder();
    for (auto _ : state) {
        qsizetype items = 0;
        for (const SpecSheet::Row& row : rows.rows) {
            ComplianceEngine engine{
                VideoPreflight::measureNow(QUrl::fromLocalFile(delivery + u'/' + row.name + u".mp4"_s),
                                           [](double) {}, [] { return false; }),
                SpecCheck::profile(row),
                {}};
            engine.run();
            items += engine.items.size();
        }
        // Guards against a loop that measures but judges nothing, which would make the baseline
        // too quick.
        if (items == 0)
            state.SkipWithError("nothing was judged");
        benchmark::DoNotOptimize(items);
    }
}

BENCHMARK(measureAndJudge)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(specCheck)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The names must follow the iteration and repetition counts registered above. At the limit of
    // 1.1, a baseline of 1,000 ms allows the check 1,100 ms.
    bench::runBesideBaseline(&argc, argv, [] { folder(); }, "specCheck/iterations:1/repeats:5",
                             "measureAndJudge/iterations:1/repeats:5", 1.1);
    return 0;
}
