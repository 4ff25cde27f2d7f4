/*
 * Shows one pane as a stack of sibling widgets on a rounded card and keeps them in step with
 * PaneModel and its active tab. Model, theme and tab signals end in refresh(), which reads the
 * whole state again and hands each layer its tab or none, so no signal has to carry what changed.
 * Geometry is apart from that: placeCard() lays out the card and its stacking order on a resize, a
 * new padding, or when the path bar or work copy bar comes or goes. Layers made on demand copy the
 * content rectangle from a layer that is already placed. The work copy bar depends on a disk
 * answer that arrives later and is checked against the folder asked for last.
 */
#include "ui/panes/PaneView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DiskQuestions.h"
#include "remote/workcopies/WorkCopyStore.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/chrome/PaneMarker.h"
#include "ui/filelist/FileListView.h"
#include "ui/fileviews/FileContextMenuHost.h"
#include "ui/fileviews/FileGridView.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/panes/CertificatePrompts.h"
#include "ui/panes/PaneClickDetector.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/panes/PaneFrame.h"
#include "ui/panes/PaneHeader.h"
#include "ui/panes/PaneToolView.h"
#include "ui/panes/PanePageView.h"
#include "ui/panes/WorkCopyBar.h"
#include "ui/preview/PreviewSplitView.h"
#include "ui/strips/StripButton.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// The card's fill: the pane colour, or the pane's glass on glass themes.
class PaneCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved at paint time, so a theme change needs no more than update() on
        // the card.
        const QColor fill = Theme::resolved().glass ? Theme::glassColor(GlassSurface::pane).resolve()
                                                    : Theme::pane().resolve();
        const double radius = PaneFrame::cornerRadius();
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(card, fill);
    }
};

} // namespace

// card_ has to be built before the layers that take it as parent. Siblings made later lie above
// earlier ones, which puts the tool view over the lists and the empty state; placeCard() raises
// the layers that must stay on top of that.
PaneView::PaneView(AppState& app, PaneSide side, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , side_(side)
    , card_(new PaneCard(this))
    , header_(new PaneHeader(app, side, card_))
    , fileList_(new FileListView(app, side, card_))
    , grid_(new FileGridView(app, side, card_))
    , table_(new FileTableView(app, side, FileTableKind::files, card_))
    , previewSplit_(new PreviewSplitView(app, side, card_))
    , emptyState_(new PaneEmptyState(card_))
    , frame_(new PaneFrame(card_))
    , marker_(new PaneMarker(side, this))
    , toolView_(new PaneToolView(app, app.pane(side), side, [this] { pane().setTool(std::nullopt); }, card_))
    , trustButton_(new StripButton(QStringLiteral("Trust This Certificate…"), [this] { trustCertificate(); }, card_))
{
    // The marker is made after the card and would otherwise cover it.
    marker_->lower();
    clicks_ = new PaneClickDetector(*this, [this] { clickActivation(); });
    // The file menus of the list's rows, whichever tab it shows.
    new FileContextMenuHost(app, side, *fileList_, [this] { return fileList_->tab(); }, ThemedMenu::shared());
    // A click that reaches the card's content is the pane's own tap.
    qApp->installEventFilter(this);

    PaneModel& model = pane();
    const auto refreshing = [this] { refresh(); };
    connect(&model, &PaneModel::tabsChanged, this, refreshing);
    // The page and tool belong to the tab being left, so they are closed first. Closing them
    // changes nothing when neither was open, hence the explicit refresh for the new tab.
    connect(&model, &PaneModel::activeIndexChanged, this, [this] {
        closePageAndTool();
        refresh();
    });
    connect(&model, &PaneModel::viewModeChanged, this, refreshing);
    connect(&model, &PaneModel::toolChanged, this, refreshing);
    connect(&model, &PaneModel::pageChanged, this, refreshing);
    connect(&model, &PaneModel::rowIconSizeChanged, this, refreshing);
    connect(&model, &PaneModel::gridIconSizeChanged, this, refreshing);
    connect(&app_, &AppState::activeSideChanged, this, refreshing);
    // The sidebar only alters the default padding, so the card is placed again without a full
    // refresh.
    connect(&app_.sidebar(), &SidebarLayout::showSidebarChanged, this, [this] { placeCard(); });
    connect(&app_.workCopies(), &WorkCopyStore::copiesChanged, this, [this] { placeWorkCopyBar(); });
    // The card and frame only need repainting, but the header's glass tint is computed in
    // refreshHeader(), so a theme change takes a full refresh too.
    const auto restyle = [this] {
        emptyState_->restyle();
        card_->update();
        frame_->update();
        refresh();
    };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    refresh();
}

// Connections with this object as context would be dropped only by the QObject base destructor,
// after the members here are gone. The tab's connections and the application filter are therefore
// removed first.
PaneView::~PaneView()
{
    qApp->removeEventFilter(this);
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

PaneModel& PaneView::pane() const { return app_.pane(side_); }

std::optional<FileListLayout> PaneView::layoutFor(ViewMode mode)
{
    switch (mode) {
    case ViewMode::list: return FileListLayout::files;
    case ViewMode::images: return FileListLayout::images;
    case ViewMode::video: return FileListLayout::video;
    case ViewMode::slides: return FileListLayout::slides;
    case ViewMode::icons:
    case ViewMode::preview: return std::nullopt;
    }
    // Each case returns and there is no default, so a compiler that checks switches can point out
    // a newly added mode.
    Q_UNREACHABLE();
}

std::optional<FileTableKind> PaneView::mediaKindFor(ViewMode mode)
{
    switch (mode) {
    case ViewMode::images: return FileTableKind::images;
    case ViewMode::video: return FileTableKind::video;
    case ViewMode::slides: return FileTableKind::slides;
    case ViewMode::list:
    case ViewMode::icons:
    case ViewMode::preview: return std::nullopt;
    }
    Q_UNREACHABLE();
}

void PaneView::setEdges(const std::optional<QMargins>& edges)
{
    if (edges == edges_)
        return;
    edges_ = edges;
    placeCard();
}

// QMargins takes left, top, right, bottom. With the sidebar shown, a pane of 800 by 600 gets a
// card at x 2, y 0 that is 792 wide and 594 high; without it the card starts at x 6 and is 788
// wide.
QMargins PaneView::edges() const
{
    return edges_.value_or(QMargins(app_.sidebar().showSidebar() ? 2 : 6, 0, 6, 6));
}

// Only the flag and the marker change here; refresh() then hides the layers, drops the page and
// work copy bar, and brings them back when the pane is shown again.
void PaneView::setPaneHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    marker_->setMarkerHidden(hidden);
    refresh();
}

// Works from the current state alone, so it may run at any time and repeatedly. Setters it calls
// see the same values again on most runs, and the costly parts (disk question, building views) are
// guarded in their own methods.
void PaneView::refresh()
{
    PaneModel& model = pane();
    TabModel* tab = model.activeTab();
    // activeTab_ is a QPointer and turns null when its tab is destroyed, so a new tab at the same
    // address still counts as a change and gets its own connections.
    if (tab != activeTab_) {
        activeTab_ = tab;
        watchActiveTab();
    }
    if (!tab)
        return;
    const std::shared_ptr<ToolTab>& tool = tab->toolTab();
    // A tool tab has no folder of its own to list, so the lists keep its host tab while it is in
    // front; without a host they get the tool tab itself.
    TabModel* listed = tool && tool->hostTab() ? tool->hostTab() : tab;
    const std::optional<FileListLayout> modeLayout = layoutFor(model.viewMode());
    // Remembered for modes without a list layout: going from images to icons leaves the hidden
    // list in the images layout.
    if (modeLayout)
        lastListLayout_ = *modeLayout;
    // At most one of the list layers is visible. In list mode with the declarative tables enabled,
    // fileList_ is hidden, table_ gets the tab and mediaKind is none; in images mode table_ gets
    // no tab and the media table of kind images is shown instead.
    const bool visible = modeLayout && !tool && !hidden_ && !model.tool();
    const bool declarative = visible && FileTableView::enabled(app_.d());
    const bool fileTable = declarative && model.viewMode() == ViewMode::list;
    const std::optional<FileTableKind> mediaKind =
        declarative ? mediaKindFor(model.viewMode()) : std::nullopt;
    fileList_->setList(listed, lastListLayout_, model.rowIconSize(), visible && !declarative);
    table_->setTab(fileTable ? listed : nullptr, model.rowIconSize());
    table_->setVisible(fileTable);
    showMediaTable(mediaKind, listed, model.rowIconSize());
    const bool icons = model.viewMode() == ViewMode::icons && !tool && !hidden_ && !model.tool();
    grid_->setTab(icons ? listed : nullptr, model.gridIconSize());
    grid_->setVisible(icons);
    const bool preview = model.viewMode() == ViewMode::preview && !tool && !hidden_ && !model.tool();
    previewSplit_->setTab(preview ? listed : nullptr, model.rowIconSize());
    previewSplit_->setVisible(preview);
    // The page is settled before the tool tabs, and is withheld while a tool tab is in front, so
    // the two never compete for the same place.
    showPage(tool ? std::nullopt : model.page());
    toolView_->setTool(model.tool());
    toolView_->setVisible(model.tool() && !hidden_);
    showToolTabs(tab);
    refreshHeader(*tab);
    showWorkCopyBar(tool ? nullptr : tab);
    emptyState_->setContent(PaneEmptyState::contentFor(model, *tab));
    // Uses `visible` rather than the list's own visibility, so the button also appears over the
    // declarative tables.
    trustButton_->setVisible(visible && tab->certificateAnchor().has_value());
    frame_->setActive(app_.activeSide() == side_);
}

// A table's kind is given at construction, so another kind means another widget. From images to
// video, the old table is emptied, hidden and deleted later, and a new one is made; with the kind
// unchanged the same table just gets the tab and icon size again.
void PaneView::showMediaTable(std::optional<FileTableKind> kind, TabModel* tab, double iconSize)
{
    if (mediaTable_ && (!kind || mediaTable_->model().kind() != *kind)) {
        mediaTable_->setTab(nullptr, iconSize);
        mediaTable_->hide();
        // Deletion waits for the event loop, because the change may have been set off from within
        // the table's own event handling.
        mediaTable_->deleteLater();
        mediaTable_ = nullptr;
    }
    if (!kind)
        return;
    if (!mediaTable_) {
        mediaTable_ = new FileTableView(app_, side_, *kind, card_);
        // A new child starts on top of its siblings, where it would cover the empty state.
        mediaTable_->stackUnder(emptyState_);
        // placeCard() does not run just because a table was made, so the place is taken from a
        // layer that already has it.
        mediaTable_->setGeometry(table_->geometry());
    }
    mediaTable_->setTab(tab, iconSize);
    mediaTable_->show();
}

void PaneView::showPage(const std::optional<PanePage>& page)
{
    // Hiding the pane drops the page view but leaves the model's page alone, so showing the pane
    // again builds a fresh view of it.
    if (!page || hidden_) {
        if (pageView_) {
            pageView_->hide();
            pageView_->deleteLater();
            pageView_ = nullptr;
        }
        return;
    }
    if (pageView_) {
        pageView_->setPage(*page);
        return;
    }
    pageView_ = new PanePageView(app_, *page, [this] { closePageAndTool(); }, card_);
    pageView_->setGeometry(table_->geometry());
    pageView_->show();
    // The new page view lies on top of everything on the card, so the header and the frame have to
    // go back above it.
    header_->raise();
    frame_->raise();
}

void PaneView::refreshHeader(TabModel& tab)
{
    const PaneModel& model = pane();
    const bool toolTab = tab.toolTab() != nullptr;
    const bool icons = model.viewMode() == ViewMode::icons;
    const bool glass = Theme::resolved().glass;
    QColor tint = Theme::pane().resolve();
    // The factor scales the alpha the pane colour already has: an opaque colour ends at 0.2 on
    // glass and 0.45 otherwise, while one at 0.5 ends at 0.1 or 0.225.
    tint.setAlphaF(float(tint.alphaF() * (glass ? 0.2 : 0.45)));
    const bool clear = !icons && !model.tool() && !model.page() && !toolTab;
    header_->setSurface(scrollEdgeGlass(clear, icons || toolTab, tint));
    // Setting the path tab can make the path bar appear or vanish, which changes the header's
    // height and so where the content starts. Comparing before and after avoids a layout on each
    // refresh.
    const bool hadPathBar = header_->showsPathBar();
    header_->setPathTab(toolTab ? nullptr : &tab);
    if (hadPathBar != header_->showsPathBar())
        placeCard();
}

// Runs on each refresh but asks the disk only when the tab or folder differs from the last
// question. No tab or a hidden pane gives an empty folder, which takes the bar away and asks
// nothing.
void PaneView::showWorkCopyBar(TabModel* tab)
{
    const QUrl folder = tab && !hidden_ ? tab->url() : QUrl();
    if (tab == barTab_ && folder == barAskedFor_)
        return;
    barTab_ = tab;
    barAskedFor_ = folder;
    // The previous folder's answer must not place a bar for the new one, so it is dropped and the
    // old bar goes until the new answer is in.
    barFolder_.reset();
    placeWorkCopyBar();
    if (folder.isEmpty())
        return;
    DiskQuestions::ask<QUrl, QString>(
        {folder}, [](const QUrl& url) { return resolvedPath(url); }, this,
        [this, folder](const QHash<QUrl, QString>& answers, bool) {
            // If the tab moves from folder A to folder B before A is answered, barAskedFor_ is B
            // by then and A's answer is ignored.
            if (folder != barAskedFor_ || !answers.contains(folder))
                return;
            barFolder_ = answers.value(folder);
            placeWorkCopyBar();
        });
}

// Called when a question starts, when its answer arrives and when the tracked copies change. It
// can run before an answer is known, in which case there is no copy and no bar.
void PaneView::placeWorkCopyBar()
{
    const std::optional<WorkCopy> copy =
        barTab_ && barFolder_ ? app_.workCopies().copyHolding(*barFolder_) : std::nullopt;
    const bool had = workCopyBar_ != nullptr;
    // A bar is tied to its tab and its copy's local folder. If either differs it is replaced;
    // other changes to the copy, such as a new sync time, go through setCopy() and keep the bar
    // with its running work.
    if (workCopyBar_ && (!copy || &workCopyBar_->tab() != barTab_ || workCopyBar_->copy().local != copy->local)) {
        workCopyBar_->hide();
        workCopyBar_->deleteLater();
        workCopyBar_ = nullptr;
    }
    if (copy && workCopyBar_) {
        workCopyBar_->setCopy(*copy);
    } else if (copy) {
        workCopyBar_ = new WorkCopyBar(app_, *copy, *barTab_, card_);
        workCopyBar_->show();
    }
    // Covers a bar that came, went or was replaced; without one before or after, the layout is
    // left alone.
    if (had || workCopyBar_)
        placeCard();
}

void PaneView::watchActiveTab()
{
    // The old tab may live on in the background, and its signals must no longer refresh this pane.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!activeTab_)
        return;
    TabModel* tab = activeTab_;
    const auto refreshing = [this] { refresh(); };
    tabWatch_ = {
        connect(tab, &TabModel::urlChanged, this, [this] { closePageAndTool(); }),
        connect(tab, &TabModel::toolTabChanged, this, refreshing),
        connect(&tab->listing(), &TabListing::errorTextChanged, this, refreshing),
        connect(&tab->listing(), &TabListing::certificateAnchorChanged, this, refreshing),
        connect(&tab->listing(), &TabListing::isLoadingChanged, this, refreshing),
        connect(&tab->listing(), &TabListing::displayItemsChanged, this, refreshing),
        connect(&tab->displayOptions(), &TabDisplayOptions::filterChanged, this, refreshing),
        connect(&tab->displayOptions(), &TabDisplayOptions::mediaFilterChanged, this, refreshing),
    };
}

// The map's keys are non-const pointers; the cast only serves the lookup and the tab is not
// changed through it.
ToolTabView* PaneView::toolTabView(const TabModel* tab) const
{
    const auto found = toolTabViews_.find(const_cast<TabModel*>(tab));
    return found == toolTabViews_.end() ? nullptr : found->second.data();
}

// Works in three passes: drop views whose tab or tool is gone, make views for new tool tabs, then
// show the active one. A view that is merely not active is hidden and never deleted here, which
// keeps its tool running.
void PaneView::showToolTabs(TabModel* active)
{
    const QList<TabModel*>& tabs = pane().tabs();
    for (auto entry = toolTabViews_.begin(); entry != toolTabViews_.end();) {
        ToolTabView* view = entry->second;
        TabModel* tab = entry->first;
        // The order of the tests matters: the key may point to a destroyed tab, so it is
        // dereferenced only after it was found among the pane's tabs. A tab that now holds a
        // different tool fails the last test and gets a new view below.
        const bool kept = view && tabs.contains(tab) && tab->toolTab() && tab->toolTab().get() == view->tool();
        if (kept) {
            ++entry;
            continue;
        }
        // A page may be the very one whose action closed its tab.
        if (view) {
            view->hide();
            view->deleteLater();
        }
        entry = toolTabViews_.erase(entry);
    }
    bool added = false;
    for (TabModel* tab : tabs) {
        if (!tab->toolTab() || toolTabViews_.contains(tab))
            continue;
        auto* view = new ToolTabView(app_, *tab, card_);
        // Placed like the tool view, since no layout follows just because a tab was added.
        view->setGeometry(toolView_->geometry());
        view->hide();
        toolTabViews_[tab] = view;
        added = true;
    }
    for (const auto& [tab, view] : toolTabViews_) {
        const bool shown = !hidden_ && tab == active;
        if (shown && !view->isVisible()) {
            view->show();
            view->raise();
            added = true;
        } else if (!shown && view->isVisible()) {
            view->hide();
        }
    }
    // A made or raised view lies over the header and frame, so they are lifted again, but only
    // when the stacking really changed.
    if (added) {
        header_->raise();
        frame_->raise();
    }
}

// Each setter can signal a change that runs refresh() before the next line, so this must not be
// called from within refresh().
void PaneView::closePageAndTool()
{
    pane().setPage(std::nullopt);
    pane().setTool(std::nullopt);
}

void PaneView::trustCertificate()
{
    TabModel* tab = pane().activeTab();
    // The anchor is read again at the click, as the listing may have changed since the button was
    // shown.
    if (!tab || !tab->certificateAnchor())
        return;
    const QUrl file = *tab->certificateAnchor();
    if (const std::optional<ServerDisk> server = ServerDisk::load(file))
        CertificatePrompts::trust(&app_, *server, file, tab, window());
}

void PaneView::clickActivation()
{
    if (hidden_ || app_.sheet())
        return;
    app_.setActiveSide(side_);
}

// Installed on the application, so it sees the events of all its objects and must filter cheaply.
// It only observes: each path returns false, and the click still reaches its widget.
bool PaneView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease || hidden_)
        return false;
    const auto* release = static_cast<QMouseEvent*>(event);
    // Mouse events also pass through window objects that are not widgets; the cast gives null for
    // them and they are skipped.
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (release->button() != Qt::LeftButton || !receiver || !card_->isVisible()
        || (receiver != card_ && !card_->isAncestorOf(receiver)))
        return false;
    // The widget that was pressed receives the release even when the pointer has left it, so the
    // position is checked as well: a drag from the card that ends elsewhere does not count as a
    // click.
    if (card_->rect().contains(card_->mapFromGlobal(release->globalPosition().toPoint())))
        app_.setActiveSide(side_);
    return false;
}

// Sets the geometry of all layers and then the stacking order. With a header 70 high and a work
// copy bar 44 high, the content starts at 70 + 44 + 8 = 122; the minimums keep that start within a
// card too short for it.
void PaneView::placeCard()
{
    marker_->setGeometry(rect());
    marker_->lower();
    card_->setGeometry(rect().marginsRemoved(edges()));
    const QRect inside = card_->rect();
    const int top = std::min(inside.height(), PaneHeader::heightFor(header_->showsPathBar()));
    header_->setGeometry(inside.x(), inside.y(), inside.width(), top);
    int contentTop = top;
    if (workCopyBar_) {
        // Under the path bar, 12 in from the sides, 8 above the content.
        const int height = workCopyBar_->sizeHint().height();
        workCopyBar_->setGeometry(inside.x() + 12, inside.y() + top, std::max(0, inside.width() - 24), height);
        contentTop = std::min(inside.height(), top + height + 8);
    }
    const QRect content = inside.adjusted(0, contentTop, 0, 0);
    fileList_->setGeometry(content);
    grid_->setGeometry(content);
    table_->setGeometry(content);
    previewSplit_->setGeometry(content);
    if (pageView_)
        pageView_->setGeometry(content);
    if (mediaTable_)
        mediaTable_->setGeometry(content);
    emptyState_->setGeometry(content);
    toolView_->setGeometry(content);
    for (const auto& [tab, view] : toolTabViews_) {
        if (view)
            view->setGeometry(content);
    }
    trustButton_->adjustSize();
    trustButton_->move(content.center().x() - trustButton_->width() / 2, content.center().y() + 48);
    // The raises run from bottom to top: trust button, header, work copy bar, then the frame above
    // everything.
    trustButton_->raise();
    frame_->setGeometry(inside);
    header_->raise();
    if (workCopyBar_)
        workCopyBar_->raise();
    frame_->raise();
}

void PaneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void PaneView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        card_->update();
        frame_->update();
    }
}

} // namespace tarnwick
