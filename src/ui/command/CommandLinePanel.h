#pragma once

#include <QTextCursor>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace tarnwick {

class AppState;
class CloseTabButton;
class CommandField;
class PanelResizeHandle;
class ProgressTrack;
class SheetButton;
class TabModel;

// The shell prompt docked under the panes: from the top, the resize
// handle, the output of the state's shell session (AppState::command) at
// the state's panel height, a divider and the input row (the folder's
// prompt, the field, while a line runs a spinner and Stop, after a
// non-zero end the exit badge, Clear and the close cross).
//
// Contract:
// - A submitted line (trimmed; a blank one does nothing) goes first into
//   the state's history (50 entries, newest first, once each) and the
//   settings are saved. A cd line moves the active tab to an existing
//   folder, or writes "cd: no such directory: " and the path; any other
//   line runs in the active tab's folder, and that tab reloads once the
//   session is idle again (looked at every 0.3 s, also after the panel is
//   gone).
// - Up and Down walk the history, Down past the newest brings back what was
//   typed before; edits while walking never change the history.
// - Dragging the handle sets the height to the height at the drag's start
//   minus its travel, within 90…600, at once; the settings are saved when
//   the drag ends.
// - The output view mirrors the session's output, appending only what is
//   new, and stays scrolled to its end. The field takes no input while a
//   line runs.
// - The input, history position and drag are the panel's own and end with
//   it; the session keeps output, status and a running line.
// Main thread.
class CommandLinePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 50;
    static constexpr double kLeastHeight = 90;
    static constexpr double kMostHeight = 600;

    explicit CommandLinePanel(AppState& app, QWidget* parent = nullptr);

    void submit();
    void stepHistory(bool up);

    CommandField& field() const { return *field_; }
    QPlainTextEdit& output() const { return *output_; }
    PanelResizeHandle& handle() const { return *handle_; }
    QLabel& prompt() const { return *prompt_; }
    QLabel& badge() const { return *badge_; }
    SheetButton& stopButton() const { return *stop_; }
    SheetButton& clearButton() const { return *clear_; }
    CloseTabButton& closeButton() const { return *close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TabModel* activeTab() const;
    void showPrompt();
    void showStatus();
    void showHeight();
    void applyTheme();
    void drag(double dy);
    void appendOutput(const QString& text);
    void cutOutput(qsizetype count);
    void resetOutput();
    void scrollToEnd();
    // Reloads `tab` once the session is idle.
    void reloadWhenIdle(TabModel& tab);

    AppState& app_;
    PanelResizeHandle* handle_;
    QPlainTextEdit* output_;
    QWidget* row_;
    QLabel* prompt_;
    CommandField* field_;
    ProgressTrack* spinner_;
    SheetButton* stop_;
    QLabel* badge_;
    SheetButton* clear_;
    CloseTabButton* close_;
    std::optional<int> historyIndex_;
    QString draft_;
    std::optional<double> dragStart_;
    bool refocus_ = false;
};

} // namespace tarnwick
