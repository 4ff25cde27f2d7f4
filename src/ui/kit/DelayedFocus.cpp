#include "ui/kit/DelayedFocus.h"

#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QLineEdit>

#include <QCoro/QCoroTimer>

namespace tarnwick {
QCoro::Task<> delayedFocus(QPointer<QObject> owner, FocusRequest focus)
{
    for (const std::chrono::milliseconds delay : kDelayedFocusDelays) {
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        if (!owner)
            co_return;
        if (delay.count() > 0 && isTextObject(QApplication::focusWidget()))
            co_return;
        focus();
    }
}

QCoro::Task<> delayedFocusSelectingAll(QPointer<QObject> owner, FocusRequest focus)
{
    co_await delayedFocus(owner, focus);
    for (const std::chrono::milliseconds delay : kDelayedFocusDelays) {
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        if (!owner)
            co_return;
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            line->selectAll();
            co_return;
        }
        focus();
    }
}

FocusRequest focusing(QWidget& field)
{
    return [field = QPointer<QWidget>(&field)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace tarnwick
