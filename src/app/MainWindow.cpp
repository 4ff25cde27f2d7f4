#include "app/MainWindow.h"

#include "platform/text/Localization.h"

namespace tarnwick {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(localized("Tarnwick"));
    resize(1280, 800);
}

} // namespace tarnwick
