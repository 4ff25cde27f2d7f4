#include "ui/alerts/WindowModal.h"

#include <QCoro/QCoroSignal>

namespace tarnwick {

QCoro::Task<int> finishedWindowModal(QDialog& dialog)
{
    // Waiting starts before the dialog shows, so no answer can slip past it.
    QCoro::Task<int> finishing = qCoro(&dialog, &QDialog::finished);
    dialog.open();
    const int result = co_await finishing;
    co_return result;
}

} // namespace tarnwick
