/*
 * Runs an action at a widget's first show: at once if it is visible, else from an event filter
 * that is a child of the widget and so goes with it.
 */
#include "ui/kit/FirstAppear.h"

#include <QEvent>
#include <QWidget>

namespace tarnwick {
namespace {

class FirstAppear : public QObject {
public:
    FirstAppear(QWidget& view, std::function<void()> action) : QObject(&view), action_(std::move(action))
    {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !done_) {
            // Marked done and unhooked before the action runs, so an action that hides and shows
            // the view does not start itself again.
            done_ = true;
            watched->removeEventFilter(this);
            if (action_)
                action_();
        }
        // The show event still goes on to the view, whose own handler runs after the action.
        return false;
    }

private:
    std::function<void()> action_;
    bool done_ = false;
};

} // namespace

void onFirstAppear(QWidget& view, std::function<void()> action)
{
    if (view.isVisible()) {
        // On screen already: this is its first appearance for the caller.
        if (action)
            action();
        return;
    }
    new FirstAppear(view, std::move(action));
}

} // namespace tarnwick
