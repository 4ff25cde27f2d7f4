#pragma once

#include "core/fileops/FolderQuestion.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

#include <optional>

// The chooser that asks which folder an operation writes into. Window-modal
// over `window` (none: over the whole application), opened with open(), so
// its caller waits without a nested event loop.
namespace tarnwick::FolderChooser {

// A file dialog that shows and accepts folders only, lets the user make a
// new folder, starts in the question's folder, names its accepting button
// after the question and shows its message. The folder chosen; none when cancelled or when
// the window closed under it.
QCoro::Task<std::optional<QUrl>> present(FileOps::FolderQuestion question, QWidget* window);

} // namespace tarnwick::FolderChooser
