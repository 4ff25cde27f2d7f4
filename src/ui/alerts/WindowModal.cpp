#include "ui/alerts/WindowModal.h"

#include "platform/files/NativePath.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

namespace tarnwick {

QCoro::Task<bool> finishedWindowModal(QDialog& dialog)
{
    // A promise rather than waiting on the signal itself: a signal of a
    // destroyed object never comes, and the operation would hang half-way.
    auto outcome = std::make_shared<QPromise<bool>>();
    outcome->start();
    const auto settle = [outcome](bool finished) {
        if (outcome->future().isFinished())
            return;
        outcome->addResult(finished);
        outcome->finish();
    };
    // Connected before the dialog shows, so no answer can slip past.
    QObject::connect(&dialog, &QDialog::finished, [settle] { settle(true); });
    QObject::connect(&dialog, &QObject::destroyed, [settle] { settle(false); });
    QFuture<bool> finishing = outcome->future();
    dialog.open();
    const bool finished = co_await finishing;
    co_return finished;
}

QCoro::Task<std::optional<QUrl>> chosenLocalItem(QPointer<QFileDialog> dialog)
{
    QCoro::Task<QList<QUrl>> choosing = chosenLocalItems(dialog);
    const QList<QUrl> chosen = co_await choosing;
    co_return chosen.isEmpty() ? std::nullopt : std::optional<QUrl>(chosen.front());
}

QCoro::Task<QList<QUrl>> chosenLocalItems(QPointer<QFileDialog> dialog)
{
    QCoro::Task<bool> finishing = finishedWindowModal(*dialog);
    // The answer comes from the event loop: the dialog may have gone with
    // its window between its finishing and this resuming.
    if (!co_await finishing || !dialog)
        co_return QList<QUrl>();
    QList<QUrl> chosen;
    if (dialog->result() == QDialog::Accepted)
        for (const QUrl& url : dialog->selectedUrls())
            if (url.isLocalFile())
                chosen.append(fileURL(localPath(url)));
    dialog->deleteLater();
    co_return chosen;
}

} // namespace tarnwick
