// A typed or heard command, from the field to the plan the user looks at:
// the pane's context, the local model server's state, the planner's answer
// read and corrected, the preview, and the line in the command history.
#include "state/command/VoiceCommandCenter.h"
#include "platform/threads/WorkPool.h"
#include "state/command/VoiceSession.h"

#include "agent/backends/ServerTools.h"
#include "agent/backends/VisionWarmUp.h"
#include "agent/pipeline/CommandHistoryItems.h"
#include "agent/pipeline/PlannerRun.h"
#include "agent/planner/ContextMessage.h"
#include "agent/planner/SafeZoneRescue.h"
#include "agent/preview/PlanPreview.h"
#include "agent/preview/ScopeQuestion.h"
#include "agent/services/PronounRules.h"
#include "agent/services/ScopeRefusal.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "llm/clients/OllamaClient.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/network/RequestCancel.h"
#include "platform/text/Localization.h"
#include "state/AgentContexts.h"
#include "state/AppState.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

std::optional<Agent::PreviousCommand> previousCommand(const Agent::Context& context)
{
    if (!context.lastCommand)
        return std::nullopt;
    Agent::PreviousCommand previous{*context.lastCommand, context.lastResult.size(), std::nullopt};
    if (context.lastDestination)
        previous.folder = displayName(*context.lastDestination);
    return previous;
}

// The model's plan, corrected by what the command's words and the context
// say it means, or the question to ask instead. Reads the file system (the
// places a command names), so it runs on the pool.
Agent::Parsed settled(const Agent::Plan& plan, const QString& command, const Agent::Context& context)
{
    const Agent::Plan resolved = Agent::resolvingPronouns(plan, command, context);
    if (std::optional<QString> question = Agent::missingFilesQuestion(resolved.steps, command, context))
        return Agent::Question{*question};
    if (std::optional<QString> question = Agent::scopeRefusal(resolved, command, context))
        return Agent::Question{*question};
    return resolved;
}

} // namespace

void VoiceSession::submit()
{
    stopRecorder();
    const QString command = command_.trimmed();
    if (command.isEmpty() || !app_)
        return;
    setPhase(Phase::of(Phase::Kind::thinking));
    setStatus({});
    AppState& app = *app_;
    const auto* centre = qobject_cast<const VoiceCommandCenter*>(parent());
    Agent::Context context = Agent::makeContext(app, side_, centre ? centre->memory() : Agent::CommandMemory{});
    Agent::FolderSummary summary = Agent::folderSummary(app, side_);
    // Also a run still going: its report comes back, but no longer as this
    // session's phase.
    cancel();
    makePlan(this, startWork(), command, std::move(context), std::move(summary));
}

QCoro::Task<> VoiceSession::makePlan(QPointer<VoiceSession> session, std::shared_ptr<const Work> work,
                                     QString command, Agent::Context context, Agent::FolderSummary summary)
{
    // A closed session cancels its work, so after each wait the flag says
    // whether the settings and the state are still to be used.
    Defaults& defaults = session->app_->d();
    const std::shared_ptr<Clock> clock = session->app_->sharedClock();

    const OllamaClient server(OllamaClient::base(defaults));
    QCoro::Task<OllamaClient::Status> asking = server.installedModels();
    const OllamaClient::Status status = co_await asking;
    if (work->flag->isCancelled())
        co_return;
    const QString visionModel = VisionWarmUp::currentVisionModel(defaults);
    // The bundle reads the profiles, the guides, the model's folder and
    // opens the document index: not here.
    const QUrl storage = context.driveStorage;
    const auto building = [storage, visionModel] { return Agent::Tools::make(storage, visionModel); };
    Agent::Tools bundle = co_await onWorkPool(building);
    if (work->flag->isCancelled() || !session || !session->app_)
        co_return;
    Agent::completeForCommand(context, *session->app_, command,
                              Agent::toolsForServer(std::move(bundle), status, visionModel));
    session->tools_ = context.tools;
    session->languages_ = context.languages;

    const QString message =
        Agent::contextMessage(command, summary.title, summary.names, summary.selected, summary.other,
                              previousCommand(context), context.tools.profiles, context.tools.brands);
    AgentPipeline::Result result;
    try {
        QCoro::Task<AgentPipeline::Result> planning =
            AgentPipeline::run(command, message, defaults, *clock, work->request.get());
        result = co_await planning;
    } catch (const RequestCancelled&) {
        co_return;
    }

    if (result.parsed && std::holds_alternative<Agent::Unsupported>(*result.parsed)) {
        if (std::optional<Agent::Plan> rescue = Agent::safeZonePlan(command, context))
            result.parsed = *rescue;
    }
    if (const Agent::Plan* plan = result.parsed ? std::get_if<Agent::Plan>(&*result.parsed) : nullptr) {
        QFuture<Agent::Parsed> settling =
            QtConcurrent::run(&workPool(), [plan = *plan, command, context] { return settled(plan, command, context); });
        result.parsed = co_await settling;
        if (work->flag->isCancelled())
            co_return;
        if (const Agent::Plan* corrected = std::get_if<Agent::Plan>(&*result.parsed)) {
            result.corrections = AgentPipeline::correctionCount(result.raw, result.parsed);
            const auto status = [session, work](const QString& line) {
                QMetaObject::invokeMethod(
                    qApp,
                    [session, work, line] {
                        if (session && session->isCurrent(*work))
                            session->setStatus(line);
                    },
                    Qt::QueuedConnection);
            };
            QCoro::Task<QList<Agent::Preview>> previewing = Agent::previewPlan(corrected->steps, context, {}, status);
            QList<Agent::Preview> previews = co_await previewing;
            if (work->flag->isCancelled())
                co_return;
            // What a step reaches is judged on the files it resolved to.
            QFuture<std::optional<QString>> judging = QtConcurrent::run(
                &workPool(), [&previews, command, context] { return Agent::scopeQuestion(previews, command, context); });
            if (std::optional<QString> question = co_await judging)
                result.parsed = Agent::Question{*question};
            else
                result.previews = std::move(previews);
        }
    }
    if (session)
        session->showPlan(result, command, *work);
}

void VoiceSession::showPlan(const AgentPipeline::Result& result, const QString& command, const Work& work)
{
    if (work.flag->isCancelled() || !isCurrent(work))
        return;
    plannedBy_ = result.by;
    if (result.error) {
        setPhase(Phase::message(*result.error, true));
        return;
    }
    if (!result.parsed) {
        setPhase(Phase::message(localized(u"The model's answer couldn't be read — try saying it differently."_s), true));
    } else if (const auto* refusal = std::get_if<Agent::Unsupported>(&*result.parsed)) {
        setPhase(Phase::message(refusal->sentence, false));
    } else if (const auto* question = std::get_if<Agent::Question>(&*result.parsed)) {
        setPhase(Phase::message(question->text, false));
    } else {
        planned_ = command;
        setPhase(Phase::plan(result.previews));
    }
    if (const std::optional<AgentHistory::Item> item =
            AgentPipeline::plannedItem(result, command, QDateTime::currentDateTimeUtc()))
        AgentHistory::append(*item, AgentHistory::fileURL());
}

} // namespace tarnwick
