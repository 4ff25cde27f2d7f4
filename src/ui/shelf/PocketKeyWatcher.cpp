#include "ui/shelf/PocketKeyWatcher.h"

#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QKeyEvent>

namespace tarnwick {

PocketKeyWatcher::PocketKeyWatcher(Hovered hovered, Clear onClear, QWidget* parent)
    : QWidget(parent)
    , hovered_(std::move(hovered))
    , onClear_(std::move(onClear))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}

PocketKeyWatcher::~PocketKeyWatcher() { watch(false); }

void PocketKeyWatcher::watch(bool on)
{
    // Removing first puts a re-installed filter at the front of the queue.
    if (watching_)
        qApp->removeEventFilter(this);
    watching_ = on;
    if (on)
        qApp->installEventFilter(this);
}

bool PocketKeyWatcher::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: watch(true); break;
    case QEvent::Hide:
    case QEvent::ParentChange: watch(isVisible()); break;
    default: break;
    }
    return QWidget::event(event);
}

bool PocketKeyWatcher::pocketClearKey(const QKeyEvent& key, const QWidget* window)
{
    const QString text = key.text().toLower();
    if (text.isEmpty())
        return false;
    constexpr Qt::KeyboardModifiers modifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
        | Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    if (key.modifiers() & modifiers)
        return false;
    if (text != u"e" && text != u"d")
        return false;
    // The user is typing into a field: the letter is theirs.
    return !(window && isTextObject(window->focusWidget()));
}

bool PocketKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watching_ || !watched->isWidgetType())
        return false;
    // A key a widget leaves goes on to its parents through this filter again:
    // only its first receiver counts.
    QWidget* window = static_cast<QWidget*>(watched)->window();
    QWidget* focus = window->focusWidget();
    if (watched != (focus ? focus : window))
        return false;
    const std::optional<int> pocket = hovered_ ? hovered_() : std::nullopt;
    if (!pocket || !pocketClearKey(*static_cast<QKeyEvent*>(event), window))
        return false;
    if (onClear_)
        onClear_(*pocket);
    return true;
}

} // namespace tarnwick
