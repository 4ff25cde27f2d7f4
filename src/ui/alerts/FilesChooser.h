#pragma once

#include "core/fileops/FilesQuestion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>
#include <QWidget>

// The chooser that asks which files a tool takes. Window-modal over
// `window` (none: over the whole application), opened with open(), so its
// caller waits without a nested event loop.
namespace tarnwick::FilesChooser {

// A file dialog of existing files, several at once, or of one picture or
// one file, pictures only when asked, starting in the question's folder, its accepting button named
// after the question and its message shown. The local files chosen, in the dialog's
// order; none when cancelled or when the window closed under it.
QCoro::Task<QList<QUrl>> present(FileOps::FilesQuestion question, QWidget* window);

} // namespace tarnwick::FilesChooser
