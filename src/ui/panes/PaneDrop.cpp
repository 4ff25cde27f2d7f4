#include "ui/panes/PaneDrop.h"

#include "core/files/ArchiveSplit.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/AppState.h"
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
    FunctionKeyBar::focusActivePane(app, window);
    auto* table = qobject_cast<QTableView*>(window->focusWidget());
    TabModel* tab = app.pane(side).activeTab();
    if (!table || !tab || !table->model())
        return;
    const QSet<QUrl> selection = tab->selection();
    const DisplayRows& rows = tab->displayItems();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (!selection.contains(rows[row].url))
            continue;
        if (row < table->model()->rowCount())
            table->scrollTo(table->model()->index(int(row), 0));
        return;
    }
}

void check(QPointer<AppState> app, PaneSide side, int done)
{
    QTimer::singleShot(PaneDrop::kFocusCheckMilliseconds, app, [app, side, done] {
        if (!app)
            return;
        TabModel* tab = app->pane(side).activeTab();
        if (tab && tab->isLoading()) {
            if (done + 1 < PaneDrop::kFocusChecks)
                check(app, side, done + 1);
            return;
        }
        focusPane(*app, side);
    });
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
    if (into && (ArchiveBrowser::split(*into) || ServerBrowser::serverLocation(*into)))
        return app.dropFiles(urls, *into, keys);
    const bool fileURLs = std::ranges::any_of(urls, &QUrl::isLocalFile);
    if (!keys.copyHeld && !keys.moveHeld && !keys.internal && fileURLs) {
        if (!app.reveal(urls, app.pane(side)))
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
    return app.dropFiles(urls, *into, keys);
}

} // namespace tarnwick
