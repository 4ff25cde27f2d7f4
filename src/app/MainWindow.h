#pragma once

#include "state/AppState.h"
#include "ui/alerts/WidgetPrompter.h"

#include <QMainWindow>

namespace tarnwick {

// The application's one main window. For now an empty frame; the panes,
// sidebar and header are built into it by the application shell.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window shows and drives `state`, which outlives it; the state's
    // own commands ask their questions over this window while it lives.
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() const { return state_; }

    // Answers the questions of the file operations started from this window,
    // with dialogs window-modal over it: the prompter every operation's
    // context from here carries, and the state's while the window lives.
    FileOps::Prompter& prompter() { return prompter_; }

private:
    AppState& state_;
    WidgetPrompter prompter_{this};
};

} // namespace tarnwick
