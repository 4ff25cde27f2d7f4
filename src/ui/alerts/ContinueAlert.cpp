/*
 * Reports a failed item in a message box and suspends until the user decides whether the rest goes
 * on; a box destroyed before it finished counts as a stop.
 */
#include "ui/alerts/ContinueAlert.h"

#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tarnwick::ContinueAlert {

QCoro::Task<bool> present(QString text, QWidget* window)
{
    // Held weakly: closing the window takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(localized("Operation failed"));
    box->setInformativeText(text);
    QPushButton* const goOn = box->addButton(localized("Continue"), QMessageBox::AcceptRole);
    QPushButton* const stop = box->addButton(localized("Stop"), QMessageBox::RejectRole);
    // Return goes on with the operation and Escape ends it, so the two keys give opposite answers.
    box->setDefaultButton(goOn);
    box->setEscapeButton(stop);
    QCoro::Task<bool> finishing = finishedWindowModal(*box);
    if (!co_await finishing)
        co_return false;
    const bool chosen = box->clickedButton() == goOn;
    box->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::ContinueAlert
