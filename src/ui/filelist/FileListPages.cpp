/*
 * Keeps a controller with its table for each tab and layout, and decides which one is on screen.
 * An update finds or builds the page, marks it as the most recent, hands it the snapshot, swaps it
 * in if another was showing, refreshes the shading and last evicts from the old end. The column
 * memory and the shading view are shared by the pages and find the table on screen through a
 * callback that reads current_, so the memory has to exist before the first swap.
 */
#include "ui/filelist/FileListPages.h"

#include "state/AppState.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/ShadingView.h"
#include "ui/filelist/TableColumnMemory.h"
#include "ui/notifications/AppNotifier.h"

#include <QApplication>

namespace tarnwick {

size_t qHash(const FileListPages::Key& key, size_t seed)
{
    return qHashMulti(seed, key.tab, key.layout);
}

FileListPages::FileListPages(QWidget* parent) : QWidget(parent) {}

FileListPages::~FileListPages()
{
    // The helpers' callbacks read current_, so they are deleted here; left to the QWidget
    // destructor, they would outlive the members they read.
    delete shading_;
    delete memory_;
    qDeleteAll(pages_);
}

void FileListPages::update(AppState& app, TabModel& tab, PaneSide side, FileListLayout layout,
                           const FileListState& state)
{
    if (!memory_) {
        memory_ = new TableColumnMemory(
            *this, [this]() -> QTableView* { return current_ ? current_->table() : nullptr; }, app.d(), this);
    }
    if (!shading_)
        shading_ = new ShadingView(*this, [this]() -> QTableView* { return current_ ? current_->table() : nullptr; }, this);
    const Key key{state.tabID, layout};
    FileListController* page = pages_.value(key);
    if (!page) {
        page = new FileListController(app.d(), this);
        FileListTableView& table = page->makeTable();
        // A page's table lives in the host, hidden until it is swapped in.
        table.setParent(this);
        table.setGeometry(rect());
        table.hide();
        pages_.insert(key, page);
    }
    // Removing before appending keeps a key in the list once, so its length matches the number of
    // cached pages.
    recent_.removeAll(key);
    recent_.append(key);
    setListVisible(state.visible);
    // This comes before the swap, which reads the page's layout and shows its table.
    page->update(app, tab, side, layout, state);
    if (current_ != page)
        swap(*page);
    updateShading(app, tab, layout, state);
    // With a ninth key the first is taken and its page deleted. The key on screen was just
    // appended, so it is last and out of reach.
    while (recent_.size() > kMostPages) {
        delete pages_.take(recent_.takeFirst());
    }
}

void FileListPages::swap(FileListController& next)
{
    FileListController* previous = current_;
    const bool hadFocus = previous && hasFocus(*previous);
    if (previous && previous->layout() == next.layout())
        next.adoptColumnWidths(*previous->table());
    FileListTableView* table = next.table();
    // The new table is shown and given the focus before the old one hides; hiding a focused widget
    // makes Qt pass the focus along to another.
    table->show();
    if (hadFocus)
        table->setFocus();
    // Set before the memory gets its name, so that its callback already answers with the new
    // table.
    current_ = &next;
    memory_->setTableName(next.layout()->rawValue());
    if (!previous)
        return;
    previous->table()->hide();
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(window() == this ? nullptr : window());
}

void FileListPages::updateShading(const AppState& app, const TabModel& tab, FileListLayout layout,
                                  const FileListState& state)
{
    const RowShading mode = app.rowShading();
    RowShadingBackground background;
    background.sizes = tab.shadingValues(mode).value_or(QList<qint64>());
    background.selectedRows = tab.selectedRows();
    if (const std::optional<QUrl> folder = tab.hoveredDropFolder()) {
        // A folder that is not among the rows gives an empty list, and dropRow keeps its default.
        const std::vector<qsizetype> rows = current_->rowIndexes({*folder});
        if (!rows.empty())
            background.dropRow = rows.front();
    }
    background.focused = state.focused;
    background.contentKey = qHashMulti(0, state.tabID, state.folder, state.items.size(), layout, state.visible);
    shading_->update(mode, app.rowShadingStrength(), background);
}

bool FileListPages::hasFocus(const FileListController& page) const
{
    const FileListTableView* table = page.table();
    // The window's focus widget is remembered even while the window is inactive, so a swap in the
    // background keeps the focus too. An editor inside the table does not count.
    const QWidget* focused = table->window()->focusWidget();
    return table->window() != table && (focused == table || focused == table->viewport());
}

void FileListPages::setListVisible(bool visible)
{
    // isHidden tells of this widget's own state; isVisible would also be false whenever an
    // ancestor is hidden.
    if (visible == !isHidden())
        return;
    if (visible) {
        show();
        return;
    }
    if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    hide();
}

void FileListPages::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Hidden tables are resized too, as no layout manages them and a later swap only shows them.
    for (FileListController* page : std::as_const(pages_))
        page->table()->setGeometry(rect());
}

} // namespace tarnwick
