/*
 * Builds a message box from a question's list of choices, suspends until it finishes and turns the
 * pressed button back into its index in that list.
 */
#include "ui/alerts/ChoiceAlert.h"

#include "ui/alerts/WindowModal.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tarnwick::ChoiceAlert {

QCoro::Task<int> present(FileOps::ChoiceQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(window);
    box->setIcon(QMessageBox::Warning);
    box->setText(question.message);
    box->setInformativeText(question.informativeText);
    QList<QPushButton*> buttons;
    // Buttons are appended in the order of the choices, so a position in this list is also the
    // choice's index. The cancel test comes first: a choice that is both cancel and destructive
    // gets RejectRole.
    for (int index = 0; index < question.choices.size(); ++index)
        buttons.append(box->addButton(question.choices[index], index == question.cancel ? QMessageBox::RejectRole
                                                               : index == question.destructive
                                                                   ? QMessageBox::DestructiveRole
                                                                   : QMessageBox::AcceptRole));
    if (question.cancel >= 0 && question.cancel < buttons.size()) {
        box->setEscapeButton(buttons[question.cancel]);
        box->setDefaultButton(buttons[question.cancel]);
    }
    QCoro::Task<bool> finishing = finishedWindowModal(*box);
    if (!co_await finishing)
        co_return question.cancel;
    const int chosen = int(buttons.indexOf(box->clickedButton()));
    box->deleteLater();
    // indexOf gives -1 when no listed button was clicked; with cancel at 2 the answer is then 2.
    co_return chosen < 0 ? question.cancel : chosen;
}

} // namespace tarnwick::ChoiceAlert
