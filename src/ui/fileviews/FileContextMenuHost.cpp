/*
 * Turns context presses into menus for one pane's list. An application-wide filter narrows each
 * press by type, button and position, and finds the table and row under it. The selection is
 * settled before its URLs are read, so the menu concerns just what ends up selected. Background
 * and server menus are presented at once. The file menu waits in a coroutine for facts gathered on
 * the work pool, and appears only if no newer click has raised the counter.
 */
#include "ui/fileviews/FileContextMenuHost.h"

#include "core/files/ServerLocation.h"
#include "core/panes/TabModel.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/menus/ThemedMenu.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick {
namespace {

bool holds(const QWidget& widget, QPoint global)
{
    return widget.rect().contains(widget.mapFromGlobal(global));
}

// Overwrites `found` at each hit instead of stopping, so a table nested in another replaces it,
// and a later sibling replaces an earlier one.
void walk(QWidget& widget, QPoint global, QTableView*& found)
{
    if (widget.isHidden())
        return;
    if (auto* table = qobject_cast<QTableView*>(&widget); table && holds(*table, global))
        found = table;
    for (QObject* child : widget.children()) {
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow())
            walk(*inner, global, found);
    }
}

} // namespace

FileContextMenuHost::FileContextMenuHost(AppState& app, PaneSide side, QWidget& area, TabSource tab,
                                         ThemedMenu& menu, FileContextMenu::Environment environment)
    : QObject(&area), app_(app), side_(side), area_(&area), tab_(std::move(tab)), menu_(menu),
      environment_(std::move(environment))
{
    qApp->installEventFilter(this);
}

FileContextMenuHost::~FileContextMenuHost()
{
    qApp->removeEventFilter(this);
}

bool FileContextMenuHost::isContextPress(const QMouseEvent& press)
{
    // On macOS Qt reports the Control key as MetaModifier by default, so the second case is a
    // Control-click there.
    return press.button() == Qt::RightButton
           || (press.button() == Qt::LeftButton && (press.modifiers() & Qt::MetaModifier));
}

QTableView* FileContextMenuHost::tableView(QPoint global, QWidget& root)
{
    QTableView* found = nullptr;
    walk(root, global, found);
    return found;
}

bool FileContextMenuHost::eventFilter(QObject* watched, QEvent* event)
{
    // Ordinary clicks cost a type test and a button test.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    // An application filter also sees events sent to objects that are no widgets, such as the
    // native window's QWindow; the cast leaves those out.
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!isContextPress(*press) || !receiver)
        return false;
    return handleContextClick(*receiver, press->globalPosition().toPoint());
}

bool FileContextMenuHost::handleContextClick(QWidget& receiver, QPoint global)
{
    TabModel* tab = tab_ ? tab_() : nullptr;
    // A dialog or popup lying over the area is a window of its own, so the window test refuses its
    // presses even where the point falls inside the rectangle.
    if (!area_ || !tab || !area_->isVisible() || receiver.window() != area_->window() || !holds(*area_, global))
        return false;
    QTableView* table = tableView(global, *area_);
    if (!table)
        return false;
    // The header keeps its own clicks, and so do the scroll bars.
    if (QHeaderView* header = table->horizontalHeader(); header && header->isVisible() && holds(*header, global))
        return false;
    if (!holds(*table->viewport(), global))
        return false;
    // Below the last row indexAt gives an invalid index, whose row is -1; that becomes "no row",
    // which clears the selection.
    const int row = table->indexAt(table->viewport()->mapFromGlobal(global)).row();
    open(*tab, row >= 0 ? std::optional<qsizetype>(row) : std::nullopt, global);
    return true;
}

void FileContextMenuHost::open(TabModel& tab, std::optional<qsizetype> row, QPoint global)
{
    if (!area_)
        return;
    app_.setActiveSide(side_);
    const DisplayRows& rows = tab.displayItems();
    if (!row || *row < 0 || *row >= rows.size()) {
        tab.setSelection({});
    } else if (const FileItem& item = rows[*row]; !item.isParentLink && !tab.selection().contains(item.url)) {
        tab.setSelection({item.url});
    }
    QList<QUrl> urls;
    for (const FileItem& item : tab.selectedItems())
        urls.append(item.url);

    QWidget* window = area_->window();
    const QPoint point = window->mapFromGlobal(global);
    // Background and server menus take a ticket too. If a file click holds ticket 5 and a click on
    // empty space makes the counter 6, the facts of 5 arrive to find 6 and are dropped.
    const quint64 ticket = ++clicks_;
    if (urls.isEmpty())
        menu_.present(FileContextMenu::backgroundMenu(app_, tab, window), window, point);
    else if (ServerBrowser::serverLocation(tab.url()))
        menu_.present(FileContextMenu::serverItemMenu(app_, urls), window, point);
    else
        presentItemMenu(this, &tab, urls, window, point, ticket);
}

QCoro::Task<> FileContextMenuHost::presentItemMenu(QPointer<FileContextMenuHost> host, QPointer<TabModel> tab,
                                                   QList<QUrl> urls, QPointer<QWidget> window, QPoint point,
                                                   quint64 ticket)
{
    // The worker gets copies of the URLs, rows and environment, so it never touches the tab or the
    // host, which may change or go meanwhile.
    auto gathering = QtConcurrent::run(
        &workPool(), [urls, rows = tab->displayItems(), environment = host->environment_] {
            return FileContextMenu::gather(urls, rows, environment);
        });
    const FileContextMenu::Facts facts = co_await gathering;
    // Static with guarded pointers because the host can be destroyed during the wait; `host` has
    // to be tested before its counter is read.
    if (!host || !tab || !window || host->clicks_ != ticket)
        co_return;
    host->menu_.present(FileContextMenu::itemMenu(host->app_, *tab, urls, facts, window), window, point);
}

} // namespace tarnwick
