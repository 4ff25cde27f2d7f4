// Opening a file for the audio preview: a 300 MB file of zeros named .mp3
// (what an interrupted download leaves) through the preview's player, beside
// the baseline of Qt's own player given the same file on the main thread,
// and a two-second tone through the preview's player. Each run reports the
// longest the main thread went without turning its event loop (a 1 ms
// timer's longest gap) and how much the process's peak memory grew. Qt's
// player runs last: what it takes stays in the peak.
#include "platform/audio/MediaAudioPlayer.h"

#include "ProcessStatus.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace tarnwick;

namespace {

constexpr qint64 kZerosBytes = qint64(300) << 20;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString zeros()
{
    const QString path = folder().filePath(QStringLiteral("download.mp3"));
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.resize(kZerosBytes);
    return path;
}

QString tone()
{
    const QString path = folder().filePath(QStringLiteral("tone.mp3"));
    if (!QFile::exists(path))
        QProcess::execute(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "sine=duration=2", path});
    return path;
}

// Runs the event loop until the run's `done` is called, and reports the longest gap
// between ticks of a 1 ms timer meanwhile and the growth of the peak memory.
template <typename Start>
void measure(benchmark::State& state, Start start)
{
    const qint64 peakBefore = statusBytes("VmHWM");
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    sinceTick.start();
    tick.start();
    // Qt's player may answer within the call that hands it the file.
    bool finished = false;
    start([&] {
        finished = true;
        loop.quit();
    });
    longest = std::max(longest, sinceTick.elapsed());
    if (!finished)
        loop.exec();
    tick.stop();
    state.counters["stall_ms"] = double(longest);
    state.counters["peak_growth_MiB"] = double(statusBytes("VmHWM") - peakBefore) / (1 << 20);
}

void openWithPreviewPlayer(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        MediaAudioPlayer player;
        bool playable = false;
        measure(state, [&](auto done) {
            QObject::connect(&player, &AudioPlayer::opened, [&, done](bool answer) {
                playable = answer;
                done();
            });
            player.open(QUrl::fromLocalFile(path));
        });
        state.counters["playable"] = playable;
    }
}

void BM_PreviewPlayerZeros(benchmark::State& state) { openWithPreviewPlayer(state, zeros()); }
BENCHMARK(BM_PreviewPlayerZeros)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewPlayerTone(benchmark::State& state) { openWithPreviewPlayer(state, tone()); }
BENCHMARK(BM_PreviewPlayerTone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: Qt's player handed the file directly.
void BM_QtPlayerZeros(benchmark::State& state)
{
    const QString path = zeros();
    for (auto _ : state) {
        QMediaPlayer player;
        measure(state, [&](auto done) {
            QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, [done](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
                    done();
            });
            QObject::connect(&player, &QMediaPlayer::errorOccurred, [done] { done(); });
            player.setSource(QUrl::fromLocalFile(path));
        });
    }
}
BENCHMARK(BM_QtPlayerZeros)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useFfmpegMediaBackend();
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
