// The subtitle track of a ten-minute movie (3,000 mov_text cues) written as
// SubRip by SubtitleConvert::extract, beside the ffmpeg program doing the
// same (`ffmpeg -i movie.mp4 -map 0:s:0 out.srt`) on the same file. Goal: at
// most 1.0x the program.

#include "media/subtitles/SubtitleExtraction.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace tarnwick;
using namespace Qt::StringLiterals;

// Builds a small movie with one subtitle track and times two ways of getting that track out as a
// text file. The fixture writes the cues as SubRip, has ffmpeg mux them with a plain black video,
// and keeps the paths for both benchmarks. One side calls the library in this process, while the
// other starts a program each iteration, so process start-up counts towards the program's time.
// Any failure in the setup or in the program aborts the run, so no ratio is printed from a broken
// movie.
constexpr int kCues = 3'000;

QString srtTime(int milliseconds)
{
    return QString::asprintf("%02d:%02d:%02d,%03d", milliseconds / 3'600'000, milliseconds / 60'000 % 60,
                             milliseconds / 1000 % 60, milliseconds % 1000);
}

struct Fixture {
    // Owns the files on disk: the movie and the output folder lie inside it and go when the
    // fixture is destroyed.
    QTemporaryDir folder;
    QString movie;
    QString out;
    // Looked up on the PATH, and used both to make the movie and as the program being timed.
    QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
};

Fixture& fixture()
{
    static Fixture made = [] {
        Fixture fixture;
        QByteArray subRip;
        for (int index = 0; index < kCues; ++index) {
            // Five cues a second, each 180 ms long with a 20 ms gap. The last runs from
            // 00:09:59,800 to 00:09:59,980, just inside the 600 seconds of video.
            const int start = index * 200;
            subRip += (QString::number(index + 1) + u'\n' + srtTime(start) + u" --> "_s + srtTime(start + 180)
                       + u"\nCue %1 of the film\n\n"_s.arg(index))
                          .toUtf8();
        }
        const QString cues = fixture.folder.filePath(u"cues.srt"_s);
        QFile file(cues);
        if (!file.open(QIODevice::WriteOnly) || file.write(subRip) != subRip.size())
            std::abort();
        // Closing flushes the buffered text to disk; ffmpeg is a separate process and could
        // otherwise read a truncated file.
        file.close();
        fixture.movie = fixture.folder.filePath(u"movie.mp4"_s);
        fixture.out = fixture.folder.filePath(u"out"_s);
        QDir().mkpath(fixture.out);
        // Input 0 is the video and input 1 the cues. MP4 cannot carry SubRip as it is, so the cues
        // are converted to mov_text, which both benchmarks then have to turn back. The fast preset
        // just shortens the untimed setup.
        const ProcessRunner::Result result = ProcessRunner::run(
            fixture.ffmpeg, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=black:s=320x240:r=25:d=600"_s,
                             u"-i"_s, cues, u"-map"_s, u"0"_s, u"-map"_s, u"1"_s, u"-c:v"_s, u"libx264"_s,
                             u"-preset"_s, u"ultrafast"_s, u"-c:s"_s, u"mov_text"_s, u"-metadata:s:s:0"_s,
                             u"language=eng"_s, fixture.movie});
        if (result.status != 0)
            std::abort();
        return fixture;
    }();
    return made;
}

void BM_Extract(benchmark::State& state)
{
    Fixture& made = fixture();
    for (auto _ : state) {
        const QList<QUrl> written = SubtitleConvert::extract(fileURL(made.movie), fileURL(made.out));
        // Deleting the results is kept off the clock, and it lets each iteration start without the
        // files of the one before.
        state.PauseTiming();
        for (const QUrl& url : written)
            QFile::remove(url.toLocalFile());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Extract)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

void BM_FfmpegProgram(benchmark::State& state)
{
    Fixture& made = fixture();
    const QString out = made.out + u"/program.srt"_s;
    for (auto _ : state) {
        // The -y option lets each iteration overwrite the same program.srt without a prompt, so
        // nothing has to be deleted between runs. The map option picks the first subtitle stream.
        const ProcessRunner::Result result = ProcessRunner::run(
            made.ffmpeg, {u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, made.movie, u"-map"_s, u"0:s:0"_s, out});
        if (result.status != 0)
            std::abort();
    }
}
BENCHMARK(BM_FfmpegProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    fixture(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.time("BM_Extract/min_time:1.000/repeats:5");
    const double program = reporter.time("BM_FfmpegProgram/min_time:1.000/repeats:5");
    // Guards the division below; without a time for the program no comparison is printed.
    if (program > 0)
        std::printf("SubtitleConvert::extract beside ffmpeg -map 0:s:0, a ten-minute movie of %d cues: "
                    "%.3f ms / %.3f ms = %.2fx (median of 5; goal at most 1.0x)\n",
                    kCues, ours, program, ours / program);
    return 0;
}
