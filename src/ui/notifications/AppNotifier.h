#pragma once

#include "core/panes/PaneSide.h"

#include <QObject>

class QTableView;
class QWidget;

namespace tarnwick {

// The app-wide announcements views make to other views they do not know,
// one signal per announcement. Lives on the main thread.
class AppNotifier : public QObject {
    Q_OBJECT
public:
    static AppNotifier& shared();

Q_SIGNALS:
    // A file list showed another of its cached pages, so whoever draws
    // behind the list or remembers its columns finds its table anew. The
    // window of the list, none when it is in no window.
    void fileListPagesDidSwap(QWidget* window);
    // The keyboard is handed to the pane of that side, which shows no table
    // list: the icon grid of that side takes the focus.
    void fileGridViewFocusRequest(PaneSide side);
    // A navigation key (Qt::Key: an arrow, Home, End, Page Up or Down)
    // pressed where the list cannot see it, such as the preview panel: the
    // icon grid of the active side moves its cursor, extending the
    // selection with `shift`.
    void fileGridViewNavigate(int key, bool shift);
    // A list rebuilt the columns of its table, so whoever remembers the
    // table's column widths gives them back.
    void tableColumnsChanged(QTableView* table);
    // The lit pane's frame (LitPaneFrame) changed, so whatever draws the
    // focus light apart from the window body draws it again.
    void glassFocusLightChanged();
};

} // namespace tarnwick
