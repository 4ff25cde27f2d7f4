#pragma once

#include "core/fileops/ApplicationQuestion.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

#include <optional>

// The chooser that asks which application opens the files. Window-modal over
// `window` (none: over the whole application), opened with open(), so its
// caller waits without a nested event loop.
namespace tarnwick::ApplicationChooser {

// A file dialog that shows and accepts one existing `*.desktop` file,
// starts in the question's folder and names its accepting button after the
// question. The entry chosen; none when cancelled or when the window closed
// under it.
QCoro::Task<std::optional<QUrl>> present(FileOps::ApplicationQuestion question, QWidget* window);

} // namespace tarnwick::ApplicationChooser
