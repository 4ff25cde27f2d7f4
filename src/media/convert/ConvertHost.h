#pragma once

#include "core/fileops/FolderQuestion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class TabModel;
class ToolTab;

// What the convert tool starts from, handed in by whoever shows it: the
// application's panes through three questions, the tool tab that hosts it
// (none in a sheet), the action that closes it and the folder chooser. The answers are asked
// again on every use, as the panes change while the tool is open.
struct ConvertHost {
    // The selection of the active pane's current tab.
    std::function<QList<QUrl>()> activeSelection;
    // The current tab of the active pane, and of the other one.
    std::function<TabModel*()> activeTab;
    std::function<TabModel*()> otherPaneTab;
    QPointer<ToolTab> tool;
    std::function<void()> dismiss;
    // Asks for a folder (the views' FolderChooser); none when cancelled.
    std::function<QCoro::Task<std::optional<QUrl>>(FileOps::FolderQuestion)> chooseFolder;
};

} // namespace tarnwick
