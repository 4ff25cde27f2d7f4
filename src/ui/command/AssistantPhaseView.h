#pragma once

#include "agent/preview/AgentPreview.h"
#include "platform/time/Clock.h"
#include "state/command/VoiceSession.h"
#include "ui/kit/SheetButtonStyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class PhaseIcon;
class SheetButton;
class ThemeText;

namespace Agent {
struct Report;
} // namespace Agent

// The assistant's card content: the voice session in whatever phase it is.
// A header (the phase's icon, its title, and Cancel while the session
// listens, works or runs), the plan card or the run report in a scroll
// area (at most 210 and 230 points high), and the phase's buttons: Cancel
// and Run under a plan, Undo (when the run journalled something) and Done
// under a report, Microphone Settings… under a refused microphone.
//
// Contract:
// - It keeps no copy of the session: it reads the session's phase, status
//   and engines and rebuilds its body and buttons only when the phase's
//   kind changes, or a plan, report or message is replaced; a new progress
//   line or status only redraws the title.
// - Cancel resets the session to idle keeping its command; Done also
//   empties the command. Cancel while the plan runs only stops the run
//   (the button then reads "Stopping…"); the stopped run's report comes as
//   usual.
// - A report with nothing beyond its lines (no failures, descriptions,
//   pairs, checks or explanation) finishes the session after 4 seconds on
//   the clock, unless the phase changed meanwhile; while the pointer rests
//   on the card it waits 4 seconds more, so its Undo stays to be clicked.
// - Buttons never take the keyboard, so typing stays in the command field;
//   Run has no key: Return belongs to the field.
// - Texts from the session and the plan are shown as given, never as
//   markup. Main thread.
class AssistantPhaseView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    static constexpr int kPlanHeight = 210;
    static constexpr int kReportHeight = 230;
    static constexpr std::chrono::seconds kDismissDelay{4};

    struct RunButton {
        QString title;
        SheetButtonStyle::Weight weight;
        bool enabled;
        QString toolTip;
    };

    // The view for `session`, `width` points wide.
    AssistantPhaseView(VoiceSession& session, double width, std::shared_ptr<Clock> clock = Clock::system(),
                       QWidget* parent = nullptr);
    ~AssistantPhaseView() override;

    static QString title(const VoiceSession& session);
    static QString planTitle(const QList<Agent::Preview>& previews, const QString& plannedBy);
    static bool titleIsDanger(const VoiceSession::Phase& phase);
    static RunButton runButton(const QList<Agent::Preview>& previews);
    // A report that finishes the session by itself after the delay.
    static bool leavesByItself(const Agent::Report& report);
    // A failed message about the microphone that its settings can mend.
    static bool offersMicrophoneSettings(const VoiceSession::Phase& phase);

    void cancelSession();
    void finishSession();

    VoiceSession* session() const { return session_; }
    ThemeText& titleText() const { return *title_; }
    PhaseIcon& icon() const { return *icon_; }
    // The header's and the footer's buttons, in the order shown.
    QList<SheetButton*> buttons() const;
    // The scroll area of the plan or the report; none in other phases.
    QScrollArea* body() const { return body_; }
    // How often the body and buttons were built; for the tests of what
    // a change rebuilds.
    int builds() const { return builds_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The view's height for its width may have changed.
    void heightChanged();

protected:
    bool event(QEvent* event) override;

private:
    void phaseChanged();
    void rebuild();
    void refreshHeader();
    void refreshTitle();
    void clearFooter();
    SheetButton* footerButton(const QString& title, SheetButtonStyle::Weight weight);
    void showBody(QWidget* content, int most);
    QCoro::Task<> dismissLater(quint64 generation);
    bool isPointedAt() const;

    QPointer<VoiceSession> session_;
    std::shared_ptr<Clock> clock_;
    double width_;
    QVBoxLayout* column_;
    PhaseIcon* icon_;
    ThemeText* title_;
    SheetButton* cancel_;
    QScrollArea* body_ = nullptr;
    QWidget* footer_;
    QHBoxLayout* footerRow_;
    QList<SheetButton*> footerButtons_;
    VoiceSession::Phase::Kind shownKind_;
    bool stopping_ = false;
    int builds_ = 0;
    quint64 generation_ = 0;
};

} // namespace tarnwick
