// A shown plan, run on its pane once the user confirms it, and what the run
// leaves: the values the next command may refer to, the undo file and the
// line in the command history.
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"

#include "agent/pipeline/CommandHistoryItems.h"
#include "agent/preview/RunnablePlan.h"
#include "agent/run/AgentRun.h"
#include "agent/run/AgentUndo.h"
#include "core/jobs/CancelFlag.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/command/PaneRunTarget.h"

#include <QCoro/QCoroTimer>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Where the plan last put files, for "there" in the next command: the last
// move, copy or organize step that could run, when it names a destination.
std::optional<QUrl> destinationOf(const QList<Agent::Preview>& previews)
{
    for (auto preview = previews.crbegin(); preview != previews.crend(); ++preview) {
        const Agent::Tool tool = preview->step.tool;
        if ((tool == Agent::Tool::move || tool == Agent::Tool::copy || tool == Agent::Tool::organize)
            && !preview->problem)
            return preview->destination;
    }
    return std::nullopt;
}

// Written for every report, also of a run whose session is gone: the files
// changed, so the next command and the undo must know.
void record(VoiceCommandCenter* centre, const Agent::Report& report, const QList<Agent::Preview>& previews,
            const QString& command)
{
    if (centre) {
        centre->setLastResult(report.result);
        centre->setLastCommand(command);
        if (std::optional<QUrl> destination = destinationOf(previews))
            centre->setLastDestination(destination);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!report.journal.isEmpty()) {
        AgentUndo::save({now, command, report.journal}, AgentUndo::fileURL());
        if (centre)
            centre->savedForUndo();
    }
    AgentHistory::append(AgentPipeline::ranItem(report, command, now), AgentHistory::fileURL());
}

} // namespace

void VoiceSession::run()
{
    if (phase_.kind != Phase::Kind::plan || !Agent::canRunPlan(phase_.previews) || !app_)
        return;
    const QList<Agent::Preview> previews = phase_.previews;
    setPhase(Phase::running(localized(u"Working…"_s)));
    // The planning it replaces has ended: nothing to stop.
    runPlan(this, startWork(), previews, planned_);
}

QCoro::Task<> VoiceSession::runPlan(QPointer<VoiceSession> session, std::shared_ptr<const Work> work,
                                    QList<Agent::Preview> previews, QString command)
{
    const QPointer<VoiceCommandCenter> centre = qobject_cast<VoiceCommandCenter*>(session->parent());
    auto target = std::make_shared<const PaneRunTarget>(*session->app_, session->side_);
    Agent::Tools tools = session->tools_;
    VisionLM::Languages languages = session->languages_;
    // The steps start on a later turn, once "Working…" is on screen: steps
    // that do their work in place would otherwise hold the key press that
    // ran them until the end.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const auto progress = [session, work](const QString& line) {
        if (session && session->isCurrent(*work))
            session->reportProgress(line);
    };
    QCoro::Task<Agent::Report> running =
        Agent::run(previews, std::move(target), std::move(tools), std::move(languages), progress, work->flag);
    auto report = std::make_shared<const Agent::Report>(co_await running);
    record(centre, *report, previews, command);
    if (session && session->isCurrent(*work))
        session->setPhase(Phase::done(std::move(report)));
}

} // namespace tarnwick
