#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tarnwick {

// Opens `dialog` window-modal over its parent's window (QDialog::open) and
// resumes once it has finished: the caller's coroutine waits without a nested
// event loop, so the rest of the program runs on meanwhile. Answers false
// when the dialog was destroyed before it finished (its window closed under
// it): the caller must then not touch the dialog and answers as if stopped,
// rather than waiting for ever.
QCoro::Task<bool> finishedWindowModal(QDialog& dialog);

// Opens a file dialog made for the purpose as above and answers the local
// item chosen, or nothing when it was cancelled or closed with its window.
// The dialog is deleted afterwards.
QCoro::Task<std::optional<QUrl>> chosenLocalItem(QPointer<QFileDialog> dialog);
// The same for a dialog that takes several: every local item chosen, in
// order; none when cancelled or closed with its window.
QCoro::Task<QList<QUrl>> chosenLocalItems(QPointer<QFileDialog> dialog);

} // namespace tarnwick
