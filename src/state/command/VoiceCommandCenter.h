#pragma once

#include "agent/run/AgentEntry.h"
#include "agent/voice/CommandMemory.h"
#include "state/AssistantField.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>
#include <utility>

namespace tarnwick {

class AppState;
class TabModel;
class VoiceSession;

// The one centre behind every command field (the header's and each pane
// bar's): whether the fields filter or take commands, the one session, what
// the last run left for the next command to refer to, the fields' focus
// requests and the on-screen frames of the fields that report them.
//
// Contract:
// - Main thread. Equal writes notify nobody; `session` notifies on every
//   assignment. A replaced or closed session is cancelled first and
//   deleted on a later turn; whoever keeps it holds a QPointer.
// - While a session exists its side is the active side, except while it
//   listens, is busy or runs: those keep their pane.
// - `widestFieldFrame` is the widest frame stored; of equal widths the one
//   registered first.
class VoiceCommandCenter : public QObject {
    Q_OBJECT
public:
    using Mode = AssistantField::Mode;
    // The identity a field's frame is stored under (the reporter's).
    using FieldKey = const QObject*;

    explicit VoiceCommandCenter(QObject* parent = nullptr);
    ~VoiceCommandCenter() override;

    // The program's centre, made on first use.
    static VoiceCommandCenter& shared();

    VoiceSession* session() const { return session_; }
    const Agent::CommandMemory& memory() const { return memory_; }
    void setLastResult(const QList<QUrl>& urls);
    void setLastDestination(const std::optional<QUrl>& url);
    void setLastCommand(const std::optional<QString>& command);
    Mode fieldMode() const { return fieldMode_; }
    int focusRequest() const { return focusRequest_; }
    const QList<std::pair<FieldKey, QRect>>& fieldFrames() const { return fieldFrames_; }

    void openAssistant(AppState& app, bool listen);
    void closeAssistant();
    void toggleAssistant(AppState& app);
    void followActiveSide(AppState& app);
    void commandFromFilter(TabModel& tab, AppState& app);
    void setFieldFrame(const QRect& frame, FieldKey key);
    void removeFieldFrame(FieldKey key);
    std::optional<QRect> widestFieldFrame() const;

    // The menu's "Undo Last Command" (CommandUndo.cpp): undoes the saved
    // last command, removes it, forgets the last result, refreshes every
    // pane and says how it went in a notice; beeps when there is no
    // command to undo.
    QCoro::Task<> undoLastCommand(AppState& app);
    // Undo is one-shot across its ways in (the menu's and the card's): true,
    // and the journal spent from now on, so the card showing its run no
    // longer offers Undo; false when an undo of it began already. A run
    // saved for undo since (`savedForUndo`) is a new one, even with an
    // equal journal.
    bool spendUndo(const Agent::Journal& journal);
    void savedForUndo();

Q_SIGNALS:
    void sessionChanged();
    void memoryChanged();
    void fieldModeChanged();
    void focusRequestChanged();
    void fieldFramesChanged();

private:
    void setSession(VoiceSession* session);
    void setFieldMode(Mode mode);
    void requestFocus();

    QPointer<VoiceSession> session_;
    Agent::CommandMemory memory_;
    std::optional<Agent::Journal> spent_;
    Mode fieldMode_ = Mode::filter;
    int focusRequest_ = 0;
    QList<std::pair<FieldKey, QRect>> fieldFrames_;
};

} // namespace tarnwick
