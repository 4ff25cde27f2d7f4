// The rules' plan of a typical command ("copy the pdfs to Old") beside the
// preview of the same plan over a folder of 200 files, the size of a
// working folder: the plan must cost at most half of the preview, so that
// with no model planning is never what the user waits for.
#include "agent/planner/AgentContext.h"
#include "agent/planner/RulesPlanner.h"
#include "agent/preview/PlanPreview.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFiles = 200;
const QString kCommand = u"copy the pdfs to Old"_s;

// A working folder: documents, pictures and media, and the folder Old.
class Folder {
public:
    static const Folder& shared()
    {
        static const Folder folder;
        return folder;
    }

    QUrl url() const { return fileURL(dir_.path()); }

private:
    Folder()
    {
        constexpr const char* kExtensions[] = {".pdf", ".jpg", ".docx", ".txt", ".mov"};
        const QByteArray path = nativePath(dir_.path());
        for (int file = 0; file < kFiles; ++file) {
            const QByteArray name = path + "/file " + QByteArray::number(file) + kExtensions[file % 5];
            const int descriptor = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
            if (descriptor < 0 || ::write(descriptor, "content", 7) < 0)
                std::abort();
            ::close(descriptor);
        }
        QDir(dir_.path()).mkdir(u"Old"_s);
    }

    QTemporaryDir dir_;
};

void BM_RulesPlan(benchmark::State& state)
{
    for (auto _ : state) {
        const Agent::Parsed parsed = Agent::rulesPlan(kCommand);
        if (!std::holds_alternative<Agent::Plan>(parsed))
            state.SkipWithError("the rules made no plan");
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_PreviewOfThatPlan(benchmark::State& state)
{
    const Folder& folder = Folder::shared();
    Agent::Context context(fileURL(QDir::homePath()));
    context.current = folder.url();
    context.now = QDateTime::currentDateTime();
    const Agent::Parsed parsed = Agent::rulesPlan(kCommand);
    const Agent::Plan* plan = std::get_if<Agent::Plan>(&parsed);
    if (!plan) {
        state.SkipWithError("the rules made no plan");
        return;
    }
    for (auto _ : state) {
        const QList<Agent::Preview> previews = QCoro::waitFor(Agent::previewPlan(plan->steps, context));
        if (previews.size() != 1 || previews[0].targets.size() != kFiles / 5)
            state.SkipWithError("the plan previewed wrongly");
        benchmark::DoNotOptimize(previews);
    }
}

BENCHMARK(BM_RulesPlan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewOfThatPlan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Folder::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
