#include "app/MainWindow.h"

#include "platform/text/Localization.h"

namespace tarnwick {

MainWindow::MainWindow(AppState& state, QWidget* parent) : QMainWindow(parent), state_(state)
{
    setWindowTitle(localized("Tarnwick"));
    resize(1280, 800);
    state_.setPrompter(&prompter_);
}

MainWindow::~MainWindow()
{
    state_.setPrompter(nullptr);
}

} // namespace tarnwick
