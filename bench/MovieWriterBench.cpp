// 300 synthetic 1080p BGRA pictures at 30 a second written by the screen
// recorder's movie writer into an H.264 MP4 (network-optimised), beside the
// ffmpeg program coding the same pictures from raw BGRA on its standard
// input with the same encoder, preset, profile, average rate and key-frame
// interval into an MP4 with its index first. Both are counted in CPU time
// (the writer's process, ffmpeg's child process), since both code on many
// threads; the writer should take at most 1.2 times ffmpeg's.
#include "ProcessorTime.h"
#include "TimesReporter.h"

#include "capture/recorder/OutputSize.h"
#include "capture/recorder/WriterSetup.h"
#include "platform/media/HostClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// At four bytes a pixel one picture is 1920 × 1080 × 4 = 8,294,400 bytes, so all 300 would need
// about 2.5 GB.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRate = 30;
constexpr int kPictures = 300;
// Distinct pictures made once and given in turn, so memory stays small.
constexpr int kDistinct = 30;

// A moving gradient with a block that travels, so the encoder has motion.
const std::vector<MediaSample>& pictures()
{
    // Built on the first call and kept for the whole run; both benchmarks read the same frames and
    // must not write to them.
    static const std::vector<MediaSample> made = [] {
        std::vector<MediaSample> all;
        for (int index = 0; index < kDistinct; ++index) {
            AVFrame* frame = av_frame_alloc();
            frame->format = AV_PIX_FMT_BGRA;
            frame->width = kWidth;
            frame->height = kHeight;
            // Alignment 1 asks for rows without padding. ffmpegEncode sends each frame as one
            // block of width × height × 4 bytes, so a padded row would shift every row after it;
            // hence the check that a row is exactly 7,680 bytes.
            if (av_frame_get_buffer(frame, 1) < 0 || frame->linesize[0] != kWidth * 4) {
                std::fprintf(stderr, "no picture buffer\n");
                std::exit(1);
            }
            for (int y = 0; y < kHeight; ++y) {
                uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
                for (int x = 0; x < kWidth; ++x) {
                    // The block is 159 pixels square, centred on (100 + 60 × index, 100 + 30 ×
                    // index). At index 29 the centre is (1840, 970), so it reaches column 1919 and
                    // row 1049 and still lies wholly inside the picture.
                    const bool block = std::abs(x - 60 * index - 100) < 80 && std::abs(y - 30 * index - 100) < 80;
                    // Bytes go blue, green, red, alpha. The divisors keep each ramp within a byte
                    // without wrapping: blue peaks at (1919 + 116) / 8 = 254, green at 1079 / 5 =
                    // 215, and red at no more than 2047 >> 3 = 255.
                    row[4 * x + 0] = block ? 250 : uint8_t((x + 4 * index) / 8);
                    row[4 * x + 1] = block ? 30 : uint8_t(y / 5);
                    row[4 * x + 2] = uint8_t((x ^ y) >> 3);
                    row[4 * x + 3] = 255;
                }
            }
            // The time of 0 only fills the field; movieWriter sets the real one on its own copy
            // for each append.
            all.push_back({MediaSample::Kind::video, 0, std::nullopt, MediaSample::adopt(frame)});
        }
        return all;
    }();
    return made;
}

using bench::childSeconds;
using bench::processSeconds;

void ffmpegEncode(benchmark::State& state)
{
    const qint64 rate = averageVideoBitRate(kWidth, kHeight, RecordingFormat::mp4H264, kRate);
    for (auto _ : state) {
        QTemporaryDir folder;
        QProcess ffmpeg;
        // Read before the start and again after waitForFinished, so ffmpeg's start-up, coding and
        // final index move all fall inside the difference.
        const double before = childSeconds();
        ffmpeg.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s,
                                   u"bgra"_s, u"-s"_s, u"%1x%2"_s.arg(kWidth).arg(kHeight), u"-r"_s,
                                   QString::number(kRate), u"-i"_s, u"pipe:0"_s, u"-c:v"_s, u"libx264"_s,
                                   u"-preset"_s, u"veryfast"_s, u"-profile:v"_s, u"high"_s, u"-pix_fmt"_s,
                                   u"yuv420p"_s, u"-b:v"_s, QString::number(rate), u"-g"_s,
                                   QString::number(2 * kRate), u"-movflags"_s, u"+faststart"_s,
                                   folder.filePath(u"movie.mp4"_s)});
        if (!ffmpeg.waitForStarted()) {
            state.SkipWithError("ffmpeg did not start");
            break;
        }
        for (int index = 0; index < kPictures; ++index) {
            const AVFrame* frame = pictures()[std::size_t(index % kDistinct)].frame.get();
            ffmpeg.write(reinterpret_cast<const char*>(frame->data[0]), qint64(kWidth) * kHeight * 4);
            // QProcess queues writes in memory, so the queue is emptied after each picture;
            // otherwise the pictures could pile up faster than ffmpeg takes them.
            while (ffmpeg.bytesToWrite() > 0)
                ffmpeg.waitForBytesWritten(-1);
        }
        // Raw video has no end mark: ffmpeg stops reading only at the end of its input, so without
        // this the wait below would never return.
        ffmpeg.closeWriteChannel();
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(childSeconds() - before);
    }
}

void movieWriter(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        WriterSetup::Request request;
        request.path = QFile::encodeName(folder.filePath(u"movie.mp4"_s));
        request.width = kWidth;
        request.height = kHeight;
        request.format = RecordingFormat::mp4H264;
        request.frameRate = kRate;
        const double before = processSeconds();
        std::unique_ptr<MovieWriter> writer = WriterSetup::makeWriterNow(request);
        const qint64 start = HostClock::nowNanos();
        writer->startSession(start);
        for (int index = 0; index < kPictures; ++index) {
            // A copy, since the shared picture comes round again every 30 appends with a later
            // time.
            MediaSample sample = pictures()[std::size_t(index % kDistinct)];
            // Multiplying before dividing keeps the rounding from adding up: picture 1 lies
            // 33,333,333 ns after the start and picture 30 exactly one second.
            sample.pts = start + qint64(index) * HostClock::kNanosPerSecond / kRate;
            writer->append(0, sample);
        }
        writer->finish();
        // Kept inside the measured span because ffmpeg's +faststart pass is counted too.
        writer->rewriteForNetwork();
        state.SetIterationTime(processSeconds() - before);
    }
}

// One iteration is a whole movie. UseManualTime makes the reported time the CPU seconds given to
// SetIterationTime. These settings become part of the benchmark's name, which main looks up, so
// change both together.
BENCHMARK(ffmpegEncode)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(movieWriter)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Painted here so that movieWriter, when run without ffmpegEncode, does not count the painting
    // in its own CPU time.
    pictures();
    TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double measured = times.runTime("movieWriter/iterations:1/repeats:5/manual_time");
    const double baseline = times.runTime("ffmpegEncode/iterations:1/repeats:5/manual_time");
    // The ratio is printed only when both have a time, which also keeps the division from a zero
    // baseline.
    if (measured > 0 && baseline > 0)
        std::printf("movieWriter %.0f ms CPU beside ffmpeg %.0f ms CPU (medians of five): %.3fx (goal: at most "
                    "1.2x)\n",
                    measured, baseline, measured / baseline);
    return 0;
}
