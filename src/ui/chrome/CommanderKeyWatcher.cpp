#include "ui/chrome/CommanderKeyWatcher.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/CapsLock.h"
#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace tarnwick {
namespace {

constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier;

// No modifier but Shift and the keypad (which stands for the Function key).
bool onlyShiftAndFunction(const QKeyEvent& key)
{
    return !(key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && !capsLockOn(key);
}

bool onlyFunction(const QKeyEvent& key) { return !(key.modifiers() & ~Qt::KeypadModifier) && !capsLockOn(key); }

bool noCommandModifier(const QKeyEvent& key) { return !(key.modifiers() & kCommandModifiers); }

bool noCommandModifierNorShift(const QKeyEvent& key)
{
    return noCommandModifier(key) && !(key.modifiers() & Qt::ShiftModifier);
}

// A single letter or digit.
bool isLetterOrDigit(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    return characters.size() == 1 && QChar::isLetterOrNumber(char32_t(characters.first()));
}

// The command a function key runs from anywhere outside a text field.
std::optional<CommandTable::Command> functionKeyCommand(int key)
{
    switch (key) {
    case Qt::Key_F3: return CommandTable::Command::quickLook;
    case Qt::Key_F7: return CommandTable::Command::newFolder;
    case Qt::Key_F8: return CommandTable::Command::moveToTrash;
    default: return std::nullopt;
    }
}

} // namespace

CommanderKeyWatcher::CommanderKeyWatcher(AppState& app, CommandTable& commands, QWidget* parent)
    : QWidget(parent), app_(app), commands_(commands)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
    updateMonitor();
}

CommanderKeyWatcher::~CommanderKeyWatcher()
{
    if (monitoring_)
        qApp->removeEventFilter(this);
}

bool CommanderKeyWatcher::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        updateMonitor();
    return QWidget::event(event);
}

void CommanderKeyWatcher::updateMonitor()
{
    const bool wanted = parentWidget() != nullptr;
    if (wanted == monitoring_)
        return;
    monitoring_ = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CommanderKeyWatcher::isPaneKey(const QKeyEvent& key)
{
    if (!noCommandModifier(key))
        return false;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right: return true;
    case Qt::Key_Space: return noCommandModifierNorShift(key);
    default: return noCommandModifierNorShift(key) && isLetterOrDigit(key.text());
    }
}

bool CommanderKeyWatcher::needsPaneFocus(const QWidget& window)
{
    // The focus is looked at first: it is a list at almost every key, and
    // then no walk through the window's widgets for a pane is needed.
    const QWidget* focus = window.focusWidget();
    bool unfocused = !focus || focus == &window;
    for (const QWidget* widget = focus; widget && !unfocused; widget = widget->parentWidget())
        unfocused = widget->property("tarnwickPreview").toBool();
    return unfocused && FunctionKeyBar::hasVisiblePane(window);
}

bool CommanderKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!monitoring_)
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        return handleMouse(watched, *static_cast<QMouseEvent*>(event));
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only a key pressed in this window, at its first receiver: the focus
    // widget, else the window. A key the focus widget leaves goes on to its
    // parents, through this filter again.
    QWidget* window = this->window();
    QWidget* focus = window->focusWidget();
    if (watched != (focus ? focus : window))
        return false;
    return handle(*static_cast<QKeyEvent*>(event), *window);
}

bool CommanderKeyWatcher::handle(QKeyEvent& key, QWidget& window)
{
    QWidget* focus = window.focusWidget();
    if (skipNextRedirect) {
        skipNextRedirect = false;
    } else if (!isEditableText(focus) && !app_.sheet() && isPaneKey(key) && needsPaneFocus(window)) {
        if (FunctionKeyBar::focusActivePane(app_, &window)) {
            // The list that just took the focus gets the key instead.
            const std::unique_ptr<QEvent> copy(key.clone());
            QCoreApplication::sendEvent(window.focusWidget(), copy.get());
            return true;
        }
        skipNextRedirect = true;
        putBack(key, window);
        return true;
    }

    if (isTextObject(focus))
        return false;

    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (tab && !app_.sheet() && onlyShiftAndFunction(key)) {
        if (key.key() == Qt::Key_Backtab || key.modifiers().testFlag(Qt::ShiftModifier))
            app_.focusPreviousSide();
        else
            app_.setActiveSide(app_.otherSide());
        FunctionKeyBar::focusActivePane(app_, &window);
        return true;
    }

    if (!onlyFunction(key))
        return false;
    const std::optional<CommandTable::Command> command = functionKeyCommand(key.key());
    if (!command)
        return false;
    const auto cap = std::ranges::find(FunctionKeyBar::keys(), *command, &FunctionKeyBar::Key::command);
    if (!cap->enabled(app_))
        return false;
    commands_.action(*command).trigger();
    return true;
}

bool CommanderKeyWatcher::handleMouse(QObject* watched, const QMouseEvent& press)
{
    const bool back = press.button() == Qt::BackButton;
    if (!back && press.button() != Qt::ForwardButton)
        return false;
    // The first receiver takes it, so the command runs once however far the
    // press would travel up.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window())
        return false;
    commands_.action(back ? CommandTable::Command::back : CommandTable::Command::forward).trigger();
    return true;
}

void CommanderKeyWatcher::putBack(const QKeyEvent& key, QWidget& window)
{
    // Time for the grid to take the focus before the key arrives.
    const std::shared_ptr<QKeyEvent> copy(key.clone());
    QTimer::singleShot(kPutBackMilliseconds, qApp, [copy, target = QPointer<QWidget>(&window)] {
        if (!target)
            return;
        QWidget* focus = target->focusWidget();
        QCoreApplication::postEvent(focus ? focus : target.data(), copy->clone());
    });
}

} // namespace tarnwick
