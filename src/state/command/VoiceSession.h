#pragma once

#include "agent/planner/AgentTools.h"
#include "agent/preview/AgentPreview.h"
#include "agent/run/AgentEntry.h"
#include "core/panes/PaneSide.h"
#include "search/visual/VisionLanguages.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace tarnwick {

class AppState;
class CancelFlag;
class RequestCancel;
class VoiceRecorder;

namespace Agent {
struct Context;
struct FolderSummary;
struct Report;
} // namespace Agent

namespace AgentPipeline {
struct Result;
} // namespace AgentPipeline

// One command conversation of the command bar, on behalf of one pane side:
// the command text, the phase the conversation is in, the progress and
// partial-transcript lines, and its own microphone recorder.
//
// Contract:
// - Main thread. Setters store and notify only a different value (a phase
//   by case and payload, a report by identity).
// - The application state is held weakly; with it gone `submit` only stops
//   the recorder and `run` does nothing.
// - At most one piece of work (a planning or a run) is the session's own:
//   each new one makes the one before stale, and only the newest may set
//   the phase. Planning (CommandPlanning.cpp) asks the local model server
//   for its state, then the planner, reads, corrects and previews the plan
//   and shows it; a run (CommandRun.cpp) runs the shown plan on the pane.
// - Spoken commands are not in this version: `startListening` posts a
//   failed "Assistant" notice and changes nothing else.
// - `cancel` stops the recorder, the network request and the preview or
//   run of the work under way, and leaves the phase as it is; the caller
//   sets the phase it wants. A stopped planning shows nothing; a stopped
//   run still reports what it did.
class VoiceSession : public QObject {
    Q_OBJECT
public:
    // Where the conversation is.
    struct Phase {
        enum class Kind { plan, running, done, message, idle, listening, transcribing, thinking };

        Kind kind = Kind::idle;
        QList<Agent::Preview> previews;             // plan
        QString text;                               // running: the progress line; message
        bool failed = false;                        // message
        std::shared_ptr<const Agent::Report> report; // done
        bool undone = false;                         // done: its run is undone, or being undone

        static Phase plan(QList<Agent::Preview> previews);
        static Phase running(QString line);
        static Phase done(std::shared_ptr<const Agent::Report> report, bool undone = false);
        static Phase message(QString text, bool failed);
        static Phase of(Kind kind);

        friend bool operator==(const Phase&, const Phase&);
    };

    // What the command fields and menu commands test.
    struct Stage {
        enum class Kind { plan, idle, listening, busy, running, done, message };

        Kind kind = Kind::idle;
        bool runnable = false; // plan: the previews may run
        bool asks = false;     // plan: some step asks for confirmation

        bool operator==(const Stage&) const = default;
    };

    // What the assistant field needs to know of the session to decide the
    // Return key: where the session is, and whether a shown plan has a step
    // that asks for confirmation.
    struct FieldState {
        enum class Kind {
            planNotRunnable,      // a plan is shown that holds no step that can run
            planReady,            // a plan is shown that holds steps that can run
            idle,
            listening,
            transcribingOrThinking,
            running,
            done,
            message,
        };

        Kind kind = Kind::idle;
        // Only for a shown plan: some step asks for confirmation.
        bool problem = false;

        bool operator==(const FieldState&) const = default;
    };

    static constexpr const char* kHeardNothing = "Didn't catch that — speak again or type the command.";

    // Warms the local vision model up for the commands to come.
    VoiceSession(AppState& app, PaneSide side, QObject* parent = nullptr);
    ~VoiceSession() override;

    PaneSide side() const { return side_; }
    AppState* app() const;
    VoiceRecorder& recorder() const { return *recorder_; }

    const Phase& phase() const { return phase_; }
    void setPhase(const Phase& phase);
    const QString& command() const { return command_; }
    void setCommand(const QString& command);
    const QString& status() const { return status_; }
    void setStatus(const QString& status);
    const QString& partial() const { return partial_; }
    void setPartial(const QString& partial);
    // This listening turn records with the own recorder (local model or
    // hosted transcription) rather than the dictation.
    bool usesRecorder() const { return usesWhisper_ || usesOpenAI_; }
    void setUsesWhisper(bool on);
    void setUsesOpenAI(bool on);

    Stage stage() const;
    FieldState fieldState() const;
    // The text the command field shows.
    QString displayText() const;

    // The tool services and languages of the command last submitted.
    const Agent::Tools& tools() const { return tools_; }
    const VisionLM::Languages& languages() const { return languages_; }
    // The command of the plan shown last; a later command that brings no
    // plan leaves it.
    const QString& planned() const { return planned_; }
    // The model that answered the last planning; empty after a failure.
    const QString& plannedBy() const { return plannedBy_; }

    void cancel();
    // The dropdown's and the field's reset: cancel, idle, empty texts.
    void reset(bool clearCommand);
    void heard(const QString& text);
    void reportProgress(const QString& line);
    // Plans the trimmed command: `thinking`, then `plan` or a message, and
    // a history line. A blank command only stops the recorder.
    void submit();
    // Runs the shown plan when it may run: `running` with the progress,
    // then `done` with the report; the pane's values for the next command,
    // the undo file and the history line are written even when the session
    // is gone or newer work has started by then.
    void run();
    void startListening();
    void finishListening();
    // The card's Undo (CommandUndo.cpp): while the session shows a finished
    // run, undoes that run's journal, removes the saved last command when
    // it is that run's, forgets the last result, refreshes every pane and
    // shows how it went as the message. Once per run, whichever way of
    // undoing came first (VoiceCommandCenter::spendUndo): a run already
    // undone, or being undone, is only marked so.
    QCoro::Task<> undo();
    // The shown finished run's journal is spent: when it is `journal`, the
    // phase is marked undone, and the card no longer offers Undo.
    void markUndone(const Agent::Journal& journal);

Q_SIGNALS:
    void phaseChanged();
    void commandChanged();
    void statusChanged();
    void partialChanged();
    void enginesChanged();

private:
    // One planning or run: how to stop it, and its number in the session.
    struct Work {
        std::shared_ptr<CancelFlag> flag;
        std::shared_ptr<RequestCancel> request;
        quint64 number = 0;
    };

    void notAvailable(const QString& text);
    void stopRecorder();
    std::shared_ptr<const Work> startWork();
    bool isCurrent(const Work& work) const { return work_ && work_->number == work.number; }
    static QCoro::Task<> makePlan(QPointer<VoiceSession> session, std::shared_ptr<const Work> work, QString command,
                                  Agent::Context context, Agent::FolderSummary summary);
    void showPlan(const AgentPipeline::Result& result, const QString& command, const Work& work);
    static QCoro::Task<> runPlan(QPointer<VoiceSession> session, std::shared_ptr<const Work> work,
                                 QList<Agent::Preview> previews, QString command);

    const PaneSide side_;
    QPointer<AppState> app_;
    VoiceRecorder* recorder_;
    Phase phase_;
    QString command_;
    QString status_;
    QString partial_;
    bool usesWhisper_ = false;
    bool usesOpenAI_ = false;
    Agent::Tools tools_;
    VisionLM::Languages languages_{QStringLiteral("en"), QStringLiteral("en")};
    QString planned_;
    QString plannedBy_;
    std::shared_ptr<const Work> work_;
    quint64 worksStarted_ = 0;
};

} // namespace tarnwick
