// A three-hour call of 6,000 segments a side merged into speaker lines with
// the microphone's echo of the far side dropped, beside a std::sort of all
// 12,000 segments by start. The two sides take turns in blocks of a few
// segments that overlap at the turns, and a quarter of the microphone's
// segments echo what the far side says at that time. Both copy the
// segments once; the merge should take at most 5 times the sort (an echo
// check that compares every pair would take hundreds of times).
#include "BesideBaseline.h"

#include "capture/transcripts/CallNotesLines.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPerSide = 6000;
constexpr double kSlot = 0.9;  // 12,000 slots of 0.9 s: three hours

struct Call {
    std::vector<ClipFinder::Segment> mic;
    std::vector<ClipFinder::Segment> system;
};

const Call& call()
{
    static Call made;
    if (!made.mic.empty())
        return made;
    std::mt19937 random(11);
    QStringList vocabulary;
    for (int at = 0; at < 500; ++at)
        vocabulary.append(u"word%1"_s.arg(at));
    const auto sentence = [&] {
        QStringList words;
        const int count = 8 + int(random() % 8);
        for (int at = 0; at < count; ++at)
            words.append(vocabulary[qsizetype(random() % 500)]);
        return words.join(u' ') + u'.';
    };
    for (int slot = 0; slot < 2 * kPerSide; ++slot) {
        const double start = slot * kSlot;
        // Slightly longer than a slot, so neighbours overlap at the turns.
        const ClipFinder::Segment segment{start, start + kSlot * 1.3, sentence()};
        if ((slot / 6) % 2 == 0) {
            made.system.push_back(segment);
            // A quarter of the microphone's segments are the far side's echo.
            if (made.system.size() % 4 == 0)
                made.mic.push_back({start + 0.05, segment.end + 0.05, segment.text.toUpper()});
        } else if ((slot % 4) != 0) {
            made.mic.push_back(segment);
        }
    }
    made.mic.resize(std::min<size_t>(made.mic.size(), kPerSide));
    std::stable_sort(made.mic.begin(), made.mic.end(),
                     [](const ClipFinder::Segment& a, const ClipFinder::Segment& b) { return a.start < b.start; });
    return made;
}

void sortByStart(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<ClipFinder::Segment> all = call().mic;
        all.insert(all.end(), call().system.begin(), call().system.end());
        std::sort(all.begin(), all.end(),
                  [](const ClipFinder::Segment& a, const ClipFinder::Segment& b) { return a.start < b.start; });
        benchmark::DoNotOptimize(all.data());
    }
}

void mergedLines(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<CallNotes::Line> lines = CallNotes::mergedLines(call().mic, call().system, 0.25);
        if (lines.size() >= call().mic.size() + call().system.size())
            state.SkipWithError("no echo was dropped");
        benchmark::DoNotOptimize(lines.data());
    }
}

BENCHMARK(sortByStart)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mergedLines)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { call(); }, "mergedLines/iterations:20/repeats:5",
                             "sortByStart/iterations:20/repeats:5", 5.0);
    return 0;
}
