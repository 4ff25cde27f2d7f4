#include "ui/alerts/DeleteConfirmation.h"

#include "platform/text/Localization.h"

#include <QMessageBox>
#include <QPushButton>

namespace tarnwick::DeleteConfirmation {

bool present(const FileOps::DeletionQuestion& question)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setText(question.message);
    box.setInformativeText(question.informativeText);
    QPushButton* const remove = box.addButton(localized("Delete"), QMessageBox::DestructiveRole);
    QPushButton* const cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace tarnwick::DeleteConfirmation
