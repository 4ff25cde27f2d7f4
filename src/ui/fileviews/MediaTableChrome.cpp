/*
 * Gathers what surrounds a pane's table: selection reporting, row shading and key handling, each
 * done by a helper that is given the current tab. Signals from the application state and the tab
 * lead to one method that rebuilds the whole shading description from current state, so no handler
 * has to track what changed. Changing the tab swaps the tab's connections and then rebuilds once.
 */
#include "ui/fileviews/MediaTableChrome.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "ui/filelist/ShadingView.h"
#include "ui/fileviews/ListSelectionChrome.h"
#include "ui/fileviews/SelectionKeys.h"

#include <QTableView>

namespace tarnwick {

// The selection chrome becomes a child of the table and goes with it. The shading reaches the
// table through a guarded pointer, so it gets null once the table is gone.
MediaTableChrome::MediaTableChrome(AppState& app, PaneSide side, QWidget& host, QTableView& table,
                                   std::shared_ptr<Clock> typingClock)
    : QObject(&host)
    , app_(app)
    , side_(side)
    , table_(&table)
    , selection_(new ListSelectionChrome(app, side, table))
    , shading_(new ShadingView(host, [table = QPointer<QTableView>(&table)] { return table.data(); }, this))
    , filterKeys_(app, side, std::move(typingClock))
{
    const auto shading = [this] { updateShading(); };
    connect(&app_, &AppState::activeSideChanged, this, shading);
    connect(&app_, &AppState::rowShadingChanged, this, shading);
    connect(&app_, &AppState::rowShadingStrengthChanged, this, shading);
}

MediaTableChrome::~MediaTableChrome()
{
    // QObject's own destructor would cut these connections only after this class's members are
    // destroyed; cutting them here keeps a late signal from running updateShading on dead members.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

void MediaTableChrome::setTab(TabModel* tab)
{
    selection_->setTab(tab);
    if (tab == tab_)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    tab_ = tab;
    if (tab) {
        const auto shading = [this] { updateShading(); };
        tabWatch_ = {
            connect(&tab->selectionState(), &TabSelection::selectionChanged, this, shading),
            connect(&tab->listing(), &TabListing::displayItemsChanged, this, shading),
            connect(&tab->listing(), &TabListing::dropHoverChanged, this, shading),
            connect(&tab->listing(), &TabListing::folderSizesChanged, this, shading),
        };
    }
    // Runs without a tab too, so the rows and selection of the previous one are not left drawn.
    updateShading();
}

bool MediaTableChrome::handleKey(const QKeyEvent& event)
{
    if (!tab_)
        return false;
    // The filter keys see the event only when SelectionKeys refused it, so one press is not
    // handled twice.
    return SelectionKeys::handle(app_, *tab_, side_, event) || filterKeys_.handle(event, *tab_);
}

void MediaTableChrome::open(const QList<QUrl>& urls)
{
    app_.setActiveSide(side_);
    app_.opening().openSelection(urls, false);
}

void MediaTableChrome::updateShading()
{
    RowShadingBackground background;
    if (tab_) {
        const TabModel& tab = *tab_;
        background.sizes = tab.shadingValues(app_.rowShading()).value_or(QList<qint64>());
        background.selectedRows = tab.selectedRows();
        if (const std::optional<QUrl> folder = tab.hoveredDropFolder()) {
            // The hovered folder is known by URL, while the shading needs a row number. If the
            // folder is not among the displayed rows, `dropRow` keeps its default.
            const DisplayRows& rows = tab.displayItems();
            for (qsizetype at = 0; at < rows.size(); ++at) {
                if (rows[at].url == *folder) {
                    background.dropRow = at;
                    break;
                }
            }
        }
        // The key mixes the tab's address, its folder and the row count: going from 10 to 11 rows
        // changes its input, a new selection does not.
        background.contentKey = qHashMulti(0, quintptr(tab_.data()), tab.url(), tab.displayItems().size());
    }
    background.focused = app_.activeSide() == side_;
    shading_->update(app_.rowShading(), app_.rowShadingStrength(), background);
}

} // namespace tarnwick
