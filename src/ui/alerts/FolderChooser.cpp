#include "ui/alerts/FolderChooser.h"

#include "ui/alerts/WindowModal.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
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
    if (question.message) {
        // Qt's own dialog lays its parts out in a grid: the message goes
        // under them. A desktop's dialog shows it as its title.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
            auto* message = new QLabel(*question.message, dialog);
            message->setObjectName(QStringLiteral("folderQuestionMessage"));
            message->setWordWrap(true);
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            dialog->setWindowTitle(*question.message);
        }
    }
    QCoro::Task<std::optional<QUrl>> choosing = chosenLocalItem(dialog);
    const std::optional<QUrl> chosen = co_await choosing;
    co_return chosen;
}

} // namespace tarnwick::FolderChooser
