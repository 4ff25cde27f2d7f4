// The two ways to undo what a command's run changed: the menu's "Undo Last
// Command" on the saved last command, and the Undo of a finished run's
// card on the run it shows.
#include "state/command/VoiceCommandCenter.h"
#include "platform/threads/WorkPool.h"
#include "state/command/VoiceSession.h"

#include "agent/run/AgentReport.h"
#include "agent/run/AgentUndo.h"
#include "agent/run/UndoJournal.h"
#include "fonts/library/FontLibrary.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kUndoNoticeSeconds = 6;

QString exceptFirst(const QStringList& lines, qsizetype shown)
{
    return localized(u"Undone, except: %1"_s).arg(lines.mid(0, shown).join(u' '));
}

} // namespace

bool VoiceCommandCenter::spendUndo(const Agent::Journal& journal)
{
    if (spent_ == journal)
        return false;
    spent_ = journal;
    if (session_)
        session_->markUndone(journal);
    return true;
}

void VoiceCommandCenter::savedForUndo()
{
    spent_.reset();
}

void VoiceSession::markUndone(const Agent::Journal& journal)
{
    if (phase_.kind != Phase::Kind::done || !phase_.report || phase_.undone || phase_.report->journal != journal)
        return;
    setPhase(Phase::done(phase_.report, true));
}

QCoro::Task<> VoiceCommandCenter::undoLastCommand(AppState& app)
{
    const QPointer<AppState> alive(&app);
    const QPointer<VoiceCommandCenter> centre(this);
    const QUrl file = AgentUndo::fileURL();
    QFuture<std::optional<AgentUndo::Saved>> reading = QtConcurrent::run(&workPool(), [file] { return AgentUndo::read(file); });
    const std::optional<AgentUndo::Saved> saved = co_await reading;
    // Spent before anything is turned back: a second press meanwhile, or
    // the card of the same run, finds it undone already.
    if (!saved || (centre && !centre->spendUndo(saved->journal))) {
        systemBeep();
        co_return;
    }
    const Agent::Journal journal = saved->journal;
    QFuture<void> removing = QtConcurrent::run(&workPool(), [journal, file] { AgentUndo::removeIfHolds(journal, file); });
    co_await removing;
    QCoro::Task<QStringList> undoing = Agent::undoJournal(journal, FontLibrary::shared());
    const QStringList stayed = co_await undoing;
    if (centre)
        centre->setLastResult({});
    if (!alive)
        co_return;
    alive->refreshAll();
    AppNotice notice;
    notice.title = localized(u"Undo Last Command"_s);
    notice.failed = !stayed.isEmpty();
    notice.text = stayed.isEmpty() ? localized(u"“%1” — undone."_s).arg(saved->command) : exceptFirst(stayed, 2);
    alive->showNotice(notice, kUndoNoticeSeconds);
}

QCoro::Task<> VoiceSession::undo()
{
    if (phase_.kind != Phase::Kind::done || !phase_.report || !app_ || phase_.undone)
        co_return;
    const QPointer<VoiceSession> session(this);
    const QPointer<VoiceCommandCenter> centre = qobject_cast<VoiceCommandCenter*>(parent());
    const Agent::Journal journal = phase_.report->journal;
    // Spent before the first wait: the menu, meanwhile or later, finds the
    // run undone already.
    const bool first = !centre || centre->spendUndo(journal);
    markUndone(journal);
    if (!first)
        co_return;
    const QUrl file = AgentUndo::fileURL();
    QFuture<void> removing = QtConcurrent::run(&workPool(), [journal, file] { AgentUndo::removeIfHolds(journal, file); });
    co_await removing;
    QCoro::Task<QStringList> undoing = Agent::undoJournal(journal, FontLibrary::shared());
    const QStringList stayed = co_await undoing;
    if (centre)
        centre->setLastResult({});
    if (!session)
        co_return;
    if (AppState* app = app_)
        app->refreshAll();
    setPhase(Phase::message(stayed.isEmpty() ? localized(u"Undone — everything is back as it was."_s)
                                             : exceptFirst(stayed, 3),
                            !stayed.isEmpty()));
}

} // namespace tarnwick
