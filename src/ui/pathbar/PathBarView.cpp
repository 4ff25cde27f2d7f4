/*
 * Splits the width of a pane's strip between the path part and the filter field, and keeps both in
 * step with one tab. Changes that affect the layout end in relayout(), which places and shows the
 * children. Crumb data takes a longer way: askFacts() has it read on the disk pool and hands it to
 * the crumb row only if no newer question was asked since. The revealed state is the bar's own and
 * works beside the setting and the typed filter.
 */
#include "ui/pathbar/PathBarView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/DiskQuestions.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/pathbar/PaneFilterField.h"
#include "ui/pathbar/PathBarMetrics.h"
#include "ui/pathbar/PathCrumbRow.h"
#include "ui/pathbar/VirtualListingRow.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr int kVirtualPadding = 4;

bool hasFolderRows(const TabModel& tab)
{
    const DisplayRows& rows = tab.displayItems();
    return std::any_of(rows.begin(), rows.end(),
                       [](const FileItem& item) { return item.isDirectory && !item.isPackage; });
}

} // namespace

PathBarView::PathBarView(AppState& app, QWidget* parent) : PathBarView(app, ThemedMenu::shared(), parent) {}

PathBarView::PathBarView(AppState& app, ThemedMenu& menu, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , crumbs_(new PathCrumbRow(app, menu, this))
    , virtual_(new VirtualListingRow(
          [this] {
              if (tab_ && tab_->virtualTitle()) {
                  tab_->setVirtualTitle(std::nullopt);
                  tab_->reload();
              }
          },
          this))
    // Made before the bar hears of search-focus requests, so that a field
    // already shown takes the request before the bar reveals a hidden one.
    , filter_(new PaneFilterField(app, this))
{
    setFixedHeight(kHeight);
    filter_->setOnExit([this] { setRevealed(false); });
    filter_->hide();
    virtual_->hide();
    connect(&app_.bars(), &WindowBars::searchFocusRequestChanged, this, [this] { searchFocusRequested(); });
    connect(&app_.bars(), &WindowBars::showPaneFilterChanged, this, [this] { relayout(); });
}

PathBarView::~PathBarView()
{
    // The lambdas use members that die before QObject's destructor would drop the connections, so
    // these are cut while the bar is still whole.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

TabModel* PathBarView::tab() const { return tab_; }

void PathBarView::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    filter_->setTab(tab);
    // Set afresh for the new tab, or its first filter change would be judged against the state of
    // the old one.
    filterTyped_ = tab_ && !tab_->filter().isEmpty();
    watchTab();
    askFacts();
    refreshListing();
    relayout();
}

QUrl PathBarView::displayURL() const
{
    if (!tab_)
        return {};
    return tab_->crumbTrail().value_or(tab_->url());
}

void PathBarView::watchTab()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!tab_)
        return;
    TabModel* tab = tab_;
    tabWatch_ = {
        connect(tab, &TabModel::urlChanged, this, [this] { askFacts(); }),
        connect(&tab->history(), &TabHistory::crumbTrailChanged, this, [this] { askFacts(); }),
        connect(tab, &TabModel::virtualTitleChanged, this,
                [this] {
                    refreshListing();
                    relayout();
                }),
        connect(&tab->listing(), &TabListing::itemsChanged, this, [this] { refreshListing(); }),
        connect(&tab->listing(), &TabListing::displayItemsChanged, this, [this] { refreshListing(); }),
        connect(&tab->displayOptions(), &TabDisplayOptions::filterChanged, this,
                [this] {
                    const bool typed = tab_ && !tab_->filter().isEmpty();
                    // Only the step from typed to empty takes the reveal back; a field just
                    // revealed with nothing typed stays open.
                    if (filterTyped_ && !typed)
                        revealed_ = false;
                    filterTyped_ = typed;
                    relayout();
                }),
    };
}

void PathBarView::askFacts()
{
    if (!tab_)
        return;
    // Each question takes the next number: if 4 and 5 are under way and 5 answers first, 4 no
    // longer equals factsAsked_ when it comes and is dropped.
    const quint64 ticket = ++factsAsked_;
    // Copied on this thread before asking, so that the worker never touches the tab.
    const QUrl location = displayURL();
    const QUrl folder = tab_->url();
    DiskQuestions::ask<int, CrumbFacts>(
        {0}, [location, folder](const int&) { return CrumbFacts::read(location, folder); }, this,
        [this, ticket](const QHash<int, CrumbFacts>& answers, bool) {
            // A later location's question may answer first; only the last counts.
            if (ticket != factsAsked_ || !answers.contains(0))
                return;
            facts_ = answers.value(0);
            hasFacts_ = true;
            crumbs_->setFacts(facts_, tab_);
            relayout();
        });
}

void PathBarView::refreshListing()
{
    if (!tab_)
        return;
    crumbs_->setSubfoldersAvailable(hasFolderRows(*tab_));
    if (tab_->virtualTitle())
        virtual_->setListing(*tab_->virtualTitle(), tab_->items().size());
}

bool PathBarView::showsFilter() const
{
    return PathBarMetrics::showsFilter(width(), app_.bars().showPaneFilter(), revealed_,
                                       tab_ && !tab_->filter().isEmpty());
}

double PathBarView::pathWidth() const
{
    const double budget = PathBarMetrics::pathBudget(width(), showsFilter());
    if (tab_ && tab_->virtualTitle())
        return budget;
    // Before the first facts there are no titles, and the natural width is 30 + 22 + 4 = 56.
    return std::min(budget, PathBarMetrics::naturalWidth(facts_.titles, facts_.current));
}

void PathBarView::setRevealed(bool revealed)
{
    if (revealed == revealed_)
        return;
    revealed_ = revealed;
    relayout();
}

void PathBarView::searchFocusRequested()
{
    // A field that the setting already shows takes the request itself; only a hidden one needs
    // revealing.
    if (app_.bars().showPaneFilter() && !narrow_)
        return;
    if (app_.bars().showFontManager() || !tab_ || app_.pane(app_.activeSide()).activeTab() != tab_)
        return;
    setRevealed(true);
}

void PathBarView::relayout()
{
    const double width = this->width();
    narrow_ = width < PathBarMetrics::kFilterFrom;
    const bool virtualListing = tab_ && tab_->virtualTitle();
    const int path = int(std::floor(pathWidth()));
    crumbs_->setVisible(!virtualListing);
    virtual_->setVisible(virtualListing);
    if (virtualListing)
        virtual_->setGeometry(kVirtualPadding, 0, std::max(0, path - 2 * kVirtualPadding), kHeight);
    else
        crumbs_->setGeometry(0, 0, path, kHeight);

    const bool shown = showsFilter();
    if (shown) {
        // In a bar of 600 with crumbs naturally 200 wide, the path gets min(450, 200) = 200, and
        // the field starts at 208 and takes the remaining 392.
        const int left = path + int(PathBarMetrics::kSpacing);
        filter_->setGeometry(left, (kHeight - PaneFilterField::kHeight) / 2, std::max(0, int(width) - left),
                             PaneFilterField::kHeight);
        // Set before setVisible(), as the field reads the flag in its show event. It is true just
        // for a revealed field that the setting would not show by itself, so that a field merely
        // standing in the bar does not grab the focus.
        filter_->setFocusOnAppear(revealed_ && (!app_.bars().showPaneFilter() || narrow_));
    }
    filter_->setVisible(shown);
}

void PathBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PathBarView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Crumb widths come from font metrics, so a new font can change the path's share even at the
    // same bar width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        relayout();
}

} // namespace tarnwick
