// Reading one model answer with the rule check, for a dictated command of
// 2,000 characters beside one of 100 characters, in the same run. The check
// runs dozens of patterns over the command; a transcript twenty times
// longer should cost at most thirty times as much (linear is twenty), so no
// pattern backtracks out of control on a long dictation.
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

void BM_ParsePlanWithShortCommand(benchmark::State& state)
{
    readAnswer(state, 100);
}

void BM_ParsePlanWithDictatedCommand(benchmark::State& state)
{
    readAnswer(state, 2000);
}

} // namespace

BENCHMARK(BM_ParsePlanWithShortCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParsePlanWithDictatedCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
