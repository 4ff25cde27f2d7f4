// Ten seconds of a 1920 × 1080 Xvfb screen recorded at 30 frames a second
// by the screen recorder (x11grab into the movie writer, libx264 at preset
// veryfast and the recording's bit rate), beside the ffmpeg program
// recording the same screen for as long with the same settings. Both are
// measured in processor time: the recorder's process, ffmpeg as a child.
// A window moves across the screen all the while, so there is something to
// code. The recorder codes in-process what ffmpeg codes, so it should take
// at most 1.25 times as much.
#include "ProcessorTime.h"
#include "TimesReporter.h"
#include "ShotClips.h"

#include "capture/recorder/OutputSize.h"
#include "capture/recorder/ScreenRecorder.h"
#include "capture/studio/X11PointerSource.h"
#include "platform/media/X11GrabStream.h"
#include "support/PrivateXServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>


#include <X11/Xlib.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Records one private X screen in two ways and compares what each costs. RecordedScreen owns the
// server, the window and the shell process that moves it, and both benchmarks reach it through
// shared(). Each benchmark reads a processor-time counter before and after its recording and hands
// the difference to the library as the iteration's time. The number of pictures in each movie is
// reported beside it, so that a cheap run with few pictures can be told from an efficient one.
// main starts the screen first and prints the ratio at the end.
constexpr int kSeconds = 10;
constexpr int kRate = 30;

using bench::childSeconds;
using bench::processSeconds;

// The screen: Xvfb with a white window that a shell loop keeps moving.
struct RecordedScreen {
    // Declared before the mover, so it is destroyed after it and the display outlasts the process
    // that uses it.
    test::PrivateXServer server{u"1920x1080x24"_s};
    QProcess mover;

    RecordedScreen()
    {
        // Without a server there is nothing to record, so the program ends here with the server's
        // own message.
        if (!server.problem().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(server.problem()));
            std::exit(1);
        }
        Display* display = server.display();
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 640, 480, 0,
                                                  BlackPixel(display, 0), WhitePixel(display, 0));
        XSetWindowAttributes attributes{};
        // Set before the window is mapped, so that a window manager would leave its place and size
        // alone.
        attributes.override_redirect = True;
        XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
        XMapRaised(display, window);
        // Waits until the server has handled the requests, so the window exists before a separate
        // program tries to move it by its id.
        XSync(display, False);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, server.name());
        mover.setProcessEnvironment(environment);
        // %1 becomes the window's id, while $x is left for the shell. The loop has no end of its
        // own; the destructor stops it. With a pause of 50 ms after each step, the window moves at
        // most 20 times a second.
        mover.start(u"sh"_s, {u"-c"_s, u"while :; do for x in 100 400 700 1000; do xdotool windowmove %1 $x 300; "
                                       "sleep 0.05; done; done"_s.arg(window)});
    }
    ~RecordedScreen()
    {
        // The process is killed and then waited for, so it has ended before its QProcess and the
        // server go away.
        mover.kill();
        mover.waitForFinished();
    }

    static RecordedScreen& shared()
    {
        static RecordedScreen screen;
        return screen;
    }
};

// The pictures in a movie (ffprobe's packet count): a recording that fell
// behind and dropped pictures did less work.
double pictures(const QString& movie)
{
    QProcess probe;
    probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-select_streams"_s, u"v:0"_s, u"-count_packets"_s,
                               u"-show_entries"_s, u"stream=nb_read_packets"_s, u"-of"_s, u"csv=p=0"_s, movie});
    probe.waitForFinished(-1);
    // Text that is not a number gives 0. A full recording comes to about 10 × 30 = 300 pictures.
    return probe.readAllStandardOutput().trimmed().toDouble();
}

void ffmpegRecording(benchmark::State& state)
{
    const QString program = bench::ffmpegProgram();
    // Taken from the same function the recorder's settings are based on, so that both sides aim at
    // the same amount of data.
    const qint64 bitRate = averageVideoBitRate(1920, 1080, RecordingFormat::mp4H264, kRate);
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess ffmpeg;
        // Read again for each iteration, so children that ended earlier do not count towards this
        // one.
        const double before = childSeconds();
        ffmpeg.start(program, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"x11grab"_s, u"-framerate"_s,
                               QString::number(kRate), u"-video_size"_s, u"1920x1080"_s, u"-i"_s,
                               RecordedScreen::shared().server.name(), u"-t"_s, QString::number(kSeconds), u"-c:v"_s,
                               u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-profile:v"_s, u"high"_s,
                               u"-pix_fmt"_s, u"yuv420p"_s, u"-b:v"_s, QString::number(bitRate), u"-g"_s,
                               QString::number(2 * kRate), folder.filePath(u"screen.mp4"_s)});
        // Waits without a limit. A program that did not start and one that ended with an error are
        // both reported as failures.
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        // Taken after ffmpeg has ended and before pictures() starts ffprobe, which is a child
        // process too and would otherwise be counted.
        state.SetIterationTime(childSeconds() - before);
        state.counters["pictures"] = pictures(folder.filePath(u"screen.mp4"_s));
    }
}

void recorder(benchmark::State& state)
{
    const QByteArray name = RecordedScreen::shared().server.name().toLatin1();
    for (auto _ : state) {
        QTemporaryDir folder;
        ScreenRecorder::Services services = ScreenRecorder::Services::standard();
        services.display = name;
        // Keeps the recorder's request as it is except for the display, which is pointed at the
        // private server.
        services.openStream = [name](const ScreenCaptureStream::Request& request) {
            ScreenCaptureStream::Request onServer = request;
            onServer.display = name;
            return std::make_unique<X11GrabStream>(onServer);
        };
        // The screen is described by hand to match the server's 1920 × 1080, since a
        // QCoreApplication knows no screens.
        services.screens = [] {
            RecorderScreens screens;
            screens.displays = {{QRectF(0, 0, 1920, 1080), 1, QPoint(0, 0)}};
            return screens;
        };
        Display* display = RecordedScreen::shared().server.display();
        services.pointerSource = [display] { return std::make_unique<X11PointerSource>(display, 1); };
        // The tracks go into the iteration's temporary folder, as the movie does, and are removed
        // with it.
        services.tracksFolder = QUrl::fromLocalFile(folder.filePath(u"tracks"_s));
        ScreenRecorder recording(services);
        recording.destinationFolder = QUrl::fromLocalFile(folder.path());
        recording.frameRate = kRate;
        std::optional<QUrl> saved;
        QEventLoop loop;
        // The usual way out of the event loop. An empty value means that no file was saved, which
        // is reported after the loop.
        recording.setOnFinished([&](const std::optional<QUrl>& file) {
            saved = file;
            loop.quit();
        });
        const double before = processSeconds();
        recording.start(ScreenRecorder::Area::ofFullScreen(), 0);
        QObject::connect(&recording, &ScreenRecorder::phaseChanged, &loop, [&] {
            // The ten seconds are counted from the moment the recording phase begins, so time
            // spent getting ready does not shorten the movie.
            if (recording.phase().kind == ScreenRecorder::Phase::recording)
                QTimer::singleShot(kSeconds * 1000, &recording, [&] { recording.stop(); });
            else if (recording.phase().kind == ScreenRecorder::Phase::failed)
                loop.quit();
        });
        loop.exec();
        // Covers starting, recording and finishing the movie, as the ffmpeg side covers its whole
        // process.
        state.SetIterationTime(processSeconds() - before);
        // The pictures are counted while the temporary folder still exists, and after the time has
        // been taken.
        if (saved)
            state.counters["pictures"] = pictures(saved->toLocalFile());
        if (!saved)
            state.SkipWithError(qPrintable(u"the recording was not saved: "_s + recording.phase().message));
    }
}

// Manual time makes the library use the processor seconds set in the loop rather than its own
// clock. One iteration per repetition keeps every result a single recording.
BENCHMARK(ffmpegRecording)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(recorder)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Started before the benchmarks, so that bringing up the server is not charged to whichever
    // runs first.
    RecordedScreen::shared();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.runTime("ffmpegRecording/iterations:1/repeats:5/manual_time");
    const double measured = reporter.runTime("recorder/iterations:1/repeats:5/manual_time");
    // With 5,000 ms for the recorder and 4,000 ms for ffmpeg this prints 1.250x, exactly the goal.
    if (baseline > 0)
        std::printf("recorder %.0f ms beside ffmpeg %.0f ms of processor time (medians): %.3fx (goal: at most 1.25x)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
