/*
 * Decides what a drop on a pane does and what the drag shows beforehand. A drop is either handed
 * to the transfer commands or, for plain files from another application, revealed in the pane.
 * After a reveal a timer polls the tab until it has finished loading, and only then is the list
 * focused and scrolled, since its rows are not there earlier. dropAction follows the same order of
 * cases as drop, so the two must change together.
 */
#include "ui/panes/PaneDrop.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/fileops/DragTypes.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/AppState.h"
#include "state/opening/RevealCommands.h"
#include "state/transfers/TransferCommands.h"
#include "ui/chrome/FunctionKeyBar.h"

#include <QApplication>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace tarnwick {
namespace {

QWidget* paneWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && FunctionKeyBar::hasVisiblePane(*window))
            return window;
    }
    return nullptr;
}

void focusPane(AppState& app, PaneSide side)
{
    QWidget* window = paneWindow();
    if (!window)
        return;
    // Focus is moved first because the table is then found as the window's focus widget. If
    // something other than a table has it, nothing is scrolled.
    FunctionKeyBar::focusActivePane(app, window);
    auto* table = qobject_cast<QTableView*>(window->focusWidget());
    TabModel* tab = app.pane(side).activeTab();
    if (!table || !tab || !table->model())
        return;
    const QSet<QUrl> selection = tab->selection();
    const DisplayRows& rows = tab->displayItems();
    // Rows are walked in display order, so the topmost selected one is found.
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!selection.contains(rows[row].url))
            continue;
        // The table's model can hold fewer rows than the tab's list; a row beyond its end is not
        // scrolled to.
        if (row < table->model()->rowCount())
            table->scrollTo(table->model()->index(int(row), 0));
        return;
    }
}

void check(QPointer<AppState> app, PaneSide side, int done)
{
    // With the state as its context, the timer does not fire once the state is gone. The first
    // check waits as well.
    QTimer::singleShot(PaneDrop::kFocusCheckMilliseconds, app, [app, side, done] {
        if (!app)
            return;
        TabModel* tab = app->pane(side).activeTab();
        if (tab && tab->isLoading()) {
            // The count runs from 0 to 39. At 39 the next would be 40, so a tab still loading
            // after about two seconds is left without focus.
            if (done + 1 < PaneDrop::kFocusChecks)
                check(app, side, done + 1);
            return;
        }
        focusPane(*app, side);
    });
}

// Several URLs under one private type, a line each, as text/uri-list has them.
QList<QUrl> entries(const QMimeData& data, QLatin1StringView type)
{
    QList<QUrl> urls;
    // Trimming removes the carriage return of a line ending. Blank lines give an invalid URL and
    // are skipped, as are relative ones.
    for (const QByteArray& line : data.data(type).split('\n')) {
        const QUrl url(QString::fromUtf8(line.trimmed()), QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            urls.append(url);
    }
    return urls;
}

} // namespace

void PaneDrop::focusAfterReveal(AppState& app, PaneSide side)
{
    check(&app, side, 0);
}

bool PaneDrop::drop(AppState& app, const QList<QUrl>& urls, const std::optional<QUrl>& into, PaneSide side,
                    const DropKeys& keys)
{
    app.setActiveSide(side);
    // Tested before the reveal, so another application's files dropped into an archive or a server
    // folder are transferred rather than shown.
    if (into && (ArchiveBrowser::split(*into) || ServerBrowser::serverLocation(*into)))
        return app.transfers().dropFiles(urls, *into, keys);
    const bool fileURLs = std::ranges::any_of(urls, &QUrl::isLocalFile);
    if (!keys.copyHeld && !keys.moveHeld && !keys.internal && fileURLs) {
        if (!app.revealing().reveal(urls, app.pane(side)))
            return false;
        if (QWidget* window = paneWindow()) {
            window->raise();
            window->activateWindow();
        }
        focusAfterReveal(app, side);
        return true;
    }
    if (!into) {
        systemBeep();
        return false;
    }
    return app.transfers().dropFiles(urls, *into, keys);
}

Qt::DropAction PaneDrop::dropAction(const QUrl& folder, const QMimeData& data, Qt::KeyboardModifiers modifiers)
{
    const bool copyHeld = modifiers & Qt::ControlModifier;
    const bool fromServer = data.hasFormat(DragTypes::serverEntry);
    if (const auto inside = ArchiveBrowser::split(folder)) {
        // The first part is the archive's own URL and its name decides: Docs.ZIP takes a copy,
        // docs.tar nothing.
        return inside->first.fileName().endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? Qt::CopyAction
                                                                                               : Qt::IgnoreAction;
    }
    if (ServerBrowser::serverLocation(folder))
        return fromServer && !copyHeld ? Qt::MoveAction : Qt::CopyAction;
    if (fromServer)
        return Qt::CopyAction;
    if (DragTypes::isInternal(data))
        return copyHeld ? Qt::CopyAction : Qt::MoveAction;
    // Another application's files are shown, not copied, unless a key asks.
    if (copyHeld)
        return Qt::CopyAction;
    // Ctrl has been answered already, so Ctrl and Shift together copy.
    return (modifiers & Qt::ShiftModifier) ? Qt::MoveAction : Qt::LinkAction;
}

QList<QUrl> PaneDrop::droppedURLs(const QMimeData& data)
{
    QList<QUrl> urls;
    std::ranges::copy_if(data.urls(), std::back_inserter(urls), &QUrl::isLocalFile);
    if (const QList<QUrl> archived = entries(data, DragTypes::archiveEntry); !archived.isEmpty())
        urls = archived;
    // Each kind found replaces the list instead of adding to it: server entries win over archive
    // entries, and those over local files.
    if (const QList<QUrl> remote = entries(data, DragTypes::serverEntry); !remote.isEmpty())
        urls = remote;
    return urls;
}

} // namespace tarnwick
