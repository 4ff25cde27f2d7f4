#pragma once

#include <QMainWindow>

namespace tarnwick {

// The application's one main window. For now an empty frame; the panes,
// sidebar and header are built into it by the application shell.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace tarnwick
