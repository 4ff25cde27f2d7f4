#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace tarnwick {

// The editor's plain-text view: everything Qt's own does (typing, undo,
// selection, wrapping at the visible width), plus Ctrl+S for `onSave`.
//
// Contract: Ctrl+S with no other modifier, while this view has the focus,
// runs `onSave` when set and is consumed either way, so a window shortcut
// on the same keys never acts for it; with Shift (or any other modifier) it
// is left to the rest of the window. Main thread.
class CodeTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeTextView(QWidget* parent = nullptr);

    std::function<void()> onSave;

    // The monospaced faces the text is shown in (12 points).
    static const QFont& regularFont();
    static const QFont& boldFont();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool isSave(const QKeyEvent& key);
};

} // namespace tarnwick
