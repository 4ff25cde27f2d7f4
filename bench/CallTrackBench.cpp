// Ten minutes of 48 kHz stereo float sound coded into the call audio's
// track as the monitor hands it over (tenth-of-a-second blocks, the level
// taken from each), beside the ffmpeg program coding the same samples from
// a raw file with the same encoder and bit rate. The track codes in-process
// what ffmpeg codes after reading, so it should take at most 1.2 times as
// long. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "capture/calls/CallTrack.h"
#include "platform/audio/MonitorCapture.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = MonitorCapture::kSampleRate;
constexpr int kChannels = MonitorCapture::kChannels;
constexpr int kSeconds = 600;

// Two voices' worth of tones with a little noise, so the encoder has
// something to work on; made once.
const std::vector<float>& samples()
{
    static const std::vector<float> made = [] {
        std::vector<float> sound(size_t(kSeconds) * kRate * kChannels);
        std::mt19937 noise(7);
        std::uniform_real_distribution<float> hiss(-0.02f, 0.02f);
        for (size_t frame = 0; frame < sound.size() / kChannels; ++frame) {
            const double t = double(frame) / kRate;
            const auto low = float(0.3 * std::sin(2 * std::numbers::pi * (180 + 40 * std::sin(t)) * t));
            const auto high = float(0.2 * std::sin(2 * std::numbers::pi * 950 * t));
            sound[frame * kChannels] = low + hiss(noise);
            sound[frame * kChannels + 1] = high + hiss(noise);
        }
        return sound;
    }();
    return made;
}

// The same samples as a raw file for ffmpeg.
QByteArray rawFile()
{
    return bench::madeOnce(u"call.f32"_s, [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(samples().data()), qint64(samples().size() * sizeof(float)))
                   != qint64(samples().size() * sizeof(float))) {
            std::fprintf(stderr, "the raw samples could not be written\n");
            std::exit(1);
        }
    });
}

void ffmpegEncode(benchmark::State& state)
{
    const QString program = bench::ffmpegProgram();
    const QString raw = pathText(rawFile());
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess ffmpeg;
        ffmpeg.start(program, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"f32le"_s, u"-ar"_s,
                               QString::number(kRate), u"-ac"_s, QString::number(kChannels), u"-i"_s, raw,
                               u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"128k"_s, u"-f"_s, u"ipod"_s,
                               folder.filePath(u"system.m4a"_s)});
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
    }
}

void callTrack(benchmark::State& state)
{
    const std::vector<float>& sound = samples();
    constexpr size_t block = MonitorCapture::kBlockFrames;
    const size_t frames = sound.size() / kChannels;
    for (auto _ : state) {
        QTemporaryDir folder;
        CallTrack track(nativePath(folder.filePath(u"system.m4a"_s)), kChannels, 128000, CallTrack::Meter::peak);
        for (size_t at = 0; at < frames; at += block)
            track.take(sound.data() + at * kChannels, qsizetype(std::min(block, frames - at)), double(at) / kRate);
        if (!track.finish())
            state.SkipWithError("the track was not written");
    }
}

BENCHMARK(ffmpegEncode)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(callTrack)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { rawFile(); }, "callTrack/iterations:1/repeats:5",
                             "ffmpegEncode/iterations:1/repeats:5", 1.2);
    return 0;
}
