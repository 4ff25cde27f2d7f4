#include "ui/alerts/ContinueAlert.h"

#include "platform/text/Localization.h"

#include <QMessageBox>
#include <QPushButton>

namespace tarnwick::ContinueAlert {

bool present(const QString& text)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(localized("Operation failed"));
    box.setInformativeText(text);
    QPushButton* const goOn = box.addButton(localized("Continue"), QMessageBox::AcceptRole);
    QPushButton* const stop = box.addButton(localized("Stop"), QMessageBox::RejectRole);
    box.setDefaultButton(goOn);
    box.setEscapeButton(stop);
    box.exec();
    return box.clickedButton() == goOn;
}

} // namespace tarnwick::ContinueAlert
