#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

namespace tarnwick {

// Opens `dialog` window-modal over its parent's window (QDialog::open) and
// resumes with its result code once it has finished: the caller's coroutine
// waits without a nested event loop, so the rest of the program runs on
// meanwhile. A dialog destroyed before it finishes (its window closed under
// it) never resumes its caller.
QCoro::Task<int> finishedWindowModal(QDialog& dialog);

} // namespace tarnwick
