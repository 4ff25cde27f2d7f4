// A typed command from Return to its shown plan: "move the PDFs to Archive"
// in a folder of 20,000 files, 1,000 of them PDFs, with a model server on
// 127.0.0.1 that answers at once. Beside it, in the same run, the planner
// run and the plan preview called directly on the same context message and
// context: what the session adds (the pane's context and summary, the
// server's status, the rule check's questions, the history line) should
// cost at most a fifth more.
#include "OwnHome.h"
#include "TimesReporter.h"

#include "agent/backends/VisionWarmUp.h"
#include "agent/pipeline/PlannerRun.h"
#include "agent/planner/AgentPlan.h"
#include "agent/planner/AgentTools.h"
#include "agent/planner/ContextMessage.h"
#include "agent/preview/PlanPreview.h"
#include "core/listing/ListingJob.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "llm/clients/OllamaClient.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AgentContexts.h"
#include "state/AppState.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/LoopbackHttpServer.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Times a typed command through the assistant's session and, beside it, the same planning and
// preview called step by step. Setting holds what both share: a folder of files, a loopback model
// server with fixed answers and an application state whose left pane shows the folder. main() has
// to call makeState() before the benchmarks, since they use the state unchecked. Both then expect
// the same outcome, one preview with 1,000 targets, so the two times stand for equal work.
constexpr int kFiles = 20'000;
constexpr int kPdfs = 1'000;
const QString kCommand = u"move the PDFs to Archive"_s;
constexpr const char* kPlan = R"({"steps":[{"tool":"move","kinds":["pdf"],"inside":"Archive"}]})";

// A home of its own (settings, history) with "Work" of 20,000 files, an
// application state showing it and a model server answering the plan.
class Setting {
public:
    static Setting& shared()
    {
        static Setting setting;
        return setting;
    }

    QUrl work() const { return fileURL(home_.path() + u"/Work"_s); }
    AppState& state() { return *state_; }
    Defaults& defaults() { return *defaults_; }
    VoiceCommandCenter& centre() { return centre_; }

    // Kept apart from the constructor, which only makes the files and the server's answers. The
    // state needs both, and the application object must already exist.
    void makeState()
    {
        defaults_ = std::make_unique<Defaults>(home_.path() + u"/defaults.json"_s);
        // The server's address and the model's name go into the settings before AppState is built
        // from them. The name is the one the server lists under /api/tags.
        defaults_->set(QString::fromLatin1(OllamaClient::kBaseKey), server_.base().toString());
        defaults_->set(u"com.moorcrest.voice.model"_s, u"qwen3-vl:8b"_s);
        state_ = std::make_unique<AppState>(Clock::system(), *defaults_);
        TabModel& tab = *state_->left().activeTab();
        tab.navigate(work());
        // The listing runs on a thread pool and its result comes in through events, so each round
        // waits for the pool and then handles them. The wait ends only when the tab has stopped
        // loading and holds at least 20,000 items; a plan made earlier could miss PDFs.
        while (tab.isLoading() || tab.items().size() < kFiles) {
            ListingJob::threadPool().waitForDone();
            QCoreApplication::processEvents();
        }
    }

private:
    Setting()
    {
        const QByteArray folder = nativePath(home_.path()) + "/Work";
        if (::mkdir(folder.constData(), 0755) != 0)
            std::abort();
        // The first 1,000 files run from "doc 0.pdf" to "doc 999.pdf", the rest from "shot
        // 1000.jpg" to "shot 19999.jpg". A failure stops the program, as a smaller folder would
        // make the counts below wrong.
        for (int file = 0; file < kFiles; ++file) {
            const QByteArray name = folder + (file < kPdfs ? "/doc " : "/shot ") + QByteArray::number(file)
                + (file < kPdfs ? ".pdf" : ".jpg");
            const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0 || ::write(descriptor, "x", 1) != 1)
                std::abort();
            ::close(descriptor);
        }
        using Answer = test::LoopbackHttpServer::Answer;
        server_.answer("/api/generate", Answer::json("{}"));
        server_.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"}]})"));
        server_.answer("/api/version", Answer::json(R"({"version":"0.9"})"));
        // The plan is itself JSON but travels as a string inside the message. Building the reply
        // with QJsonObject escapes its quotes, which pasting it into a literal would not.
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", QString::fromLatin1(kPlan)}}}};
        server_.answer("/api/chat", Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    // Members are destroyed from the last to the first, so the session's centre and the state go
    // before the settings, the server and the folder they were set up with.
    QTemporaryDir home_;
    test::LoopbackHttpServer server_;
    std::unique_ptr<Defaults> defaults_;
    std::unique_ptr<AppState> state_;
    VoiceCommandCenter centre_;
};

void BM_ReturnToPlan(benchmark::State& state)
{
    Setting& setting = Setting::shared();
    // The assistant is opened once, outside the timing; a pass begins with setting the command.
    setting.centre().openAssistant(setting.state(), false);
    VoiceSession& session = *setting.centre().session();
    for (auto _ : state) {
        session.setCommand(kCommand);
        session.submit();
        // The zero timer ends each inner loop after a short round of events, so the phase is
        // looked at again at once and no sleep adds to the time. A failure also leaves the
        // thinking phase, and the check below then catches it.
        while (session.phase().kind == VoiceSession::Phase::Kind::thinking) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const QList<Agent::Preview>& previews = session.phase().previews;
        if (previews.size() != 1 || previews[0].targets.size() != kPdfs)
            state.SkipWithError("the plan came out wrongly");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_PipelineAndPreview(benchmark::State& state)
{
    Setting& setting = Setting::shared();
    AppState& app = setting.state();
    for (auto _ : state) {
        // Made anew for each pass, since completeForCommand() fills it in for one command.
        Agent::Context context = Agent::makeContext(app, PaneSide::left, {});
        // The tool services, as the session builds them for each command.
        const QString visionModel = VisionWarmUp::currentVisionModel(setting.defaults());
        Agent::completeForCommand(context, app, kCommand, Agent::Tools::make(context.driveStorage, visionModel));
        const Agent::FolderSummary summary = Agent::folderSummary(app, PaneSide::left);
        const QString message = Agent::contextMessage(kCommand, summary.title, summary.names, summary.selected,
                                                      summary.other, std::nullopt, {}, {});
        const AgentPipeline::Result result =
            QCoro::waitFor(AgentPipeline::run(kCommand, message, setting.defaults(), app.clock()));
        // Null both when nothing was parsed and when the answer parsed to something other than a
        // plan. The pointer leads into result, which must therefore outlive the preview call.
        const Agent::Plan* plan = result.parsed ? std::get_if<Agent::Plan>(&*result.parsed) : nullptr;
        if (!plan) {
            state.SkipWithError("no plan");
            // SkipWithError() does not leave the loop by itself, and the next lines would follow a
            // null plan.
            break;
        }
        const QList<Agent::Preview> previews = QCoro::waitFor(Agent::previewPlan(plan->steps, context));
        if (previews.size() != 1 || previews[0].targets.size() != kPdfs)
            state.SkipWithError("the preview came out wrongly");
        benchmark::DoNotOptimize(previews);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

// With no fixed iteration count the library chooses one, and the names end in /repeats:5 alone, as
// main() looks them up.
BENCHMARK(BM_PipelineAndPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_ReturnToPlan)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    const OwnHome home;
    // Must be set before the application is made, because QApplication picks its platform in its
    // constructor. It lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Setting::shared().makeState(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double direct = reporter.time("BM_PipelineAndPreview/repeats:5");
    const double session = reporter.time("BM_ReturnToPlan/repeats:5");
    // Printed only when both benchmarks gave a time. With 50 ms for the direct calls and 60 ms for
    // the session it shows 1.20, just within the goal.
    if (direct > 0 && session > 0)
        std::printf("Return to plan / pipeline and preview: %.2f (goal at most 1.2)\n", session / direct);
    benchmark::Shutdown();
    return 0;
}
