#include "ui/command/AssistantDropdownHost.h"

#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "ui/command/AssistantDropdownPanel.h"

#include <QEvent>

namespace tarnwick {

AssistantDropdownHost::AssistantDropdownHost(VoiceCommandCenter& centre, AssistantDropdownPanel& panel,
                                             QWidget* parent)
    : QWidget(parent), centre_(centre), panel_(panel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    connect(&centre_, &VoiceCommandCenter::sessionChanged, this, [this] {
        watchSession();
        schedule();
    });
    connect(&centre_, &VoiceCommandCenter::fieldModeChanged, this, &AssistantDropdownHost::schedule);
    connect(&centre_, &VoiceCommandCenter::fieldFramesChanged, this, &AssistantDropdownHost::schedule);
    watchSession();
    watchWindow();
    schedule();
}

AssistantDropdownHost::~AssistantDropdownHost() { panel_.hide(); }

bool AssistantDropdownHost::shown(const VoiceCommandCenter& centre)
{
    return centre.fieldMode() == AssistantField::Mode::assistant && centre.session()
        && centre.session()->phase().kind != VoiceSession::Phase::Kind::idle;
}

void AssistantDropdownHost::watchSession()
{
    if (watched_ == centre_.session())
        return;
    disconnect(phaseWatch_);
    watched_ = centre_.session();
    if (watched_)
        phaseWatch_ = connect(watched_, &VoiceSession::phaseChanged, this, &AssistantDropdownHost::schedule);
}

void AssistantDropdownHost::watchWindow()
{
    QWidget* now = window();
    if (now == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = now;
    if (now != this)
        now->installEventFilter(this);
}

bool AssistantDropdownHost::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        watchWindow();
        schedule();
    }
    return QWidget::event(event);
}

bool AssistantDropdownHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        schedule();
    return QWidget::eventFilter(watched, event);
}

void AssistantDropdownHost::schedule()
{
    // The values of now; the window of the moment the update runs.
    QPointer<VoiceSession> session = centre_.session();
    const std::optional<QRect> field = centre_.widestFieldFrame();
    const bool show = shown(centre_);
    QMetaObject::invokeMethod(
        this,
        [this, session, field, show] {
            QWidget* top = window();
            panel_.update(top == this ? nullptr : top, session, field, show);
        },
        Qt::QueuedConnection);
}

} // namespace tarnwick
