#pragma once

#include <QPointer>

namespace tarnwick {

class TabModel;

// A tool shown in a tab in place of a folder listing; the tab that hosts it
// holds it. Only what the panes read of it lives here so far.
class ToolTab {
public:
    // The folder tab of the pane that the tool tab was opened on top of;
    // none once that tab is gone.
    QPointer<TabModel> hostTab;
};

} // namespace tarnwick
