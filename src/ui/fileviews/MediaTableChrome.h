#pragma once

#include "core/panes/PaneSide.h"
#include "platform/time/Clock.h"
#include "ui/fileviews/LiveFilterKeys.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QKeyEvent;
class QTableView;
class QWidget;

namespace tarnwick {

class AppState;
class ListSelectionChrome;
class ShadingView;
class TabModel;

// What a pane's declarative table (the file table, the media tables) puts
// around its QTableView: the look of a pane list (the row shading and the
// selection blocks of ShadingView behind the rows, in the `rowShading`
// mode, the folder row under a drag outlined), the selection chrome
// (ListSelectionChrome: the pane's focus for the cells, the pane made
// active and the follower told on every selection change), opening on a
// double click, and the keys: SelectionKeys first, then LiveFilterKeys.
//
// Contract:
// - `handleKey` is true when the key was taken; the table passes Space,
//   Return, Enter, Delete and Backspace it did not take on outward, and
//   keeps the others (the arrows) for itself.
// - `open` makes the side active, then OpeningCommands::openSelection with the
//   rows' URLs, not as a command; the parent row opens its folder.
// - The shading is brought up to date on every change of the tab's rows,
//   selection or drop hover, of the active side and of the shading
//   setting; `host` is the widget the table covers.
// Main thread; lives as the host's child.
class MediaTableChrome : public QObject {
    Q_OBJECT
public:
    MediaTableChrome(AppState& app, PaneSide side, QWidget& host, QTableView& table,
                     std::shared_ptr<Clock> typingClock = Clock::system());
    ~MediaTableChrome() override;

    void setTab(TabModel* tab);
    TabModel* tab() const { return tab_; }

    bool handleKey(const QKeyEvent& event);
    void open(const QList<QUrl>& urls);

    const LiveFilterKeys& filterKeys() const { return filterKeys_; }
    ShadingView& shading() const { return *shading_; }

private:
    void updateShading();

    AppState& app_;
    const PaneSide side_;
    QPointer<TabModel> tab_;
    QPointer<QTableView> table_;
    ListSelectionChrome* selection_;
    ShadingView* shading_;
    LiveFilterKeys filterKeys_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
