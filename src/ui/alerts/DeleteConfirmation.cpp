/*
 * Asks for consent to a deletion in a message box, suspends until it finishes and answers true for
 * one outcome alone, a click on the deleting button.
 */
#include "ui/alerts/DeleteConfirmation.h"

#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tarnwick::DeleteConfirmation {

QCoro::Task<bool> present(FileOps::DeletionQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(window);
    box->setIcon(QMessageBox::Critical);
    box->setText(question.message);
    box->setInformativeText(question.informativeText);
    QPushButton* const remove = box->addButton(localized("Delete"), QMessageBox::DestructiveRole);
    QPushButton* const cancel = box->addButton(localized("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QCoro::Task<bool> finishing = finishedWindowModal(*box);
    if (!co_await finishing)
        co_return false;
    // Escape clicks the cancelling button and so compares unequal here; a box destroyed with its
    // window has already answered false above.
    const bool chosen = box->clickedButton() == remove;
    box->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::DeleteConfirmation
