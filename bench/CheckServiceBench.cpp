// The assistant's preflight check of one 10-second 720p clip under a
// profile with a safe zone ("TV HD 25 Master"), through the command's
// `checker`, beside the engines it puts together called directly on the
// same clip: the video measurement, the compliance engine and the
// safe-zone scan with the same settings. What the checker adds (loading
// the profiles, reading the logo setting, telling the file's kind) should
// keep it within 1.05 times the engines. The work runs on the pool's
// threads, so besides the wall-clock medians the processor time of the
// whole process is compared, which the machine's other work disturbs less;
// --benchmark_enable_random_interleaving=true mixes the two's runs.
#include "MadeOnce.h"
#include "OwnHome.h"
#include "ShotClips.h"
#include "TimesReporter.h"

#include "agent/planner/AgentTools.h"
#include "checks/preflight/ComplianceEngine.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneScan.h"
#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

const QString kProfile = u"TV HD 25 Master"_s;

QUrl clip()
{
    const QByteArray path = bench::madeOnce(u"ten.mp4"_s, [](const QString& target) {
        bench::makeWithFfmpeg(
            bench::ffmpegProgram(),
            {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=25:duration=10"_s, u"-f"_s, u"lavfi"_s,
             u"-i"_s, u"sine=frequency=440:duration=10"_s, u"-vf"_s,
             u"drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:text='Tonight on the "
             u"evening show':fontsize=48:fontcolor=white:box=1:boxcolor=black:boxborderw=16:x=(w-text_w)/2:"
             u"y=h*0.8"_s,
             u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-g"_s, u"50"_s, u"-pix_fmt"_s, u"yuv420p"_s,
             u"-c:a"_s, u"aac"_s, u"-shortest"_s, target});
    });
    return fileURL(path);
}

const PreflightProfile& profile()
{
    for (const PreflightProfile& builtIn : PreflightProfile::builtIns()) {
        if (builtIn.name == kProfile)
            return builtIn;
    }
    std::fprintf(stderr, "no built-in profile “%s”\n", qPrintable(kProfile));
    std::exit(1);
}

QCoro::Task<qsizetype> engines(QUrl file)
{
    auto measuring = VideoPreflight::measure(file, [](double) {}, [] { return false; });
    const Preflight::Measurements measurements = co_await measuring;
    ComplianceEngine engine{measurements, profile(), {}};
    engine.run();
    QList<double> cuts;
    if (measurements.video && measurements.video->picture.cutTimes)
        cuts = *measurements.video->picture.cutTimes;
    auto scanning = SafeZoneScan::scan(file, measurements.kind, *profile().safeZone, profile(), cuts,
                                       measurements.file.duration, std::nullopt, 40, false);
    const std::optional<SafeZoneScan::Outcome> outcome = co_await scanning;
    co_return outcome ? engine.items.size() + outcome->items.size() : 0;
}

void directEngines(benchmark::State& state)
{
    const QUrl file = clip();
    for (auto _ : state) {
        const qsizetype items = QCoro::waitFor(engines(file));
        if (items == 0)
            state.SkipWithError("the scan read no frame");
        benchmark::DoNotOptimize(items);
    }
}

void checker(benchmark::State& state)
{
    const QUrl file = clip();
    const Agent::Tools tools = Agent::Tools::make(QUrl(), u"qwen2.5vl:7b"_s);
    Agent::Step step(Agent::Tool::preflight);
    step.against = kProfile;
    for (auto _ : state) {
        const std::optional<Preflight::Report> report = QCoro::waitFor(tools.checker(file, step));
        if (!report || !report->safeZone)
            state.SkipWithError("the check gave no safe-zone snapshot");
        benchmark::DoNotOptimize(report);
    }
}

BENCHMARK(directEngines)->Iterations(1)->Apply(fiveRuns)->MeasureProcessCPUTime();
BENCHMARK(checker)->Iterations(1)->Apply(fiveRuns)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // The settings, the profiles folder and the brand store of a home of
    // the benchmark's own.
    const OwnHome home;
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The recogniser and the decoders loaded before either is timed.
    QCoro::waitFor(engines(clip()));
    RealAndProcessorTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    times.printBeside("checker beside the engines", "checker/iterations:1/repeats:5", "directEngines/iterations:1/repeats:5", 1.05);
    return 0;
}
