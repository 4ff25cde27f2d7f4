#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/TabModel.h"
#include "ui/filelist/FileListLayout.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

class AppState;
class FileListPages;

// The table file list of one pane: it shows a tab's rows in one of the
// four layouts through its cache of pages, and makes its pane the active
// one when the user selects in it.
//
// Contract:
// - The list reads its tab, the application state, the theme and the cut
//   mark, and hands each page the snapshot of them (FileListState); every
//   change signal of what the snapshot holds asks for one new snapshot,
//   handed over at the next turn of the event loop, however many signals
//   came in between. A change of tab, layout, icon size or visibility is
//   handed over at once.
// - An invisible list keeps its pages and their state but takes no input.
// - After every change of its tab's selection while it is visible, the
//   list makes its side the active one and tells the application state's
//   quick-look follow handler the selected rows' URLs, the parent row left
//   out.
// - It hands its rows' cells the pane's focus flag and the list's scale
//   (PaneFocusKey, ListScaleKey) through ViewEnvironment.
// - Main thread only; the tab is held weakly.
class FileListView : public QWidget {
    Q_OBJECT
public:
    FileListView(AppState& app, PaneSide side, QWidget* parent = nullptr);
    ~FileListView() override;

    // What the list shows; a change shows the new snapshot at once.
    void setList(TabModel* tab, FileListLayout layout, double iconSize, bool visible);

    TabModel* tab() const { return tab_; }
    FileListLayout layout() const { return layout_; }
    bool listVisible() const { return visible_; }
    FileListPages& pages() const { return *pages_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchTab();
    void scheduleRender();
    void render();
    void selectionDidChange();

    AppState& app_;
    const PaneSide side_;
    FileListPages* pages_;
    QPointer<TabModel> tab_;
    FileListLayout layout_ = FileListLayout::files;
    double iconSize_ = 16;
    bool visible_ = true;
    bool renderPending_ = false;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
