#pragma once

#include "state/AppState.h"
#include "ui/alerts/WidgetPrompter.h"

#include <QMainWindow>

namespace tarnwick {

class PaneSplit;

// The application's one main window: for now the panes side by side; the
// sidebar, header and strips are built around them by the application
// shell.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The size the window opens at the first time, and the least its
    // content may be made.
    static constexpr QSize kDefaultSize{1280, 780};
    static constexpr QSize kMinimumContent{900, 520};

    // The window shows and drives `state`, which outlives it; the state's
    // own commands ask their questions over this window while it lives.
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() const { return state_; }
    PaneSplit& panes() const { return *panes_; }

    // Answers the questions of the file operations started from this window,
    // with dialogs window-modal over it: the prompter every operation's
    // context from here carries, and the state's while the window lives.
    FileOps::Prompter& prompter() { return prompter_; }

private:
    // The window's font and tint from the current theme.
    void applyTheme();

    AppState& state_;
    WidgetPrompter prompter_{this};
    PaneSplit* panes_;
};

} // namespace tarnwick
