// Exporting a 10-second 1080p recording at 30 frames a second (testsrc2
// and a tone) with one cut and a span at double speed, in the default look
// (backdrop, padding, shadow, rounded corners, every frame drawn), beside
// the ffmpeg program making the same cuts and rates (trim, setpts, atrim,
// atempo, concat) with the same libx264 settings and AAC, in the same run.
// The export should cost at most two and a half times the plain cut.
#include "BesideBaseline.h"

#include "capture/studio/StudioExport.h"
#include "platform/process/ProcessRunner.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> folder;
    QString recording;
    QString ffmpeg = u"/usr/bin/ffmpeg"_s;
    StudioRender::Project project;
    StudioStyle style;
};

Fixture& fixture()
{
    static Fixture made = [] {
        Fixture each;
        each.folder = std::make_unique<QTemporaryDir>();
        each.recording = each.folder->filePath(u"recording.mp4"_s);
        ProcessRunner::run(each.ffmpeg, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                         u"testsrc2=size=1920x1080:rate=30:duration=10"_s, u"-f"_s, u"lavfi"_s,
                                         u"-i"_s, u"sine=frequency=440:duration=10"_s, u"-c:v"_s, u"libx264"_s,
                                         u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s,
                                         u"aac"_s, each.recording});
        each.project = StudioRender::Project::open(QUrl::fromLocalFile(each.recording),
                                                   QUrl::fromLocalFile(each.folder->filePath(u"tracks"_s)));
        each.style.cuts = {{3, 4}};
        each.style.speeds = {{6, 8, 2}};
        return each;
    }();
    return made;
}

void studioExport(benchmark::State& state)
{
    Fixture& each = fixture();
    const QUrl out = QUrl::fromLocalFile(each.folder->filePath(u"studio.mp4"_s));
    for (auto _ : state)
        StudioRender::exportProject(each.project, out, each.style, std::nullopt, {}, {});
}

void ffmpegCut(benchmark::State& state)
{
    Fixture& each = fixture();
    // The pieces the edit keeps: 0–3, 4–6, 6–8 at twice the speed, 8–10.
    const QString graph =
        u"[0:v]split=4[a][b][c][d];[0:a]asplit=4[w][x][y][z];"
        u"[a]trim=0:3,setpts=PTS-STARTPTS[v0];[b]trim=4:6,setpts=PTS-STARTPTS[v1];"
        u"[c]trim=6:8,setpts=(PTS-STARTPTS)/2[v2];[d]trim=8:10,setpts=PTS-STARTPTS[v3];"
        u"[w]atrim=0:3,asetpts=PTS-STARTPTS[s0];[x]atrim=4:6,asetpts=PTS-STARTPTS[s1];"
        u"[y]atrim=6:8,asetpts=PTS-STARTPTS,atempo=2[s2];[z]atrim=8:10,asetpts=PTS-STARTPTS[s3];"
        u"[v0][s0][v1][s1][v2][s2][v3][s3]concat=n=4:v=1:a=1[v][s]"_s;
    // MovieWriter's settings: libx264 at veryfast, 0.12 bits a pixel of each
    // frame, a key frame every two seconds; AAC at 160 kbit/s.
    const QStringList arguments{u"-v"_s,      u"error"_s,         u"-y"_s,     u"-i"_s,       each.recording,
                                u"-filter_complex"_s, graph,      u"-map"_s,   u"[v]"_s,      u"-map"_s,
                                u"[s]"_s,     u"-c:v"_s,          u"libx264"_s, u"-preset"_s, u"veryfast"_s,
                                u"-b:v"_s,    u"7464960"_s,       u"-g"_s,     u"60"_s,       u"-pix_fmt"_s,
                                u"yuv420p"_s, u"-c:a"_s,          u"aac"_s,    u"-b:a"_s,     u"160k"_s,
                                each.folder->filePath(u"ffmpeg.mp4"_s)};
    for (auto _ : state) {
        const ProcessRunner::Result result = ProcessRunner::run(each.ffmpeg, arguments);
        if (result.status != 0)
            state.SkipWithError("ffmpeg failed");
    }
}

BENCHMARK(ffmpegCut)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(studioExport)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(
        &argc, argv, [] { fixture(); }, "studioExport/iterations:1/repeats:5", "ffmpegCut/iterations:1/repeats:5",
        2.5);
    return 0;
}
