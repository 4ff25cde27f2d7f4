// The studio preview's exact seek on a 10-second 1080p recording at 30
// frames a second (a key frame every two seconds, as the screen recorder
// writes them) with two cuts, in the default look: from the seek until the
// player shows the frame drawn for that time, at places far enough apart
// that each decodes from a key frame. Beside VideoFrames::middleFrame of
// the same file (open, seek, decode, turn upright) in the same run. The
// seek should cost at most twice that one frame.
#include "BesideBaseline.h"

#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioPreview.h"
#include "media/player/StudioPreviewPlayer.h"
#include "media/video/VideoFrames.h"
#include "platform/process/ProcessRunner.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    std::unique_ptr<QTemporaryDir> folder;
    QString recording;
    std::shared_ptr<PreviewItem> item;
    std::unique_ptr<StudioPreviewPlayer> player;
};

Fixture& fixture()
{
    static Fixture made = [] {
        Fixture each;
        each.folder = std::make_unique<QTemporaryDir>();
        each.recording = each.folder->filePath(u"recording.mp4"_s);
        ProcessRunner::run(u"/usr/bin/ffmpeg"_s,
                           {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                            u"testsrc2=size=1920x1080:rate=30:duration=10"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                            u"veryfast"_s, u"-g"_s, u"60"_s, u"-pix_fmt"_s, u"yuv420p"_s, each.recording});
        const StudioRender::Project project = StudioRender::Project::open(
            QUrl::fromLocalFile(each.recording), QUrl::fromLocalFile(each.folder->filePath(u"tracks"_s)));
        StudioStyle style;
        style.cuts = {{2.5, 3.5}, {6, 7}};
        StudioRender::Composed composed = StudioRender::compose(project, style);
        each.item = StudioRender::previewItem(
            composed.composition, std::make_shared<StudioRender::PreviewPictures>(std::move(composed.instruction)));
        each.player = std::make_unique<StudioPreviewPlayer>();
        each.player->replaceCurrentItem(each.item);
        return each;
    }();
    return made;
}

// Seeks and runs the event loop until the frame of that time is shown.
void seekAndShow(StudioPreviewPlayer& player, double seconds)
{
    QEventLoop loop;
    const QMetaObject::Connection shown = QObject::connect(&player, &StudioPreviewPlayer::frameChanged, &loop, [&] {
        if (player.frameTime() == seconds)
            loop.quit();
    });
    player.seek(seconds);
    loop.exec();
    QObject::disconnect(shown);
}

void previewSeek(benchmark::State& state)
{
    Fixture& each = fixture();
    // Output seconds before, between and after the cuts (source 8.9, 1.3
    // and 5.6): each lies behind the one before or more than two seconds
    // after it, so every seek starts again from a key frame.
    constexpr std::array<double, 3> places{6.9, 1.3, 4.6};
    std::size_t next = 0;
    for (auto _ : state) {
        seekAndShow(*each.player, places[next]);
        next = (next + 1) % places.size();
    }
}

void middleFrame(benchmark::State& state)
{
    Fixture& each = fixture();
    const QByteArray path = QFile::encodeName(each.recording);
    for (auto _ : state)
        benchmark::DoNotOptimize(VideoFrames::middleFrame(path, 1920));
}

BENCHMARK(middleFrame)->Iterations(8)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(previewSeek)->Iterations(8)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(
        &argc, argv, [] { seekAndShow(*fixture().player, 0.5); }, "previewSeek/iterations:8/repeats:5",
        "middleFrame/iterations:8/repeats:5", 2.0);
    return 0;
}
