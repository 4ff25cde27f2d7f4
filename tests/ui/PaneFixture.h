#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/FolderStateFixture.h"

#include <QCoreApplication>
#include <QWidget>

namespace tarnwick::test {

// An application state over real temporary folders, with a top-level
// widget to put the views under test in, shown offscreen.
class PaneWidgetTest : public FolderStateTest {
protected:
    // The active tab of a side, listing `folder` (made under the temporary
    // folder) with the named entries selected.
    TabModel& list(PaneSide side, const QString& folder, const QStringList& selected = {})
    {
        TabModel& tab = *state().pane(side).activeTab();
        show(tab, folder, selected);
        settle();
        return tab;
    }

    // Delivers listings and the renders and repaints they asked for.
    static void settle()
    {
        deliverListings();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Shows the window at the size.
    void showWindow(int width, int height)
    {
        window.resize(width, height);
        window.show();
        settle();
    }

    QWidget window;
};

} // namespace tarnwick::test
