#pragma once

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace tarnwick {

class AppState;
class CommandTable;

// Keeps the keyboard on the panes, the way of a two-pane file manager: an
// invisible widget the main window holds once, which watches every key
// pressed in that window.
//
// Contract, for a key press whose first receiver lies in the watcher's
// window (the focus widget, or the window when none has the focus):
// - A pane key (arrows, Home, End, Page Up and Down, Space, a letter or a
//   digit, without Ctrl, Alt or Meta; Space and letters also without Shift)
//   typed while no editable text has the focus and no sheet is shown, while
//   the window holds a pane and nothing (or the window itself, or a preview
//   view: a widget with the property "tarnwickPreview") has the focus,
//   goes to the active pane's list, which takes the focus
//   (FunctionKeyBar::focusActivePane). When the pane shows no list, its
//   grid is asked to take the focus and the key is put back 50 ms later,
//   to whatever has the focus then, and passes without a second redirect.
// - While any text field or text view has the focus, every other key is
//   its own.
// - Tab (without Ctrl, Alt, Meta or Caps Lock, no sheet shown) makes the
//   next side active, Shift+Tab the previous one, and the new active pane's
//   list takes the focus; the key goes no further.
// - Without any modifier but the keypad's: F7 opens the new-folder sheet; F8
//   moves the selection to the Trash and F3 shows it in Quick Look, each
//   only when there is a selection (else the key passes on). They run the
//   command table's actions.
// - The mouse's back and forward buttons, pressed anywhere in the window,
//   run the table's Back and Forward, once per press.
// - Everything else passes on unchanged; so does every key while the
//   watcher has no parent.
// - Main thread only; the state and the table outlive the watcher.
class CommanderKeyWatcher : public QWidget {
    Q_OBJECT
public:
    CommanderKeyWatcher(AppState& app, CommandTable& commands, QWidget* parent);
    ~CommanderKeyWatcher() override;

    // Set when a key was put back, cleared by the next key pressed in any
    // watcher's window: that key is not redirected again.
    static inline bool skipNextRedirect = false;
    // How long a key waits for the grid to take the focus.
    static constexpr int kPutBackMilliseconds = 50;

    // The key tests, on the key and its modifiers only.
    static bool isPaneKey(const QKeyEvent& event);
    // Whether the window holds a pane while nothing that takes keys has the
    // focus: no focus widget, the window itself, or one inside a preview.
    static bool needsPaneFocus(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Watches while in a window.
    void updateMonitor();
    // True when the key is taken (and goes no further).
    bool handle(QKeyEvent& key, QWidget& window);
    // True when the press is a back or forward button's (and goes no further).
    bool handleMouse(QObject* watched, const QMouseEvent& press);
    void putBack(const QKeyEvent& key, QWidget& window);

    AppState& app_;
    CommandTable& commands_;
    bool monitoring_ = false;
};

} // namespace tarnwick
