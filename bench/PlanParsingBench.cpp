// Reading one model answer with the rule check, for a dictated command of
// 2,000 characters beside one of 100 characters, in the same run. The check
// runs dozens of patterns over the command; a transcript twenty times
// longer should cost at most thirty times as much (linear is twenty), so no
// pattern backtracks out of control on a long dictation.
//
// And the same answer for a command holding one long unbroken word (a
// pasted hash, a run of keys a dictation made up) of 160, 1,600 and 16,000
// characters: a word ten times longer should cost at most ten times as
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
    R"("version":"any","except_kinds":[],"except_names":["*_old.jpg"],"except_selected":false,"reply":""},)"
    R"({"tool":"tag","source":"previous","kinds":[],"names":[],"description":"","contains":"",)"
    R"("modified":"any","subfolders":false,"scope":"folder","by":"none","relation":"none",)"
    R"("place":"current","inside":"","folders":[],"new_name":"","tag":"Green","against":"",)"
    R"("version":"any","except_kinds":[],"except_names":[],"except_selected":false,"reply":""}]})");

// Speech without punctuation, as a dictation comes, cut to `length`
// characters at a word boundary and padded with blanks.
QString dictation(qsizetype length)
{
    const QString words = QStringLiteral(
        "ну значит так сделай папку selects и перенеси туда все фотографии jpg за эту неделю кроме старых "
        "версий которые заканчиваются на old и потом пометь их зелёным а ещё посмотри чтобы ничего не "
        "удалялось и не трогай папку архив там лежат исходники от клиента которые нам ещё понадобятся ");
    QString text;
    while (text.size() < length)
        text += words;
    text.truncate(text.lastIndexOf(u' ', length));
    return text.leftJustified(length, u' ');
}

void readAnswer(benchmark::State& state, qsizetype length)
{
    const QString command = dictation(length);
    for (auto _ : state)
        benchmark::DoNotOptimize(Agent::parsePlan(kAnswer, command));
}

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

void BM_ParsePlanWithShortCommand(benchmark::State& state)
{
    readAnswer(state, 100);
}

void BM_ParsePlanWithDictatedCommand(benchmark::State& state)
{
    readAnswer(state, 2000);
}

void BM_ParsePlanWithLongWord(benchmark::State& state)
{
    const QString command = commandWithWord(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Agent::parsePlan(kAnswer, command));
}

} // namespace

BENCHMARK(BM_ParsePlanWithShortCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParsePlanWithDictatedCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParsePlanWithLongWord)->Arg(160)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
