// The visual analysis beside the outside programs that do its heaviest part
// alone, in the same run: analyzeImage of a 3000 × 2000 JPEG with twelve
// lines of text against the tesseract program reading the same file (same
// languages and resolution), and analyzeVideo of a 100-second clip against
// ffmpeg's fps filter extracting the same 40 frames at the same size.
#include "ProcessStatus.h"
#include "TimesReporter.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "search/visual/VideoAnalysis.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace tarnwick;

// Labels need the image–text model; they are left out on both sides.
class NoLabels final : public ImageClassifier {
public:
    QList<VisualAsset::Label> classify(const QImage&) const override { return {}; }
};

const VisualAnalysis::Services& services()
{
    // Built on the first call and then handed to both analysis benchmarks, so image and video run
    // with the same classifier and shot source.
    static const VisualAnalysis::Services shared{std::make_shared<NoLabels>(), ShotSource::system()};
    return shared;
}

QTemporaryDir& folder()
{
    // The photo, the clip and the extracted frames live in this one folder. Being a function
    // static, it keeps their paths valid through every benchmark and is removed with its contents
    // at exit.
    static QTemporaryDir made;
    return made;
}

const QString& photo()
{
    // The lambda runs on the first call and later calls return the stored path. That first call
    // draws text, so it must come after main has built the QGuiApplication.
    static const QString path = [] {
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The baselines run from 180 to 180 + 11 * 150 = 1830, so all twelve lines lie inside the
        // 2000-pixel height. BM_AnalyzeImage and BM_TesseractProgram both test for twelve lines,
        // so a changed count has to change there too.
        for (int line = 0; line < 12; ++line)
            painter.drawText(150, 180 + line * 150,
                             QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog").arg(line + 1));
        // Painting is ended before the image is read for saving, so the file holds every line.
        painter.end();
        const QString file = folder().filePath(QStringLiteral("page.jpg"));
        picture.save(file, "jpeg", 90);
        return file;
    }();
    return path;
}

const QString& clip()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("clip.mp4"));
        // The source is a generated test pattern, so no sample video has to be supplied: 25 frames
        // a second for 100 seconds gives 2500 frames to decode.
        ProcessRunner::run(QStringLiteral("/usr/bin/ffmpeg"),
                           {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=100",
                            "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", file},
                           {.output = ProcessRunner::Output::discard()});
        return file;
    }();
    return path;
}

void BM_AnalyzeImage(benchmark::State& state)
{
    for (auto _ : state) {
        // The analysis gets a file URL and not a decoded image, so reading and decoding the JPEG
        // counts in its time, as it does for the tesseract program.
        const VisualAsset asset = VisualAnalysis::analyzeImage(fileURL(photo()), services());
        // Fewer than twelve text entries cannot cover the twelve drawn lines. Such a run is
        // reported as an error, so that a fast but incomplete reading does not pass as a good
        // time.
        if (asset.text.size() < 12)
            state.SkipWithError("not every line was read");
        benchmark::DoNotOptimize(asset.text.size());
    }
}
// Each repetition times exactly one call. These settings become part of the run's name,
// "/iterations:1/repeats:5/real_time", which main uses to look the time up, so a change here needs
// the same change there.
BENCHMARK(BM_AnalyzeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_TesseractProgram(benchmark::State& state)
{
    for (auto _ : state) {
        // Starting the process and loading its three languages are timed as well, since every
        // repetition launches the program anew.
        const ProcessRunner::Result result = ProcessRunner::run(
            QStringLiteral("/usr/bin/tesseract"),
            {photo(), "stdout", "-l", "rus+eng+ces", "--dpi", "240"});
        if (result.status != 0 || !result.stdout.contains("Line 12"))
            state.SkipWithError("tesseract failed");
    }
}
BENCHMARK(BM_TesseractProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_AnalyzeVideo(benchmark::State& state)
{
    for (auto _ : state) {
        const VisualAsset asset = VisualAnalysis::analyzeVideo(fileURL(clip()), services());
        if (!asset.duration)
            state.SkipWithError("no record");
        benchmark::DoNotOptimize(asset.colors.size());
    }
}
BENCHMARK(BM_AnalyzeVideo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_FfmpegFpsFrames(benchmark::State& state)
{
    // ffmpeg fills %02d with the frame number, frame-01.png to frame-40.png, and -y lets each
    // repetition overwrite the files of the one before. Fitting 1280 × 720 into 768 × 768 scales
    // by 0.6, which gives 768 × 432.
    const QString frames = folder().filePath(QStringLiteral("frame-%02d.png"));
    for (auto _ : state) {
        // One frame every 2.5 s from 0.5 s on, fitted in 768 × 768: the
        // frames analyzeVideo reads.
        const ProcessRunner::Result result = ProcessRunner::run(
            QStringLiteral("/usr/bin/ffmpeg"),
            {"-v", "error", "-y", "-ss", "0.5", "-i", clip(), "-vf",
             "fps=0.4,scale=768:768:force_original_aspect_ratio=decrease", "-frames:v", "40", frames},
            {.output = ProcessRunner::Output::discard()});
        if (result.status != 0)
            state.SkipWithError("ffmpeg failed");
    }
}
BENCHMARK(BM_FfmpegFpsFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before either side is timed.
    photo();
    // Encoding the clip here keeps it out of the first video benchmark that asks for the path.
    clip();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Divides our time by the other program's, so a value below 1 means the analysis was faster.
    // Nothing is printed unless both times are positive, which also keeps the division from
    // meeting a zero.
    const auto ratio = [&](const char* ours, const char* theirs, const char* label) {
        const double mine = reporter.runTime(ours);
        const double other = reporter.runTime(theirs);
        if (mine > 0 && other > 0)
            std::printf("%s: %.2f×\n", label, mine / other);
    };
    ratio("BM_AnalyzeImage/iterations:1/repeats:5/real_time", "BM_TesseractProgram/iterations:1/repeats:5/real_time",
          "analyzeImage / tesseract program");
    ratio("BM_AnalyzeVideo/iterations:1/repeats:3/real_time", "BM_FfmpegFpsFrames/iterations:1/repeats:3/real_time",
          "analyzeVideo / ffmpeg -vf fps");
    // VmHWM is Linux's high-water mark of resident memory. The shift by 20 divides by 1,048,576,
    // so 209,715,200 bytes print as 200.
    std::printf("peak resident memory: %lld MiB\n", static_cast<long long>(statusBytes("VmHWM") >> 20));
    return 0;
}
