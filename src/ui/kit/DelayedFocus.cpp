/*
 * Repeats a focus request over a few timed tries, in coroutines that sleep between them. Ahead of
 * each request mayAsk tests the guarded owner and climbs its parents, looking for the mark that
 * stopDelayedFocus leaves as a dynamic property, so marking one container also stops the routines
 * of owners inside it.
 */
#include "ui/kit/DelayedFocus.h"

#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QLineEdit>

#include <QCoro/QCoroTimer>

namespace tarnwick {
namespace {

constexpr const char* kStoppedProperty = "tarnwickDelayedFocusStopped";

// Whether the routine of `owner` may still ask: the owner is there and
// neither it nor a widget it lies in has been let go.
bool mayAsk(const QPointer<QObject>& owner)
{
    if (!owner)
        return false;
    for (QObject* object = owner; object; object = object->parent()) {
        if (object->property(kStoppedProperty).toBool())
            return false;
        // The window's own mark is tested before the climb ends here; a mark on a parent window
        // does not reach a dialog.
        if (const auto* widget = qobject_cast<const QWidget*>(object); widget && widget->isWindow())
            break;
    }
    return true;
}

} // namespace

QCoro::Task<> delayedFocus(QPointer<QObject> owner, FocusRequest focus)
{
    for (const std::chrono::milliseconds delay : kDelayedFocusDelays) {
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        // Tested after the pause, during which the owner may have gone.
        if (!mayAsk(owner))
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
        if (!mayAsk(owner))
            co_return;
        if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            line->selectAll();
            co_return;
        }
        focus();
    }
}

void stopDelayedFocus(QWidget& view) { view.setProperty(kStoppedProperty, true); }

FocusRequest focusing(QWidget& field)
{
    // Guarded, because the request may be called after the field is destroyed.
    return [field = QPointer<QWidget>(&field)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace tarnwick
