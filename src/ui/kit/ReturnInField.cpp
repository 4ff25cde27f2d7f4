/*
 * Gives Return and the keypad's Enter in a line edit to a callback, through an event filter that
 * the field owns as its child.
 */
#include "ui/kit/ReturnInField.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarnwick {
namespace {

class ReturnFilter : public QObject {
public:
    ReturnFilter(QLineEdit& field, std::function<void()> action)
        : QObject(&field)
        , action_(std::move(action))
    {
        field.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Taken at the shortcut stage too, so no shortcut claims the key.
        event->accept();
        // One keystroke can arrive as a ShortcutOverride and then as a KeyPress; acting on the
        // second alone runs the action once.
        if (event->type() == QEvent::KeyPress)
            action_();
        // The field never sees the key, so its own returnPressed is not emitted for it.
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

void onReturnInField(QLineEdit& field, std::function<void()> action) { new ReturnFilter(field, std::move(action)); }

} // namespace tarnwick
