#pragma once

#include "core/panes/PaneSide.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tarnwick {

class AppState;
class TabModel;

// What a file table of a pane puts around itself for its selection: the
// pane's focus flag for its cells (PaneFocusKey on the view) and, on every
// change of the shown tab's selection, whatever made it (a click, a key,
// the command agent), its pane made the active one and the state's
// selection follower told.
//
// Contract:
// - Setting a tab tells nothing; only later changes of its selection do.
// - tellFollower calls ViewHandlers::quickLookFollowHandler, when installed,
//   with the URLs of the tab's selectedItems (display order, no parent
//   row); every view that shows a selection calls it after each change.
// Main thread; lives as long as its view.
class ListSelectionChrome : public QObject {
    Q_OBJECT
public:
    ListSelectionChrome(AppState& app, PaneSide side, QWidget& view);

    void setTab(TabModel* tab);
    TabModel* tab() const { return tab_; }

    static void tellFollower(AppState& app, const TabModel& tab);

private:
    void selectionChanged();

    AppState& app_;
    const PaneSide side_;
    QPointer<TabModel> tab_;
    QMetaObject::Connection watch_;
};

} // namespace tarnwick
