#include "ui/alerts/WarningAlert.h"

namespace tarnwick {

QMessageBox* showWarning(QWidget* window, const QString& message, const QString& details)
{
    auto* box = new QMessageBox(window ? window->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    // A file name in a message must not be read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setInformativeText(details);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
    return box;
}

} // namespace tarnwick
