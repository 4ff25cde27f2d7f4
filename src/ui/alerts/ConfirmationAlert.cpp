/*
 * Puts a yes-or-no question in a message box, suspends until it finishes and reduces the outcome
 * to one bool; a box destroyed before it finished counts as no.
 */
#include "ui/alerts/ConfirmationAlert.h"

#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tarnwick::ConfirmationAlert {

QCoro::Task<bool> present(FileOps::ConfirmationQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(window);
    box->setIcon(question.critical ? QMessageBox::Critical : QMessageBox::Warning);
    box->setText(question.message);
    box->setInformativeText(question.informativeText);
    QPushButton* const confirm = box->addButton(question.confirmTitle, QMessageBox::AcceptRole);
    QPushButton* const cancel = box->addButton(question.cancelTitle.value_or(localized("Cancel")), QMessageBox::RejectRole);
    // Return follows the question's cancelIsDefault, while Escape goes to the cancelling button in
    // either case.
    box->setDefaultButton(question.cancelIsDefault ? cancel : confirm);
    box->setEscapeButton(cancel);
    QCoro::Task<bool> finishing = finishedWindowModal(*box);
    if (!co_await finishing)
        co_return false;
    // Tested against the confirming button, so a null clicked button gives false just as the
    // cancelling one does.
    const bool chosen = box->clickedButton() == confirm;
    box->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::ConfirmationAlert
