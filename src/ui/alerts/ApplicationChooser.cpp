/*
 * Sets up a file dialog for picking one application entry and passes on what chosenLocalItem
 * answers for it.
 */
#include "ui/alerts/ApplicationChooser.h"

#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QFileDialog>
#include <QPointer>

namespace tarnwick::ApplicationChooser {

// `question` is taken by value, so the coroutine has its own copy even when the caller's is gone
// before the user answers.
QCoro::Task<std::optional<QUrl>> present(FileOps::ApplicationQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the chooser with it.
    const QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(localized("Applications (*.desktop)"));
    dialog->setLabelText(QFileDialog::Accept, question.confirmTitle);
    dialog->setDirectoryUrl(question.startFolder);
    QCoro::Task<std::optional<QUrl>> choosing = chosenLocalItem(dialog);
    const std::optional<QUrl> chosen = co_await choosing;
    co_return chosen;
}

} // namespace tarnwick::ApplicationChooser
