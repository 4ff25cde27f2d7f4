/*
 * Runs the owner's callback, which must not be empty, before the close event hides the window
 * without deleting it.
 */
#include "ui/preview/ClosingPanel.h"

#include <QCloseEvent>

namespace tarnwick {

ClosingPanel::ClosingPanel(Qt::WindowFlags flags, std::function<void()> closing)
    : QWidget(nullptr, flags), closing_(std::move(closing))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ClosingPanel::closeEvent(QCloseEvent* event)
{
    closing_();
    QWidget::closeEvent(event);
}

} // namespace tarnwick
