/*
 * Builds the frameless window, has WindowCorners attend to it, and ties two shortcuts, which the
 * window owns as their parent, to its own close and minimise slots.
 */
#include "ui/chrome/FrameWindow.h"

#include "ui/chrome/WindowCorners.h"

#include <QShortcut>

namespace tarnwick {

FrameWindow::FrameWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), corners_(new WindowCorners(*this))
{
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* minimize = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    connect(minimize, &QShortcut::activated, this, &QWidget::showMinimized);
}

} // namespace tarnwick
