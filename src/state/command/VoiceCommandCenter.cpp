/*
 * Keeps the command fields, the one session and the memory of the last run in step. Opening makes
 * a session for the active side when there is none or it belongs to another side, then switches
 * the fields to commands and asks for focus; closing drops the session and returns the fields to
 * filtering. Sessions are replaced through setSession(), which cancels the old one. Values are
 * stored before their signal goes out, so a listener reads the new state.
 */
#include "state/command/VoiceCommandCenter.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/command/VoiceSession.h"

#include <QCoreApplication>

namespace tarnwick {
namespace {

// The stages in which a session keeps its pane when another becomes active.
bool holdsItsPane(const VoiceSession& session)
{
    using K = VoiceSession::Stage::Kind;
    const K kind = session.stage().kind;
    return kind == K::listening || kind == K::busy || kind == K::running;
}

} // namespace

VoiceCommandCenter::VoiceCommandCenter(QObject* parent) : QObject(parent) {}

VoiceCommandCenter::~VoiceCommandCenter() = default;

VoiceCommandCenter& VoiceCommandCenter::shared()
{
    // Owned by the application object, so the first call must come after that object exists.
    static VoiceCommandCenter* centre = new VoiceCommandCenter(qApp);
    return *centre;
}

void VoiceCommandCenter::setLastResult(const QList<QUrl>& urls)
{
    if (urls == memory_.lastResult)
        return;
    memory_.lastResult = urls;
    Q_EMIT memoryChanged();
}

void VoiceCommandCenter::setLastDestination(const std::optional<QUrl>& url)
{
    if (url == memory_.lastDestination)
        return;
    memory_.lastDestination = url;
    Q_EMIT memoryChanged();
}

void VoiceCommandCenter::setLastCommand(const std::optional<QString>& command)
{
    if (command == memory_.lastCommand)
        return;
    memory_.lastCommand = command;
    Q_EMIT memoryChanged();
}

void VoiceCommandCenter::setSession(VoiceSession* session)
{
    VoiceSession* old = session_;
    // The new session is in place before the old one is cancelled, so whatever reacts to the
    // cancelling already finds the new one here.
    session_ = session;
    if (old && old != session) {
        old->cancel();
        // A field may be inside a signal of the old session right now.
        old->deleteLater();
    }
    Q_EMIT sessionChanged();
}

void VoiceCommandCenter::setFieldMode(Mode mode)
{
    if (mode == fieldMode_)
        return;
    fieldMode_ = mode;
    Q_EMIT fieldModeChanged();
}

void VoiceCommandCenter::requestFocus()
{
    // A counter rather than a flag: asking twice in a row is still a change each time.
    ++focusRequest_;
    Q_EMIT focusRequestChanged();
}

void VoiceCommandCenter::openAssistant(AppState& app, bool listen)
{
    // Unlike followActiveSide(), this replaces a session of another side even while it listens or
    // runs.
    if (!session_ || session_->side() != app.activeSide())
        setSession(new VoiceSession(app, app.activeSide(), this));
    setFieldMode(Mode::assistant);
    requestFocus();
    if (!listen)
        return;
    using K = VoiceSession::Stage::Kind;
    // A second request while listening ends the listening; during planning or a run it is ignored,
    // and from any other stage it starts listening.
    switch (session_->stage().kind) {
    case K::listening: session_->finishListening(); break;
    case K::busy:
    case K::running: break;
    default: session_->startListening(); break;
    }
}

void VoiceCommandCenter::closeAssistant()
{
    if (session_)
        setSession(nullptr);
    setFieldMode(Mode::filter);
}

void VoiceCommandCenter::toggleAssistant(AppState& app)
{
    if (fieldMode_ == Mode::assistant)
        closeAssistant();
    else
        openAssistant(app, false);
    requestFocus();
}

void VoiceCommandCenter::followActiveSide(AppState& app)
{
    // An idle session, a shown plan, a result or a message does not hold its pane: it is cancelled
    // and a new session made for the active side.
    if (fieldMode_ != Mode::assistant || !session_ || session_->side() == app.activeSide() || holdsItsPane(*session_))
        return;
    openAssistant(app, false);
}

void VoiceCommandCenter::commandFromFilter(TabModel& tab, AppState& app)
{
    const std::optional<QString> command = AssistantField::trimmedEntry(tab.filter());
    if (!command)
        return;
    // The command was copied out above, so the filter can be emptied. openAssistant() then
    // guarantees a session for the two calls after it.
    tab.setFilter(QString());
    openAssistant(app, false);
    session_->setCommand(*command);
    session_->submit();
}

void VoiceCommandCenter::setFieldFrame(const QRect& frame, FieldKey key)
{
    // A known key is updated in place, which keeps the order of registration that
    // widestFieldFrame() relies on.
    for (auto& [known, stored] : fieldFrames_) {
        if (known != key)
            continue;
        if (stored == frame)
            return;
        stored = frame;
        Q_EMIT fieldFramesChanged();
        return;
    }
    fieldFrames_.append({key, frame});
    Q_EMIT fieldFramesChanged();
}

void VoiceCommandCenter::removeFieldFrame(FieldKey key)
{
    const qsizetype removed = fieldFrames_.removeIf([key](const auto& entry) { return entry.first == key; });
    if (removed)
        Q_EMIT fieldFramesChanged();
}

std::optional<QRect> VoiceCommandCenter::widestFieldFrame() const
{
    std::optional<QRect> widest;
    // The strict comparison lets the first of equal widths win: of 300, 420 and 420 the second
    // entry is returned.
    for (const auto& [key, frame] : fieldFrames_)
        if (!widest || frame.width() > widest->width())
            widest = frame;
    return widest;
}

} // namespace tarnwick
