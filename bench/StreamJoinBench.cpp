// A download's 60-second picture (1280 × 720 H.264) and 60-second sound
// (AAC) joined into one MP4 by VideoDownload::join, beside the ffmpeg
// program copying the same two streams into an MP4 with its index in front
// (`-c copy -movflags +faststart`) through ProcessRunner. Both copy the
// packets as they are; the goal is at most 1.2 times the program.
// Run with --benchmark_repetitions=5 and, on a shared machine,
// --benchmark_enable_random_interleaving=true.
#include "ShotClips.h"
#include "TimesReporter.h"

#include "media/download/StreamJoin.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Times VideoDownload::join against an ffmpeg process that copies the same streams. Place makes
// the two input clips once, in a temporary folder, and gives both benchmarks their paths along
// with one shared output path, which each iteration clears before it writes. main calls
// Place::shared() first so that encoding the clips stays out of the timings, then prints the ratio
// of the two times.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }
    QString picture() const { return dir_.path() + u"/picture.mp4"_s; }
    QString sound() const { return dir_.path() + u"/sound.m4a"_s; }
    QString output() const { return dir_.path() + u"/joined.mp4"_s; }
    QString program() const { return program_; }

private:
    Place()
    {
        // Must come before the two calls below, which run this program; ffmpegCopy later runs the
        // same one.
        program_ = bench::ffmpegProgram();
        // At 30 frames a second for 60 seconds this gives 1,800 frames. The preset only shortens
        // the setup, as neither benchmark encodes again.
        bench::makeWithFfmpeg(program_, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=30:duration=60"_s,
                                         u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s,
                                         u"yuv420p"_s, picture()});
        bench::makeWithFfmpeg(program_, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=sample_rate=48000:duration=60"_s,
                                         u"-c:a"_s, u"aac"_s, sound()});
    }

    // Qt replaces the X's with random characters, so runs side by side get separate folders, and
    // removes the folder when the static is destroyed at exit.
    QTemporaryDir dir_{QDir::tempPath() + u"/tarnwick-join-bench-XXXXXX"_s};
    QString program_;
};

void joinStreams(benchmark::State& state)
{
    const Place& place = Place::shared();
    const QList<QByteArray> inputs{nativePath(place.picture()), nativePath(place.sound())};
    const QByteArray output = nativePath(place.output());
    for (auto _ : state) {
        // Removing the last output is kept out of the time, and both benchmarks then begin with no
        // file at that path.
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
        if (!VideoDownload::join(inputs, output, [] { return false; }))
            state.SkipWithError("the join stopped");
    }
}

void ffmpegCopy(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        // The removal is needed here: with -nostdin and no -y, ffmpeg refuses to overwrite an
        // existing file, so a second iteration would fail.
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
        ProcessRunner::Options options;
        options.output = ProcessRunner::Output::discard();
        // The sound is input 0 and the picture input 1, which the two -map values rely on;
        // swapping the inputs means swapping those too. The file: prefix keeps a colon in a path
        // from being read as a protocol. The time includes starting the process and waiting for
        // its end.
        const ProcessRunner::Result result = ProcessRunner::run(
            place.program(),
            {u"-hide_banner"_s, u"-nostdin"_s, u"-loglevel"_s, u"error"_s, u"-i"_s, u"file:"_s + place.sound(),
             u"-i"_s, u"file:"_s + place.picture(), u"-map"_s, u"0:a:0"_s, u"-map"_s, u"1:v:0"_s, u"-c"_s,
             u"copy"_s, u"-movflags"_s, u"+faststart"_s, u"-f"_s, u"mp4"_s, u"file:"_s + place.output()},
            options);
        if (result.status != 0)
            state.SkipWithError("ffmpeg failed");
    }
}

// Wall-clock time is needed because ffmpeg works in a child process, whose CPU time the
// benchmark's own clock would miss.
BENCHMARK(joinStreams)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ffmpegCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    Place::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // No repetition count is set in the registrations, so the names carry no /repeats part; adding
    // Repetitions there would change them.
    const double reference = reporter.time("ffmpegCopy");
    const double joined = reporter.time("joinStreams");
    // Both times must be there, so a run filtered down to one benchmark prints no ratio. Below 1x,
    // join is the faster.
    if (reference > 0 && joined > 0)
        std::printf("join beside ffmpeg -c copy: %.2f ms / %.2f ms = %.2fx (goal at most 1.2x)\n", joined, reference,
                    joined / reference);
    benchmark::Shutdown();
    return 0;
}
