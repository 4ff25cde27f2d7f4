#pragma once

#include "core/panes/PaneSide.h"
#include "ui/fileviews/FileContextMenu.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QTableView;

namespace tarnwick {

class AppState;
class TabModel;
class ThemedMenu;

// The file menus of the table rows of one pane's list area: a context
// click (a right press, or a left press with Meta) on a row of a table
// inside the area makes the pane active, settles the selection the way a
// file manager does and opens the file menu, or the folder-background menu
// when nothing is left selected.
//
// Contract:
// - The host is an application event filter for as long as it lives; it
//   acts only on context presses inside its area's rectangle in its area's
//   window, on a visible table there (the innermost one when tables nest)
//   and off its column header; it takes those presses, so the table never
//   sees them. Every other event, plain left presses included, passes.
// - The row under the press is an index into the tab's displayItems: an
//   unselected row becomes the selection alone, a selected one or the
//   parent row keeps it, a press below the rows clears it.
// - The file menu opens once the items' facts have been gathered off the
//   main thread; a context click that comes meanwhile, or a host, tab or
//   window gone by then, drops the menu of the earlier one.
// - Main thread; `tab` is asked at each click for the tab the list shows.
class FileContextMenuHost : public QObject {
    Q_OBJECT
public:
    using TabSource = std::function<TabModel*()>;

    FileContextMenuHost(AppState& app, PaneSide side, QWidget& area, TabSource tab, ThemedMenu& menu,
                        FileContextMenu::Environment environment = FileContextMenu::Environment::system());
    ~FileContextMenuHost() override;

    // Settles the selection for a context click at the screen point
    // `global` on the item at `row` of the tab's displayItems (none: empty
    // space) and opens the menu for what is then selected, as a click on a
    // table row does; for views that find their own items, like the icon
    // grid.
    void open(TabModel& tab, std::optional<qsizetype> row, QPoint global);

    // A right press, or a left press with Meta.
    static bool isContextPress(const QMouseEvent& press);

    // The last visible table, in a depth-first walk from `root` that skips
    // hidden widgets with all they hold, whose rectangle holds the screen
    // point `global`; none when there is none.
    static QTableView* tableView(QPoint global, QWidget& root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleContextClick(QWidget& receiver, QPoint global);
    static QCoro::Task<> presentItemMenu(QPointer<FileContextMenuHost> host, QPointer<TabModel> tab,
                                         QList<QUrl> urls, QPointer<QWidget> window, QPoint point, quint64 ticket);

    AppState& app_;
    const PaneSide side_;
    QPointer<QWidget> area_;
    TabSource tab_;
    ThemedMenu& menu_;
    FileContextMenu::Environment environment_;
    // Counts the clicks, so a menu whose facts come late can tell it is stale.
    quint64 clicks_ = 0;
};

} // namespace tarnwick
