#pragma once

#include "state/command/VoiceSession.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

class AssistantDropdownPanel;
class VoiceCommandCenter;

// The place in the main window that decides when the assistant's card is
// shown and where: while the centre takes commands and has a session that
// is not idle, under the widest field frame the centre knows. A widget of
// no size that takes no clicks.
//
// Contract:
// - Every change of the centre's session, its phase, the field mode, the
//   field frames and the window's size schedules one panel update for the
//   next turn of the event loop, with the values of now and the window the
//   host is in by then (none when it is in none, which hides the card).
// - Destroying the host hides the card at once.
// Main thread.
class AssistantDropdownHost : public QWidget {
    Q_OBJECT
public:
    AssistantDropdownHost(VoiceCommandCenter& centre, AssistantDropdownPanel& panel, QWidget* parent = nullptr);
    ~AssistantDropdownHost() override;

    static bool shown(const VoiceCommandCenter& centre);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void watchSession();
    void watchWindow();
    void schedule();

    VoiceCommandCenter& centre_;
    AssistantDropdownPanel& panel_;
    QPointer<VoiceSession> watched_;
    QMetaObject::Connection phaseWatch_;
    QPointer<QWidget> watchedWindow_;
};

} // namespace tarnwick
