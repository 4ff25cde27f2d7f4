#pragma once

#include "core/fileops/FolderQuestion.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

// The folder a tool page's folder button asks for, to save its results in.
namespace tarnwick::DeckSaveFolder {

// Asks for a folder over a window; none when cancelled (FolderChooser::present
// is the program's).
using Choose = std::function<QCoro::Task<std::optional<QUrl>>(FileOps::FolderQuestion, QWidget*)>;

// The question: confirmed by "Save Here" (localised), opened in the folder
// chosen before, else in the folder that holds `first`, else nowhere.
FileOps::FolderQuestion question(const std::optional<QUrl>& chosen, const std::optional<QUrl>& first);

} // namespace tarnwick::DeckSaveFolder
