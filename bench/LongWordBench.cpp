// Reading one model answer with the rule check, for a command holding one
// long unbroken word (a pasted hash, a run of keys a dictation made up) of
// 160, 1,600 and 16,000 characters. Every pattern of the check runs over
// the command; a word ten times longer should cost at most ten times as
// much, so no pattern tries each start inside the word and reads on to its
// end. Compare each size with the one before: within 10x. A search that
// gives up at the regular expressions' time limit also makes a long word
// look cheap, and answers wrongly: LongDictationTest checks that none does.
#include "agent/planner/PlanParsing.h"

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

const QString kAnswer = QStringLiteral(
    R"({"steps":[{"tool":"create_folders","source":"none","kinds":[],"names":[],"description":"",)"
    R"("contains":"","modified":"any","subfolders":false,"scope":"folder","by":"none","relation":"none",)"
    R"("place":"current","inside":"","folders":["Selects"],"new_name":"","tag":"","against":"",)"
    R"("version":"any","except_kinds":[],"except_names":[],"except_selected":false,"reply":""},)"
    R"({"tool":"move","source":"match","kinds":["image"],"names":["*.jpg"],"description":"",)"
    R"("contains":"","modified":"week","subfolders":false,"scope":"folder","by":"none","relation":"none",)"
    R"("place":"current","inside":"Selects","folders":[],"new_name":"","tag":"","against":"",)"
    R"("version":"any","except_kinds":[],"except_names":[],"except_selected":false,"reply":""}]})");

// A command around one word of `length` letters and digits with no blank,
// dot or hyphen in it.
QString commandWithWord(qsizetype length)
{
    const QString letters = QStringLiteral("ab9cdефж7ghзийk");
    QString word;
    while (word.size() < length)
        word += letters;
    word.truncate(length);
    return QStringLiteral("сделай папку selects и перенеси туда фотографии ") + word
        + QStringLiteral(" за эту неделю");
}

void BM_ParsePlanWithLongWord(benchmark::State& state)
{
    const QString command = commandWithWord(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Agent::parsePlan(kAnswer, command));
}

} // namespace

BENCHMARK(BM_ParsePlanWithLongWord)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
