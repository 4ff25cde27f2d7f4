// Reading the sound of a 30-minute file with two audio streams for a long
// transcription (ffmpeg mixing both to 16 kHz mono floats, cut into sections
// at quiet points, each section's speech found) with an engine that answers
// at once, beside the same ffmpeg run whose output ProcessRunner discards.
// The reading adds the cutting and the search for speech to what ffmpeg
// does anyway, so it should take at most 1.1 times as long.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "capture/transcripts/LongTranscriber.h"
#include "llm/speech/SpeechEngine.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QProcess>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSeconds = 30 * 60;

// A voice that pauses every few seconds on one stream, a steady hum on the
// other; AAC in Matroska, as a recorded call or talk comes.
QByteArray talk()
{
    return bench::madeOnce(u"talk.mkv"_s, [](const QString& path) {
        QProcess ffmpeg;
        ffmpeg.start(bench::ffmpegProgram(),
                     {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"aevalsrc='0.3*sin(2*PI*(200+50*sin(t))*t)*gt(mod(t,7),1.5)':s=48000:d=%1"_s.arg(kSeconds),
                      u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=f=120:r=48000:d=%1"_s.arg(kSeconds), u"-map"_s, u"0:a"_s,
                      u"-map"_s, u"1:a"_s, u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"96k"_s, path});
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
            std::fprintf(stderr, "the talk could not be made\n");
            std::exit(1);
        }
    });
}

// Hears nothing, at once: only the reading is measured.
class DeafEngine final : public SpeechEngine {
public:
    QCoro::Task<Result> transcribeSegments(const std::vector<float>&, const QString& language, bool,
                                           double) override
    {
        ++stretches;
        co_return Result{{}, language};
    }
    int stretches = 0;
};

void ffmpegDiscarded(benchmark::State& state)
{
    const QString program = bench::ffmpegProgram();
    const QString file = pathText(talk());
    const QStringList arguments{
        u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s,      u"error"_s, u"-i"_s,     u"file:"_s + file,
        u"-filter_complex"_s, u"[0:a:0][0:a:1]amix=inputs=2:duration=longest[mixed]"_s, u"-map"_s, u"[mixed]"_s,
        u"-vn"_s,      u"-sn"_s,          u"-dn"_s,            u"-ac"_s,   u"1"_s,      u"-ar"_s,
        u"16000"_s,    u"-f"_s,           u"f32le"_s,          u"pipe:1"_s};
    for (auto _ : state) {
        qint64 bytes = 0;
        ProcessRunner::Options options;
        options.onStdout = [&](const QByteArray& chunk) { bytes += chunk.size(); };
        const ProcessRunner::Result result = ProcessRunner::run(program, arguments, options);
        if (result.status != 0 || bytes < qint64(kSeconds) * 16000 * 4)
            state.SkipWithError("ffmpeg failed");
    }
}

void longTranscriber(benchmark::State& state)
{
    const QUrl file = fileURL(talk());
    for (auto _ : state) {
        DeafEngine engine;
        const LongTranscriber::Progress progress = [](double, double) {};
        const std::function<bool()> isCancelled = [] { return false; };
        (void)QCoro::waitFor(LongTranscriber::transcribe(file, engine, progress, isCancelled));
        if (engine.stretches == 0)
            state.SkipWithError("no speech was found");
    }
}

BENCHMARK(ffmpegDiscarded)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(longTranscriber)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { talk(); }, "longTranscriber/iterations:1/repeats:5",
                             "ffmpegDiscarded/iterations:1/repeats:5", 1.1);
    return 0;
}
