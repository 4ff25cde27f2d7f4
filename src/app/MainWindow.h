#pragma once

#include "ui/alerts/WidgetPrompter.h"

#include <QMainWindow>

namespace tarnwick {

// The application's one main window. For now an empty frame; the panes,
// sidebar and header are built into it by the application shell.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Answers the questions of the file operations started from this window,
    // with dialogs window-modal over it: the prompter every operation's
    // context from here carries.
    FileOps::Prompter& prompter() { return prompter_; }

private:
    WidgetPrompter prompter_{this};
};

} // namespace tarnwick
