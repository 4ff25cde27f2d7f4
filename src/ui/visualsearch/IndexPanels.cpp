/*
 * Asks one question with a file dialog and returns the chosen local files from a coroutine. The
 * kind of question shapes the dialog first, then come its texts and start folder, then the wait,
 * and only after that are the results read and the dialog released.
 */
#include "ui/visualsearch/IndexPanels.h"

#include "platform/files/NativePath.h"
#include "ui/alerts/WindowModal.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace tarnwick::IndexPanels {

QCoro::Task<QList<QUrl>> present(Question question, QWidget* window)
{
    using Kind = Question::Kind;
    // Held weakly: closing the window takes the panel with it.
    const QPointer<QFileDialog> dialog = new QFileDialog(window);
    // Comes first because the item views and the grid layout looked up below belong to Qt's own
    // widget dialog; a native one would not offer them.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    switch (question.kind) {
    case Kind::folders:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Qt's dialog takes one folder unless its views take several.
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    case Kind::files:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Kind::saveFile:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(question.suggestedName);
        break;
    }
    dialog->setLabelText(QFileDialog::Accept, question.confirmTitle);
    if (!question.startFolder.isEmpty())
        dialog->setDirectoryUrl(question.startFolder);
    if (question.message) {
        // If the layout is not a grid, the message is left out and the dialog still works.
        // Otherwise it gets a new row below the existing ones, across all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
            auto* message = new QLabel(*question.message, dialog);
            message->setObjectName(QStringLiteral("indexPanelMessage"));
            message->setWordWrap(true);
            grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    QCoro::Task<bool> finishing = finishedWindowModal(*dialog);
    // On this path the dialog may already be gone with its window, so nothing more is read from
    // it.
    if (!co_await finishing)
        co_return QList<QUrl>{};
    QList<QUrl> chosen;
    // A cancelled dialog leaves the list empty but still reaches the deletion below. Chosen URLs
    // that are not local are dropped.
    if (dialog->result() == QDialog::Accepted) {
        for (const QUrl& url : dialog->selectedUrls())
            if (url.isLocalFile())
                chosen << fileURL(localPath(url));
    }
    dialog->deleteLater();
    co_return chosen;
}

} // namespace tarnwick::IndexPanels
