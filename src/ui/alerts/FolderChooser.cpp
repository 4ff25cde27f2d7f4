#include "ui/alerts/FolderChooser.h"

#include "ui/alerts/WindowModal.h"

#include <QFileDialog>
#include <QPointer>

namespace tarnwick::FolderChooser {

QCoro::Task<std::optional<QUrl>> present(FileOps::FolderQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the chooser with it.
    const QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, question.confirmTitle);
    dialog->setDirectoryUrl(question.startFolder);
    QCoro::Task<std::optional<QUrl>> choosing = chosenLocalItem(dialog);
    const std::optional<QUrl> chosen = co_await choosing;
    co_return chosen;
}

} // namespace tarnwick::FolderChooser
