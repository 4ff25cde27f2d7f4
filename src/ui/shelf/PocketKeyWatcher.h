#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tarnwick {

// The pocket row's E and D keys: an invisible widget behind the row that,
// while the pointer rests on a pocket, empties that pocket when E or D is
// pressed and keeps the key from everything else.
//
// Contract:
// - It watches the application's key presses while it is shown in a window;
//   each (re)showing installs its filter anew, so it runs before the window's
//   other key watchers (the last installed filter runs first).
// - A key is looked at once, at its first receiver in its window (the focus
//   widget, else the window). When `hovered` names a pocket and the key is
//   the clear key, `onClear` runs with that pocket and the key goes no
//   further, also when the pocket was empty. Everything else passes on.
// - It takes no room and no click.
// Main thread.
class PocketKeyWatcher : public QWidget {
    Q_OBJECT
public:
    using Hovered = std::function<std::optional<int>()>;
    using Clear = std::function<void(int)>;

    PocketKeyWatcher(Hovered hovered, Clear onClear, QWidget* parent = nullptr);
    ~PocketKeyWatcher() override;

    bool isWatching() const { return watching_; }

    // E or D as typed (any case, Caps Lock allowed), without Shift, Ctrl,
    // Alt, Meta or the keypad, while the focus widget of `window` (if any)
    // is no text.
    static bool pocketClearKey(const QKeyEvent& key, const QWidget* window);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(bool on);

    Hovered hovered_;
    Clear onClear_;
    bool watching_ = false;
};

} // namespace tarnwick
