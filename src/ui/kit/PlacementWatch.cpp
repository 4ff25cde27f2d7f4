/*
 * Runs a callback on a widget's Show and ParentChange events, through an event filter that is the
 * widget's own child and is deleted with it.
 */
#include "ui/kit/PlacementWatch.h"

#include <QEvent>

namespace tarnwick {
namespace {

class PlacementWatch : public QObject {
public:
    PlacementWatch(QWidget& view, std::function<void()> then) : QObject(&view), then_(std::move(then))
    {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            then_();
        // The event is only observed: the view still handles it, after the callback has run.
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void followPlacement(QWidget& view, std::function<void()> then)
{
    new PlacementWatch(view, std::move(then));
}

} // namespace tarnwick
