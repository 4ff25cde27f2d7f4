/*
 * Turns a question about files into a configured file dialog, suspends until it finishes and
 * returns the accepted local files as URLs. An empty list stands for cancelling, for a dialog
 * destroyed early and for a selection without a local file.
 */
#include "ui/alerts/FilesChooser.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>

namespace tarnwick::FilesChooser {

QCoro::Task<QList<QUrl>> present(FileOps::FilesQuestion question, QWidget* window)
{
    // Held weakly: closing the window takes the chooser with it.
    const QPointer<QFileDialog> dialog = new QFileDialog(window);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(question.onePicture || question.oneFile ? QFileDialog::ExistingFile
                                                                : QFileDialog::ExistingFiles);
    // Qt lists bare suffixes, so png and jpg become "Images (*.png *.jpg)"; which ones appear
    // depends on the image plugins present.
    if (question.onePicture || question.pictures) {
        QStringList patterns;
        for (const QByteArray& suffix : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
        dialog->setNameFilter(localized(QStringLiteral("Images")) + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    // Has to follow the picture filter: setNameFilters replaces it, so the question's own filters
    // win when both are given.
    if (!question.nameFilters.isEmpty())
        dialog->setNameFilters(question.nameFilters);
    dialog->setLabelText(QFileDialog::Accept, question.confirmTitle);
    dialog->setDirectoryUrl(question.startFolder);
    // A desktop's dialog shows no message of its own: it is the title.
    if (question.message)
        dialog->setWindowTitle(*question.message);
    QCoro::Task<bool> finishing = finishedWindowModal(*dialog);
    if (!co_await finishing)
        co_return {};
    // Stays empty unless the dialog was accepted; URLs that are not local are dropped one by one,
    // keeping the others.
    QList<QUrl> chosen;
    if (dialog->result() == QDialog::Accepted)
        for (const QUrl& url : dialog->selectedUrls())
            if (url.isLocalFile())
                chosen.append(fileURL(localPath(url)));
    dialog->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::FilesChooser
