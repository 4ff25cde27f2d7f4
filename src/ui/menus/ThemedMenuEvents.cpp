// The controller's watch over the application's events while a menu is
// open: keys, presses and wheel turns outside the levels, and the loss of
// activation.
#include "ui/menus/MenuPanel.h"
#include "ui/menus/ThemedMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace tarnwick {

void ThemedMenu::installMonitors()
{
    if (!monitoring_) {
        qApp->installEventFilter(this);
        monitoring_ = true;
    }
    // Dropping the former connection first keeps a repeated install from leaving two behind.
    disconnect(resignObserver_);
    resignObserver_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            dismiss();
    });
}

void ThemedMenu::removeMonitors()
{
    if (monitoring_) {
        qApp->removeEventFilter(this);
        monitoring_ = false;
    }
    disconnect(resignObserver_);
}

bool ThemedMenu::isMenuEvent(QObject* watched) const
{
    // The application's filter sees a mouse event for the native QWindow as well as for the widget
    // under the pointer, so both kinds of object are matched against the levels.
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* window = qobject_cast<QWindow*>(watched);
    for (const Level& level : levels_) {
        if (!level.panel)
            continue;
        if (widget && widget->window() == level.panel)
            return true;
        if (window && window == level.panel->windowHandle())
            return true;
    }
    return false;
}

bool ThemedMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (levels_.empty())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (isMenuEvent(watched))
            return false;
        // A right press still opens the context menu under it.
        const bool contextPress = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        dismiss();
        // Swallowing the press means a click outside only closes the menu and does not also work
        // the control beneath; a press on the button that opened the menu closes it without
        // opening it again.
        return !contextPress;
    }
    case QEvent::Wheel: {
        if (isMenuEvent(watched))
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Points where the device gives them; else a notch (15°) counts as 15.
        const QPointF delta =
            wheel->pixelDelta().isNull() ? QPointF(wheel->angleDelta()) / 8.0 : QPointF(wheel->pixelDelta());
        // A notch of 120 angle units counts as 120 / 8 = 15 and closes the menu once the grace
        // time is over, while a pixel delta of (1, 1) sums to 2 and does not. The event goes on to
        // its receiver either way.
        if (wheel->phase() != Qt::ScrollMomentum && clock_->now() - openedAt_ > kScrollGrace &&
            std::abs(delta.x()) + std::abs(delta.y()) > 2)
            dismiss();
        return false;
    }
    // Qt sends this event before it matches shortcuts, and accepting it turns the key into an
    // ordinary key press.
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            // The chord goes on as the shortcut it is, with the menu closed.
            dismiss();
            return false;
        }
        // No shortcut fires: the key comes as a key press, which the menu takes.
        key->accept();
        return true;
    }
    case QEvent::KeyPress:
        return handleKey(*static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool ThemedMenu::handleKey(const QKeyEvent& event)
{
    if (levels_.empty())
        return false;
    if (event.modifiers() & Qt::ControlModifier) {
        dismiss();
        return false;
    }
    const int deepest = int(levels_.size()) - 1;
    const Level& level = levels_.back();
    // The shared_ptr keeps the entry alive while activate dismisses the menu and drops the level
    // with its model.
    const std::shared_ptr<MenuEntry> highlighted =
        level.state->highlighted() ? level.model->entry(*level.state->highlighted()) : nullptr;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // From the keyboard a submenu opens with its first selectable row highlighted, which
        // activate would not do. With nothing highlighted the key is still taken, so it does not
        // reach the window behind.
        if (highlighted && highlighted->kind() == MenuEntry::Kind::submenu)
            openSubmenu(*highlighted, deepest, true);
        else if (highlighted)
            activate(*highlighted, deepest);
        return true;
    case Qt::Key_Escape:
        // Steps back one level at a time: with three levels open, deepest is 2 and closeLevels(1)
        // keeps depths 0 and 1.
        if (deepest > 0)
            closeLevels(deepest - 1);
        else
            dismiss();
        return true;
    case Qt::Key_Left:
        // Unlike Escape, this leaves the top level open.
        if (deepest > 0)
            closeLevels(deepest - 1);
        return true;
    case Qt::Key_Right:
        if (highlighted && highlighted->kind() == MenuEntry::Kind::submenu)
            openSubmenu(*highlighted, deepest, true);
        return true;
    case Qt::Key_Down:
        moveHighlight(+1, deepest);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1, deepest);
        return true;
    default:
        // Keys that carry no text, such as a lone Shift, change nothing in typeToSelect but are
        // still taken.
        typeToSelect(event.text(), deepest);
        return true;
    }
}

void ThemedMenu::typeToSelect(const QString& text, int depth)
{
    // Every letter searches from the top; nothing is remembered.
    const QString typed = text.toLower();
    if (typed.isEmpty() || !typed.front().isLetter())
        return;
    const Level& level = levels_[size_t(depth)];
    for (const std::shared_ptr<MenuEntry>& entry : level.model->visibleEntries()) {
        // Both sides are lower-cased and only the first typed character counts. With Copy listed
        // above Cut, pressing C lands on Copy however often it is repeated.
        if (entry->isSelectable() && entry->title.toLower().startsWith(typed.front())) {
            level.state->setHighlighted(entry->id);
            return;
        }
    }
}

} // namespace tarnwick
