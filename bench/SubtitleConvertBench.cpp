// Reading a 20,000-cue SubRip file into cues and writing them as WebVTT,
// beside libavformat's own SubRip demuxer reading every packet of the same
// file. Goal: at most 2x the demuxer.

#include "media/subtitles/SubtitleReaders.h"
#include "media/subtitles/SubtitleText.h"
#include "media/subtitles/SubtitleWriters.h"

#include "TimesReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using namespace tarnwick;
using namespace Qt::StringLiterals;

// Generates one large subtitle file, then times two readers over it and prints the ratio of their
// times. The file is written once, on the first request for its path, and both benchmarks open it
// afresh in each iteration, so opening and reading count on both sides. Each also publishes the
// number of cues it found, which shows whether the two did comparable work. The ratio is
// informational: the exit status does not depend on it.
constexpr int kCues = 20'000;

// Each unit is divided out and reduced by the next larger one. The last cue starts at 19,999 *
// 2500 + 120 = 49,997,620 ms, which gives 13:53:17,620.
QString srtTime(int milliseconds)
{
    return QString::asprintf("%02d:%02d:%02d,%03d", milliseconds / 3'600'000, milliseconds / 60'000 % 60,
                             milliseconds / 1000 % 60, milliseconds % 1000);
}

// A film's worth of dialogue: one or two lines a cue, some in italics.
const QByteArray& subRipFile()
{
    static const QByteArray path = [] {
        // Static so that the folder outlives this lambda; a plain local would delete the file on
        // return, before any benchmark read it.
        static QTemporaryDir folder;
        QByteArray text;
        for (int index = 0; index < kCues; ++index) {
            // Cues start 2.5 seconds apart and last 2.1, so they never overlap: the first runs
            // from 00:00:00,120 to 00:00:02,220 and the next starts at 00:00:02,620.
            const int start = index * 2500 + 120;
            QString cue = QString::number(index + 1) + u'\n' + srtTime(start) + u" --> "_s + srtTime(start + 2100)
                          + u'\n';
            // Every fifth cue is italic and every second one has another line, so the mix repeats
            // every ten cues: 0 has both, 5 is italic with one line, 2 is plain with two.
            cue += index % 5 == 0 ? u"<i>Where were you on the night of the %1th?</i>\n"_s.arg(index)
                                  : u"Line %1 of the dialogue, spoken quickly.\n"_s.arg(index);
            if (index % 2 == 0)
                cue += u"- And a second line, answering it.\n"_s;
            // The text already ends in a line break, so this one makes the blank line that
            // separates cues.
            text += cue.toUtf8() + '\n';
        }
        const QString name = folder.filePath(u"film.srt"_s);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
        return QFile::encodeName(name);
    }();
    return path;
}

void BM_CuesThenWebVTT(benchmark::State& state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        QFile file(QFile::decodeName(subRipFile()));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        // A failed decode goes on as an empty string instead of aborting, so the cues counter is
        // what shows it.
        const std::optional<QString> text = SubtitleConvert::decodeText(file.readAll());
        const QList<SubtitleConvert::Cue> cues = SubtitleConvert::cues(text.value_or(QString()), u"srt"_s);
        const QString written = SubtitleConvert::render(cues, SubtitleConvert::Format::vtt, QString());
        count = cues.size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["cues"] = double(count);
}
BENCHMARK(BM_CuesThenWebVTT)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

void BM_LibavformatSubRipPackets(benchmark::State& state)
{
    qsizetype count = 0;
    AVPacket* packet = av_packet_alloc();
    for (auto _ : state) {
        AVFormatContext* context = nullptr;
        // Opening belongs inside the timing: with no format given libavformat probes the file, and
        // its SubRip demuxer parses the cues while opening.
        if (avformat_open_input(&context, subRipFile().constData(), nullptr, nullptr) < 0)
            std::abort();
        // Reset each time so that the counter gives the packets of one pass, not a sum over the
        // iterations.
        count = 0;
        while (av_read_frame(context, packet) >= 0) {
            ++count;
            // The packet is reused, so the data it refers to must be released before the next
            // read.
            av_packet_unref(packet);
        }
        avformat_close_input(&context);
    }
    av_packet_free(&packet);
    state.counters["cues"] = double(count);
}
BENCHMARK(BM_LibavformatSubRipPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    subRipFile(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registrations, including the suffixes that MinTime(1.0) and
    // Repetitions(5) add.
    const double ours = reporter.time("BM_CuesThenWebVTT/min_time:1.000/repeats:5");
    const double demuxer = reporter.time("BM_LibavformatSubRipPackets/min_time:1.000/repeats:5");
    if (demuxer > 0)
        std::printf("cues(in: srt) + render(as: vtt) beside libavformat's SubRip demuxer, %d cues: "
                    "%.3f ms / %.3f ms = %.2fx (median of 5; goal at most 2x)\n",
                    kCues, ours, demuxer, ours / demuxer);
    return 0;
}
