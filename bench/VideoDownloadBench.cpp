// A download step fed by a stand-in for yt-dlp that prints 10,000 progress
// lines and then writes its small file, beside reading the same program's
// output with QProcess alone. The downloader reads and parses every line on
// its worker and relays each progress to the main thread, so on its own it
// should cost no more than 1.2 times the plain reading; the whole step adds
// its 300 ms polls (it notices the end at the next one). On a shared
// machine run it with --benchmark_enable_random_interleaving=true, so the
// load falls on every variant alike.
#include "TimesReporter.h"

#include "agent/run/AgentRun.h"
#include "media/convert/MediaTools.h"
#include "media/download/VideoDownloader.h"
#include "platform/process/ProcessRunner.h"
#include "platform/threads/WorkPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr const char* kFakeYtDlp = R"(#!/bin/sh
out=""
while [ $# -gt 0 ]; do
    case "$1" in
        -o) out="$2"; shift 2 ;;
        --) break ;;
        *) shift ;;
    esac
done
dir=$(dirname "$out")
echo "[download] Destination: $dir/clip.mp4"
awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "[download] %5.1f%% of 10.00MiB at  1.00MiB/s ETA 00:05\n", i / 100 }'
printf 'video' > "$dir/clip.mp4"
)";

// The tool folder with the stand-in, the work folders' place and the
// destination, all in one temporary folder.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    QString program() const { return dir_.path() + u"/bin/yt-dlp"_s; }
    QString destination() const { return dir_.path() + u"/Videos"_s; }

    void empty() const
    {
        QDir folder(destination());
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
    }

private:
    Place()
    {
        QDir(dir_.path()).mkpath(u"bin"_s);
        QDir(dir_.path()).mkpath(u"Videos"_s);
        QDir(dir_.path()).mkpath(u"tmp"_s);
        QFile file(program());
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(kFakeYtDlp);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TMPDIR", QFile::encodeName(dir_.path() + u"/tmp"_s));
        // The downloads' work folders go into the cache folder.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.path() + u"/cache"_s));
    }

    QTemporaryDir dir_;
};

QStringList arguments(const QString& work)
{
    return {u"--newline"_s, u"-o"_s, work + u"/%(title)s.%(ext)s"_s, u"--"_s, u"https://example.com/v"_s};
}

void qprocessAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        QTemporaryDir work(QDir::tempPath() + u"/work-XXXXXX"_s);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        qsizetype lines = 0;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyRead, [&] {
            while (process.canReadLine())
                lines += !process.readLine().isEmpty();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(place.program(), arguments(work.path()));
        loop.exec();
        lines += !process.readAll().isEmpty();
        if (lines < 10'001)
            state.SkipWithError("the stand-in printed too little");
    }
}

// The same reading through ProcessRunner on a worker, the lines only
// counted: what the downloader's own work adds comes on top of this.
void processRunnerAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        QTemporaryDir work(QDir::tempPath() + u"/work-XXXXXX"_s);
        auto reading = QtConcurrent::run(&workPool(), [&] {
            qsizetype lines = 0;
            ProcessRunner::Options options;
            options.onStdout = [&](const QByteArray& chunk) { lines += chunk.count('\n'); };
            options.shouldStop = [] { return false; };
            ProcessRunner::run(place.program(), arguments(work.path()), options);
            return lines;
        });
        if (reading.result() < 10'001)
            state.SkipWithError("the stand-in printed too little");
    }
}

void downloaderAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    // With ffmpeg named the download is the stand-in's file as it is.
    const VideoDownloader::Programs programs{QUrl::fromLocalFile(place.program()), MediaConvert::toolURL(u"ffmpeg"_s)};
    for (auto _ : state) {
        VideoDownloader downloader;
        QEventLoop loop;
        QObject::connect(&downloader, &VideoDownloader::stateChanged, &loop, [&] {
            if (!downloader.isRunning())
                loop.quit();
        });
        downloader.start(u"https://example.com/v"_s, VideoDownload::Quality::best,
                         QUrl::fromLocalFile(place.destination()), std::nullopt, false, programs);
        loop.exec();
        if (!std::holds_alternative<VideoDownloader::Done>(downloader.state()))
            state.SkipWithError("the download did not finish");
        state.PauseTiming();
        place.empty();
        state.ResumeTiming();
    }
}

void downloadStep(benchmark::State& state)
{
    const Place& place = Place::shared();
    // The step looks yt-dlp up itself: first in the application's tool folder.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QFileInfo(place.program()).absolutePath()) + ":" + path);
    Agent::Step step(Agent::Tool::downloadVideo);
    step.options.link = u"https://example.com/v"_s;
    Agent::Preview preview(step);
    preview.destination = QUrl::fromLocalFile(place.destination());
    for (auto _ : state) {
        Agent::AgentRun run({preview}, nullptr, Agent::Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        const Agent::Report report = QCoro::waitFor(run.run());
        if (report.lines.size() != 1)
            state.SkipWithError("the download step did not finish");
        state.PauseTiming();
        place.empty();
        state.ResumeTiming();
    }
    qputenv("PATH", path);
}

BENCHMARK(qprocessAlone)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(processRunnerAlone)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(downloaderAlone)->Iterations(5)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(downloadStep)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Place::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("qprocessAlone/iterations:5/repeats:7");
    if (baseline > 0) {
        std::printf("beside QProcess reading the same 10,000 lines (%.2f ms, median):\n", baseline);
        for (const char* name : {"processRunnerAlone/iterations:5/repeats:7", "downloaderAlone/iterations:5/repeats:7", "downloadStep/iterations:3/repeats:5"}) {
            const double measured = reporter.time(name);
            std::printf("  %-40s %8.2f ms  %5.2fx\n", name, measured, measured / baseline);
        }
    }
    benchmark::Shutdown();
    return 0;
}
