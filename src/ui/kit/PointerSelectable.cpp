/*
 * Switches a label's text interaction on and off as the pointer enters and leaves, through an
 * event filter owned by the label.
 */
#include "ui/kit/PointerSelectable.h"

#include <QEvent>
#include <QLabel>

namespace tarnwick {
namespace {

class PointerSelectableFilter : public QObject {
public:
    explicit PointerSelectableFilter(QLabel& label) : QObject(&label), label_(label)
    {
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
            label_.setTextInteractionFlags(Qt::TextSelectableByMouse);
            break;
        case QEvent::Leave:
            // Dropping the flags here would take away a selection the user may still want to copy.
            if (!label_.hasSelectedText())
                label_.setTextInteractionFlags(Qt::NoTextInteraction);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLabel& label_;
};

} // namespace

void selectableUnderPointer(QLabel& label)
{
    new PointerSelectableFilter(label);
    // A pointer already resting on the label sends no new Enter event.
    if (label.underMouse())
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace tarnwick
