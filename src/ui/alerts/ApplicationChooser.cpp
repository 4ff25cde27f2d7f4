#include "ui/alerts/ApplicationChooser.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QFileDialog>
#include <QPointer>

namespace tarnwick::ApplicationChooser {

QCoro::Task<std::optional<QUrl>> present(FileOps::ApplicationQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the chooser with it.
    const QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(localized("Applications (*.desktop)"));
    dialog->setLabelText(QFileDialog::Accept, question.confirmTitle);
    dialog->setDirectoryUrl(question.startFolder);
    QCoro::Task<bool> finishing = finishedWindowModal(*dialog);
    if (!co_await finishing)
        co_return std::nullopt;
    std::optional<QUrl> chosen;
    const QList<QUrl> urls = dialog->selectedUrls();
    if (dialog->result() == QDialog::Accepted && !urls.isEmpty() && urls.front().isLocalFile())
        chosen = fileURL(localPath(urls.front()));
    dialog->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::ApplicationChooser
