/*
 * Holds what one assistant session shows and the handle to its current work. The phase is the
 * single source: stage() and fieldState() are worked out from it on each call and never stored, so
 * they cannot disagree with it. Work is stopped by request only: startWork() hands out a flag and
 * a network request, cancel() sets both off, and whoever does the work keeps its shared copy and
 * ends by itself. Setters ignore equal values, so a signal means a real change.
 */
#include "state/command/VoiceSession.h"

#include "agent/backends/VisionWarmUp.h"
#include "agent/preview/RunnablePlan.h"
#include "agent/voice/VoiceRecorder.h"
#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/network/RequestCancel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

#include <QDir>

#include <algorithm>

namespace tarnwick {

// The factories start from a default Phase and fill only the fields of their kind, so nothing of
// the previous phase, such as its previews or report, is carried into the next.
VoiceSession::Phase VoiceSession::Phase::plan(QList<Agent::Preview> previews)
{
    Phase phase;
    phase.kind = Kind::plan;
    phase.previews = std::move(previews);
    return phase;
}

VoiceSession::Phase VoiceSession::Phase::running(QString line)
{
    Phase phase;
    phase.kind = Kind::running;
    phase.text = std::move(line);
    return phase;
}

VoiceSession::Phase VoiceSession::Phase::done(std::shared_ptr<const Agent::Report> report, bool undone)
{
    Phase phase;
    phase.kind = Kind::done;
    phase.report = std::move(report);
    phase.undone = undone;
    return phase;
}

VoiceSession::Phase VoiceSession::Phase::message(QString text, bool failed)
{
    Phase phase;
    phase.kind = Kind::message;
    phase.text = std::move(text);
    phase.failed = failed;
    return phase;
}

VoiceSession::Phase VoiceSession::Phase::of(Kind kind)
{
    Phase phase;
    phase.kind = kind;
    return phase;
}

bool operator==(const VoiceSession::Phase& a, const VoiceSession::Phase& b)
{
    // Reports are compared by pointer, not by content. Marking a finished run undone keeps its
    // report but changes the undone flag, so setPhase() still sees a new phase and notifies.
    return a.kind == b.kind && a.previews == b.previews && a.text == b.text && a.failed == b.failed
        && a.report == b.report && a.undone == b.undone;
}

VoiceSession::VoiceSession(AppState& app, PaneSide side, QObject* parent)
    : QObject(parent)
    , side_(side)
    , app_(&app)
    , recorder_(new VoiceRecorder(Clock::system(), {}, this))
    , tools_(fileURL(QDir::homePath()))
{
    // Asked for as soon as the session is made, before any command has been entered.
    VisionWarmUp::warmUpVisionModel(VisionWarmUp::currentVisionModel(app.d()), app.clock().now(), app.d());
}

// Work still under way ends at its next look at the flag: a planning shows
// nothing, a run reports what it did so far.
VoiceSession::~VoiceSession() { cancel(); }

AppState* VoiceSession::app() const { return app_; }

void VoiceSession::setPhase(const Phase& phase)
{
    if (phase == phase_)
        return;
    phase_ = phase;
    Q_EMIT phaseChanged();
}

void VoiceSession::setCommand(const QString& command)
{
    if (command == command_)
        return;
    command_ = command;
    Q_EMIT commandChanged();
}

void VoiceSession::setStatus(const QString& status)
{
    if (status == status_)
        return;
    status_ = status;
    Q_EMIT statusChanged();
}

void VoiceSession::setPartial(const QString& partial)
{
    if (partial == partial_)
        return;
    partial_ = partial;
    Q_EMIT partialChanged();
}

void VoiceSession::setUsesWhisper(bool on)
{
    if (on == usesWhisper_)
        return;
    usesWhisper_ = on;
    // Both engine setters share this signal, so a listener has to read both values to learn which
    // one changed.
    Q_EMIT enginesChanged();
}

void VoiceSession::setUsesOpenAI(bool on)
{
    if (on == usesOpenAI_)
        return;
    usesOpenAI_ = on;
    Q_EMIT enginesChanged();
}

VoiceSession::Stage VoiceSession::stage() const
{
    using K = Phase::Kind;
    switch (phase_.kind) {
    case K::plan: {
        // One step with something to confirm is enough to make the whole plan ask.
        const bool asks = std::any_of(phase_.previews.begin(), phase_.previews.end(),
                                      [](const Agent::Preview& preview) { return preview.confirm.has_value(); });
        // Whether the plan can run is judged by the same check that run() makes, so the stage and
        // run() agree on it.
        return {Stage::Kind::plan, Agent::canRunPlan(phase_.previews), asks};
    }
    case K::idle: return {Stage::Kind::idle};
    case K::listening: return {Stage::Kind::listening};
    case K::transcribing:
    case K::thinking: return {Stage::Kind::busy};
    case K::running: return {Stage::Kind::running};
    case K::done: return {Stage::Kind::done};
    case K::message: return {Stage::Kind::message};
    }
    // The switch has no default and must name every kind: reaching this point is undefined
    // behaviour.
    Q_UNREACHABLE();
}

VoiceSession::FieldState VoiceSession::fieldState() const
{
    using F = FieldState::Kind;
    const Stage now = stage();
    switch (now.kind) {
    // One plan stage becomes two field states, and whether the plan asks is passed along in both.
    case Stage::Kind::plan: return {now.runnable ? F::planReady : F::planNotRunnable, now.asks};
    case Stage::Kind::idle: return {F::idle};
    case Stage::Kind::listening: return {F::listening};
    case Stage::Kind::busy: return {F::transcribingOrThinking};
    case Stage::Kind::running: return {F::running};
    case Stage::Kind::done: return {F::done};
    case Stage::Kind::message: return {F::message};
    }
    Q_UNREACHABLE();
}

// A command that is not empty wins in every phase; the partial transcript only fills the gap while
// listening or transcribing.
QString VoiceSession::displayText() const
{
    const bool hearing = phase_.kind == Phase::Kind::listening || phase_.kind == Phase::Kind::transcribing;
    // With the own recorder the partial transcript stands in until the
    // command arrives; the dictation's live text joins with the dictation.
    if (hearing && usesRecorder() && command_.isEmpty())
        return partial_;
    return command_;
}

void VoiceSession::stopRecorder()
{
    recorder_->stopEngine();
    // Only a listening recorder is put back to idle; any other recorder phase is left as it is.
    if (recorder_->phase() == VoiceRecorder::Phase::listening)
        recorder_->setPhase(VoiceRecorder::Phase::idle);
}

void VoiceSession::cancel()
{
    // Comes before the check for work, because the recorder can be listening before any work has
    // started.
    stopRecorder();
    if (!work_)
        return;
    // Neither the phase nor work_ is changed here, so calling this again is harmless; reset() is
    // what returns the session to idle.
    work_->flag->cancel();
    work_->request->cancel();
}

// Does not cancel the work it replaces, so a caller that may still have some under way must call
// cancel() first. The number rises by one each time, which tells the works of a session apart.
std::shared_ptr<const VoiceSession::Work> VoiceSession::startWork()
{
    auto work = std::make_shared<Work>();
    work->flag = std::make_shared<CancelFlag>();
    work->request = std::make_shared<RequestCancel>();
    work->number = ++worksStarted_;
    work_ = work;
    return work;
}

void VoiceSession::reset(bool clearCommand)
{
    // Work is told to stop before the fields are cleared. The command text survives unless the
    // caller asks for it to go.
    cancel();
    setPhase(Phase::of(Phase::Kind::idle));
    setStatus({});
    setPartial({});
    if (clearCommand)
        setCommand({});
}

void VoiceSession::heard(const QString& text)
{
    // Stored first because submit() is given no text. Blank text is stored too, but ends in a
    // failed message instead of being submitted.
    setCommand(text);
    if (text.trimmed().isEmpty()) {
        setPhase(Phase::message(localized(QString::fromUtf8(kHeardNothing)), true));
        return;
    }
    submit();
}

// Puts the session into the running phase whatever it was before, so the caller must first check
// that its work is still current; a late line would otherwise replace a finished result.
void VoiceSession::reportProgress(const QString& line) { setPhase(Phase::running(line)); }

void VoiceSession::startListening()
{
    if (!app_)
        return;
    notAvailable(localized(QStringLiteral("Spoken commands aren't available in this version yet.")));
}

void VoiceSession::finishListening() { recorder_->stop(); }

// Uses app_ unchecked: the caller must have made sure that the state still exists, as
// startListening() does.
void VoiceSession::notAvailable(const QString& text)
{
    AppNotice notice;
    notice.title = localized(QStringLiteral("Assistant"));
    notice.text = text;
    notice.failed = true;
    app_->showNotice(notice, AppState::kProblemSeconds);
}

} // namespace tarnwick
